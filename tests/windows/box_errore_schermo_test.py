#!/usr/bin/env python3
"""A command's error box under Wine, on the path a person takes, read from the screen.

The window runs in a Wine virtual desktop (explorer /desktop=NAME,1024x700), the
way an administrator tries it by hand; the person clicks the Corvida box,
selects its text and types 4080C0, the server stops under the open window, and
the person presses Enter, all with the mouse and keys of the X server (XTEST),
so the input takes the same way through Wine as a real keyboard's. The error box must be drawn on the
X display, read with XGetImage: 1.5 s and 5 s after Enter its rectangle is not
black. The window tests under Wine drive the program through the system's
input queue and read the screen through GDI; this one takes the X side.

Run by CTest inside scripts/windows-tests, which sets up DISPLAY and the Wine
prefix:

    box_errore_schermo_test.py BUILD_DIR

BUILD_DIR/pacchetto holds velaturo.exe, BUILD_DIR/firebird the test server
(scripts/firebird-server). On a failure the screen is saved as a PPM file in
BUILD_DIR/Testing, named in the message.
"""

import ctypes
import ctypes.util
import os
import socket
import subprocess
import sys
import threading
import time

UTENTE = 3501  # a user code of this test alone: its rows are its own
CODICI = (350101, 350102)
COLORE_MEMORIZZATO = (0x00, 0xA0, 0xFF)
COLORE_SCRITTO = "4080C0"
# The window's client area and the Corvida box and its swatch in it, at
# 96 dots per inch (ui_comune/disposizione_main.h).
CLIENT = (480, 246)
CASELLA_CORVIDA = (170, 60, 90, 23)
RIQUADRO_CORVIDA = (270, 61, 30, 21)
BARRA = 30  # rows of a frame's top border and title bar, and a little more
ATTESA = 60.0  # a bound for a window to appear on a cold, loaded machine
WINE64 = "/usr/lib/wine/wine64"


class Fallimento(Exception):
    pass


def attendi(condizione, attesa, passo):
    """Polls until condizione() gives something true, up to the bound; raises naming the step."""
    fine = time.monotonic() + attesa
    while True:
        esito = condizione()
        if esito:
            return esito
        if time.monotonic() > fine:
            raise Fallimento(f"{passo}: nothing within {attesa:.0f} s")
        time.sleep(0.05)


class Schermo:
    """The X display: its windows, its pixels, and the XTEST keyboard and mouse."""

    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtest = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + [
            ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_ulong]
        # An X error (a window that went away between two calls) fails
        # the call that made it, not the whole test.
        self.gestore_errori = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler(ctypes.cast(self.gestore_errori, ctypes.c_void_p))
        self.d = x.XOpenDisplay(None)
        if not self.d:
            raise Fallimento(f"cannot open the X display {os.environ.get('DISPLAY')!r}")
        self.radice = x.XDefaultRootWindow(self.d)

    def chiudi(self):
        self.x.XCloseDisplay(self.d)

    def figli(self, finestra):
        radice, padre = ctypes.c_ulong(), ctypes.c_ulong()
        lista, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.d, finestra, ctypes.byref(radice), ctypes.byref(padre), ctypes.byref(lista),
                                 ctypes.byref(n)):
            return []
        figli = [lista[i] for i in range(n.value)]
        if lista:
            self.x.XFree(lista)
        return figli

    def nome(self, finestra):
        testo = ctypes.c_char_p()
        if not self.x.XFetchName(self.d, finestra, ctypes.byref(testo)) or not testo.value:
            return None
        valore = testo.value.decode("utf-8", "replace")
        self.x.XFree(testo)
        return valore

    def rettangolo(self, finestra):
        """(x, y, width, height) on the screen."""
        radice = ctypes.c_ulong()
        x, y = ctypes.c_int(), ctypes.c_int()
        w, h, bordo, profondita = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        self.x.XGetGeometry(self.d, finestra, ctypes.byref(radice), ctypes.byref(x), ctypes.byref(y),
                            ctypes.byref(w), ctypes.byref(h), ctypes.byref(bordo), ctypes.byref(profondita))
        sx, sy, figlio = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.d, finestra, self.radice, 0, 0, ctypes.byref(sx), ctypes.byref(sy),
                                     ctypes.byref(figlio))
        return sx.value, sy.value, w.value, h.value

    def finestre(self, nome, sotto=None):
        """The windows with that title under a window (the root by default), larger than a pixel."""
        trovate, da_vedere = [], [sotto or self.radice]
        while da_vedere:
            finestra = da_vedere.pop()
            figli = self.figli(finestra)
            da_vedere.extend(figli)
            if self.nome(finestra) == nome and min(self.rettangolo(finestra)[2:]) > 1:
                trovate.append(finestra)
        return trovate

    def focus(self):
        finestra, ritorno = ctypes.c_ulong(), ctypes.c_int()
        self.x.XGetInputFocus(self.d, ctypes.byref(finestra), ctypes.byref(ritorno))
        return finestra.value

    def pixel(self, x, y, w, h):
        """The rows of (r, g, b) of a rectangle of the screen as it shows now."""
        immagine = self.x.XGetImage(self.d, self.radice, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not immagine:
            raise Fallimento(f"XGetImage of {w}x{h}+{x}+{y} failed")
        try:
            righe = []
            for j in range(h):
                riga = []
                for i in range(w):
                    p = self.x.XGetPixel(immagine, i, j)
                    riga.append(((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))
                righe.append(riga)
            return righe
        finally:
            self.x.XDestroyImage(immagine)

    def colore_barra(self, rettangolo):
        """The caption's colour of a window that Wine frames: the commonest one
        in a row of its title bar."""
        x, y, w, _ = rettangolo
        riga = self.pixel(x, y + 4, w, 1)[0]
        return max(set(riga), key=riga.count)

    def aspetto(self, rettangolo):
        """How a window shows on the screen: the part of it that is black, the
        pixels of its body (below the title bar) in the red of the error icon,
        and its caption's colour. A box mapped but not painted yet shows its
        face, black, or what was below it, with no icon."""
        righe = self.pixel(*rettangolo)
        tutti = [p for riga in righe for p in riga]
        nera = sum(p == (0, 0, 0) for p in tutti) / max(len(tutti), 1)
        rossi = sum(r >= 180 and g <= 90 and b <= 90 for riga in righe[BARRA:] for r, g, b in riga)
        return nera, rossi, self.colore_barra(rettangolo)

    def salva(self, rettangolo, percorso):
        righe = self.pixel(*rettangolo)
        with open(percorso, "wb") as file:
            file.write(b"P6\n%d %d\n255\n" % (rettangolo[2], rettangolo[3]))
            for riga in righe:
                file.write(bytes(c for p in riga for c in p))

    # The person's mouse and keys.
    def clic(self, x, y):
        self.xtest.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.xtest.XTestFakeButtonEvent(self.d, 1, True, 20)
        self.xtest.XTestFakeButtonEvent(self.d, 1, False, 60)
        self.x.XSync(self.d, False)
        time.sleep(0.2)

    def tasto(self, nome, *modificatori):
        codici = [self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(n.encode())) for n in modificatori]
        codice = self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(nome.encode()))
        for m in codici:
            self.xtest.XTestFakeKeyEvent(self.d, m, True, 0)
        self.xtest.XTestFakeKeyEvent(self.d, codice, True, 20)
        self.xtest.XTestFakeKeyEvent(self.d, codice, False, 40)
        for m in reversed(codici):
            self.xtest.XTestFakeKeyEvent(self.d, m, False, 0)
        self.x.XSync(self.d, False)
        time.sleep(0.05)

    def scrivi(self, testo):
        for carattere in testo:
            if carattere.isupper():
                self.tasto(carattere, "Shift_L")
            else:
                self.tasto(carattere)


class InoltroFermabile:
    """A TCP relay on 127.0.0.1 to the test server that can stop as a server does:
    every connection closed, and no new one accepted."""

    def __init__(self, porta_server):
        self.porta_server = porta_server
        self.ascolto = socket.create_server(("127.0.0.1", 0))
        self.porta = self.ascolto.getsockname()[1]
        self.prese = []
        self.blocco = threading.Lock()
        self.fermo = False
        threading.Thread(target=self._accetta, daemon=True).start()

    def _accetta(self):
        while True:
            try:
                cliente, _ = self.ascolto.accept()
            except OSError:
                return
            try:
                server = socket.create_connection(("127.0.0.1", self.porta_server), timeout=30)
                server.settimeout(None)
            except OSError:
                cliente.close()
                continue
            with self.blocco:
                if self.fermo:
                    cliente.close()
                    server.close()
                    return
                self.prese += [cliente, server]
            for da, a in ((cliente, server), (server, cliente)):
                threading.Thread(target=self._copia, args=(da, a), daemon=True).start()

    @staticmethod
    def _copia(da, a):
        try:
            while dati := da.recv(65536):
                a.sendall(dati)
        except OSError:
            pass
        for presa in (da, a):
            try:
                presa.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def ferma(self):
        with self.blocco:
            self.fermo = True
            self.ascolto.close()
            for presa in self.prese:
                try:
                    presa.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                presa.close()


def ambiente_firebird(cartella):
    valori = {}
    with open(os.path.join(cartella, "env"), encoding="utf-8") as file:
        for riga in file:
            if riga.startswith("export ") and "=" in riga:
                nome, valore = riga[len("export "):].rstrip("\n").split("=", 1)
                valori[nome] = valore.strip("'")
    return valori


def sql(radice, cartella_firebird, testo):
    subprocess.run([os.path.join(radice, "scripts", "firebird-server"), "sql", cartella_firebird], input=testo,
                   text=True, check=True, stdout=subprocess.DEVNULL, timeout=120)


def memorizzato(radice, cartella_firebird):
    risposta = subprocess.run([os.path.join(radice, "scripts", "firebird-server"), "sql", cartella_firebird],
                              input=f"SELECT 'TESTO=' || TESTO FROM TABX WHERE CODICE = {CODICI[0]};\n",
                              text=True, capture_output=True, timeout=120)
    for riga in risposta.stdout.splitlines():
        if "TESTO=" in riga:
            return riga.split("TESTO=", 1)[1].strip()
    return None


def vicino(colore, atteso):
    return all(abs(a - b) <= 2 for a, b in zip(colore, atteso))


def esegui(build, radice):
    cartella_firebird = os.path.join(build, "firebird")
    fb = ambiente_firebird(cartella_firebird)
    sql(radice, cartella_firebird, f"""
DELETE FROM TABX WHERE CODICE IN {CODICI} OR UTENTE = {UTENTE};
INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES ({CODICI[0]}, 'ColoreFondoCorvida', '00A0FF', {UTENTE});
INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE)
    VALUES ({CODICI[1]}, 'ColoreFondoAssegnaAutomaticamenteFondoCorvida', '0', {UTENTE});
COMMIT;
""")
    inoltro = InoltroFermabile(int(fb["VELATURO_FB_SERVER"].rsplit("/", 1)[1]))
    parametri = (f"Codice_utente {UTENTE} DBServer 127.0.0.1/{inoltro.porta} DBalias {fb['VELATURO_FB_ALIAS']}"
                 f" DBuser {fb['VELATURO_FB_USER']} DBpassword {fb['VELATURO_FB_PASSWORD']}")
    schermo = Schermo()
    ambiente = dict(os.environ, WINEDEBUG="-all")
    desktop = f"velaturo-box-{os.getpid()}"
    programma = subprocess.Popen([WINE64, "explorer", f"/desktop={desktop},1024x700", "velaturo.exe", parametri],
                                 cwd=os.path.join(build, "pacchetto"), env=ambiente, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    salvati = []

    def salva_schermo(nome):
        percorso = os.path.join(build, "Testing", f"box_errore_schermo-{nome}.ppm")
        os.makedirs(os.path.dirname(percorso), exist_ok=True)
        schermo.salva((0, 0, 1024, 700), percorso)
        salvati.append(percorso)

    try:
        # Only this desktop's windows: the session may keep other programs'
        # windows, hidden ones among them, with the same title.
        schermo_wine = attendi(lambda: schermo.finestre(f"{desktop} - Wine desktop"), ATTESA,
                               "the virtual desktop")[0]

        def finestre_programma():
            return schermo.finestre("Velaturo", schermo_wine)

        finestra = attendi(finestre_programma, ATTESA, "the window in the virtual desktop")[0]

        def centro(controllo):
            """A control's middle on the screen, where the window is now (it is
            made with the system's default size and then centred)."""
            fx, fy, fw, fh = schermo.rettangolo(finestra)
            # Wine draws the frame in a virtual desktop: even borders, the caption on top.
            bordo = (fw - CLIENT[0]) // 2
            x, y, w, h = controllo
            return fx + bordo + x + w // 2, fy + fh - bordo - CLIENT[1] + y + h // 2

        def riquadro_mostra(rgb):
            try:
                return vicino(schermo.pixel(*centro(RIQUADRO_CORVIDA), 1, 1)[0][0], rgb)
            except Fallimento:  # the window is not in the screen yet
                return False

        try:
            attendi(lambda: riquadro_mostra(COLORE_MEMORIZZATO), ATTESA, "the stored colour in the Corvida swatch")
        except Fallimento as fallimento:
            salva_schermo("avvio")
            raise Fallimento(f"{fallimento}: the window {hex(finestra)} at {schermo.rettangolo(finestra)} shows "
                             f"{schermo.pixel(*centro(RIQUADRO_CORVIDA), 1, 1)[0][0]} at {centro(RIQUADRO_CORVIDA)};"
                             f" saved: {salvati[-1]}")
        casella = centro(CASELLA_CORVIDA)

        # As a person does: clicks the box, and again while the keys do not
        # reach the window yet (a click can only bring it in front, and on a
        # loaded machine Wine takes a while to hand the focus over). The
        # server is still there: a window that comes back to the front reads
        # the settings again, and a read that fails would rightly open a box
        # of its own before the one this test is about.
        def fuoco_dopo_un_clic():
            schermo.clic(*casella)
            time.sleep(0.5)
            return schermo.focus() == finestra

        try:
            attendi(fuoco_dopo_un_clic, ATTESA, "the X input focus on the window after a click in the Corvida box")
        except Fallimento as fallimento:
            salva_schermo("fuoco")
            raise Fallimento(f"{fallimento} (it is on {hex(schermo.focus())}, the window is {hex(finestra)}); "
                             f"saved: {salvati[-1]}")
        schermo.tasto("Home")
        schermo.tasto("End", "Shift_L")
        schermo.scrivi(COLORE_SCRITTO)
        colore_scritto = tuple(int(COLORE_SCRITTO[i:i + 2], 16) for i in (0, 2, 4))
        try:
            attendi(lambda: riquadro_mostra(colore_scritto), 10, "the typed colour previewed in the Corvida swatch")
        except Fallimento as fallimento:
            salva_schermo("scritto")
            raise Fallimento(f"{fallimento} (the X input focus is on {hex(schermo.focus())}, the window is "
                             f"{hex(finestra)}); saved: {salvati[-1]}")
        # The server stops while the user is typing: the preview has shown
        # that the window handled its coming to the front and the keys.
        inoltro.ferma()
        # The window is in front: its caption has the colour that the box's
        # must have once it is in front in its turn.
        barra_attiva = schermo.colore_barra(schermo.rettangolo(finestra))
        schermo.tasto("Return")
        invio = time.monotonic()

        box = attendi(lambda: [f for f in finestre_programma() if f != finestra], ATTESA,
                      "the error box after Enter")[0]
        print(f"the error box is on the screen {time.monotonic() - invio:.1f} s after Enter")
        for secondi in (1.5, 5.0):
            time.sleep(max(0.0, invio + secondi - time.monotonic()))
            rettangolo = schermo.rettangolo(box)
            nera, rossi, barra = schermo.aspetto(rettangolo)
            stato = (f"{secondi} s after Enter the error box {rettangolo} is {nera:.0%} black, shows {rossi} pixels "
                     f"of the error icon's red, its caption {barra} (the window's was {barra_attiva})")
            print(stato)
            if nera >= 0.5 or rossi < 20 or barra != barra_attiva:
                salva_schermo(f"{secondi:.1f}s")
                raise Fallimento(f"{stato}; saved: {salvati[-1]}")

        # Enter closes the box; the window shows the stored colour again
        # and closes with Alt+F4, storing nothing.
        schermo.tasto("Return")
        attendi(lambda: not [f for f in finestre_programma() if f != finestra], ATTESA,
                "the box closing on Enter")
        attendi(lambda: riquadro_mostra(COLORE_MEMORIZZATO), ATTESA, "the stored colour shown again")
        schermo.tasto("F4", "Alt_L")
        try:
            programma.wait(ATTESA)
        except subprocess.TimeoutExpired:
            raise Fallimento("the window did not close on Alt+F4")
        testo = memorizzato(radice, cartella_firebird)
        if testo != "00A0FF":
            raise Fallimento(f"TABX holds {testo!r}, not the colour stored before the server stopped")
    finally:
        if programma.poll() is None:
            programma.kill()
            programma.wait()
        inoltro.ferma()
        schermo.chiudi()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    radice = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    try:
        esegui(build, radice)
    except Fallimento as fallimento:
        print(f"FAILED: {fallimento}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
