#!/usr/bin/env python3
"""A desktop picture and the logon's /sync under Wine, as a person sees the screen.

Wine's desktop (explorer /desktop=NAME,640x480, a virtual desktop read from
the X side with XGetImage) draws the user's Wallpaper, a small striped .bmp
made here, stretched (Wine's desktop centres every picture it does not
tile). Before /sync the stripes show; velaturo.exe PARAMETERS /sync, started
in that desktop with the stored switch on, then:

- by default turns the picture off: the stripes go, Wallpaper is empty and
  Background holds the stored colour, and the desktop shows that colour
  all over when it starts again;
- with mantieni_immagine 1 in the parameter text keeps the picture: the
  stripes stay, Wallpaper is as it was, and the desktop started again
  shows the stored colour around the picture.

Wine's desktop process keeps the system colours it read when it started (a
colour set by another process reaches only processes started later), so the
colour itself is looked for in a desktop started again, as at the next
logon; on Windows the running desktop takes it at once.

Run by CTest inside scripts/windows-tests, which sets up DISPLAY and the Wine
prefix:

    immagine_desktop_schermo_test.py BUILD_DIR

BUILD_DIR/pacchetto holds velaturo.exe and tests/tieni_desktop.exe, which
keeps a desktop up; BUILD_DIR/firebird the test server. The user's
Background, Wallpaper, WallpaperStyle and TileWallpaper are put back as they
were, and the session's own desktop colour is dropped before each desktop
starts and at the end, so that a desktop shows the user's Background. On a failure the screen is saved as a PPM file in BUILD_DIR/Testing.
"""

import os
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from box_errore_schermo_test import ATTESA, WINE64, Fallimento, Schermo, ambiente_firebird, attendi, sql  # noqa: E402

UTENTE = 3502  # a user code of this test alone: its rows are its own
CODICI = (350201, 350202)
COLORE_MEMORIZZATO = (0x00, 0xA0, 0xFF)
COLORE_INIZIALE = "16 32 48"
STRISCE = ((0xFF, 0x00, 0x00), (0x00, 0xC0, 0x00))  # red and green, 8 pixels each
LATO = (96, 48)
SCHERMO = (640, 480)
VALORI = (("Control Panel\\Colors", "Background"), ("Control Panel\\Desktop", "Wallpaper"),
          ("Control Panel\\Desktop", "WallpaperStyle"), ("Control Panel\\Desktop", "TileWallpaper"))


def scrivi_bmp(percorso):
    """A 24-bit BMP of vertical stripes, bottom-up rows as the format has them."""
    larghezza, altezza = LATO
    riga = b"".join(bytes(reversed(STRISCE[(x // 8) % 2])) for x in range(larghezza))
    riga += b"\0" * ((4 - len(riga) % 4) % 4)
    dati = riga * altezza
    with open(percorso, "wb") as file:
        file.write(struct.pack("<2sIHHI", b"BM", 54 + len(dati), 0, 0, 54))
        file.write(struct.pack("<IiiHHIIiiII", 40, larghezza, altezza, 1, 24, 0, len(dati), 2835, 2835, 0, 0))
        file.write(dati)


def wine(*argomenti, **opzioni):
    return subprocess.run([WINE64, *argomenti], env=dict(os.environ, WINEDEBUG="-all"), stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=120, **opzioni)


def leggi_valore(chiave, nome):
    """The REG_SZ value of the user's key, or None when it is not there."""
    risposta = wine("reg", "query", f"HKCU\\{chiave}", "/v", nome)
    for riga in risposta.stdout.splitlines():
        parti = riga.strip().split(None, 2)
        if len(parti) >= 2 and parti[0] == nome and parti[1] == "REG_SZ":
            return parti[2] if len(parti) == 3 else ""
    return None


def scrivi_valore(chiave, nome, testo):
    if testo is None:
        wine("reg", "delete", f"HKCU\\{chiave}", "/v", nome, "/f")
    else:
        wine("reg", "add", f"HKCU\\{chiave}", "/v", nome, "/t", "REG_SZ", "/d", testo, "/f", check=True)


# Where Wine keeps the system colours set for this session (SetSysColors):
# a process started later takes them before the user's Background.
COLORI_DELLA_SESSIONE = "Software\\Wine\\Temporary System Parameters\\Control Panel\\Colors"


def scordi_colore_della_sessione():
    """Leaves the session no desktop colour of its own, as at a logon: a
    program started now takes the user's Background."""
    wine("reg", "delete", f"HKCU\\{COLORI_DELLA_SESSIONE}", "/v", "Background", "/f")


def percorso_wine(percorso):
    """Wine's drive Z: is the root of the build machine's file system."""
    return "Z:" + percorso.replace("/", "\\")


class Desktop:
    """Wine's desktop process for one virtual desktop, kept up by a program
    that stays in it until a file of the test appears, and ended with it."""

    def __init__(self, schermo, nome, build, cartella):
        self.schermo, self.nome = schermo, nome
        self.fine = os.path.join(cartella, f"fine-{nome}-{time.monotonic_ns()}")
        self.tieni = subprocess.Popen(
            [WINE64, "explorer", f"/desktop={nome},{SCHERMO[0]}x{SCHERMO[1]}",
             os.path.join(build, "tests", "tieni_desktop.exe"), "--finche", percorso_wine(self.fine)],
            env=dict(os.environ, WINEDEBUG="-all"), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.finestra = attendi(lambda: schermo.finestre(f"{nome} - Wine desktop"), ATTESA,
                                f"the virtual desktop {nome}")[0]

    def punto(self, x, y):
        fx, fy, _, _ = self.schermo.rettangolo(self.finestra)
        return self.schermo.pixel(fx + x, fy + y, 1, 1)[0][0]

    def centro(self):
        """Two neighbouring stripes of a picture centred on the screen, and a corner far from it."""
        mx, my = SCHERMO[0] // 2, SCHERMO[1] // 2
        return self.punto(mx - 12, my), self.punto(mx - 4, my), self.punto(20, 20)

    def esegui(self, *comando, cartella):
        """Starts a program in this desktop, as its logon does."""
        return subprocess.Popen([WINE64, "explorer", f"/desktop={self.nome}", *comando], cwd=cartella,
                                env=dict(os.environ, WINEDEBUG="-all"), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def chiudi(self):
        """Ends the program that keeps the desktop; Wine ends the desktop
        process once no program uses it, and its X window goes."""
        if self.finestra is None:
            return
        open(self.fine, "w").close()
        self.finestra = None
        try:
            self.tieni.wait(ATTESA)
        except subprocess.TimeoutExpired:
            self.tieni.kill()
            self.tieni.wait()
        attendi(lambda: not self.schermo.finestre(f"{self.nome} - Wine desktop"), ATTESA,
                f"the virtual desktop {self.nome} ending")


def striato(punti):
    a, b, _ = punti
    return vicino(a, STRISCE[0]) and vicino(b, STRISCE[1]) or vicino(a, STRISCE[1]) and vicino(b, STRISCE[0])


def vicino(colore, atteso):
    return all(abs(x - y) <= 8 for x, y in zip(colore, atteso))


def caso(schermo, build, cartella, parametri, mantieni, immagine):
    """One run of /sync over a striped picture; raises naming what the screen or the registry showed."""
    nome = f"velaturo-immagine-{os.getpid()}-{int(mantieni)}"
    scrivi_valore(*VALORI[0], COLORE_INIZIALE)
    scrivi_valore(*VALORI[1], percorso_wine(immagine))
    scrivi_valore(*VALORI[2], "2")
    scrivi_valore(*VALORI[3], "0")
    scordi_colore_della_sessione()
    desktop = Desktop(schermo, nome, build, cartella)
    salvato = []

    def salva(passo):
        percorso = os.path.join(build, "Testing", f"immagine_desktop_schermo-{int(mantieni)}-{passo}.ppm")
        os.makedirs(os.path.dirname(percorso), exist_ok=True)
        fx, fy, _, _ = schermo.rettangolo(desktop.finestra)
        schermo.salva((fx, fy) + SCHERMO, percorso)
        salvato.append(percorso)
        return percorso

    def aspetta(condizione, passo):
        try:
            return attendi(condizione, ATTESA, passo)
        except Fallimento as fallimento:
            raise Fallimento(f"{fallimento}: the middle and a corner show {desktop.centro()}; saved: {salva(passo)}")

    try:
        iniziale = tuple(int(c) for c in COLORE_INIZIALE.split())
        aspetta(lambda: striato(desktop.centro()) and vicino(desktop.centro()[2], iniziale),
                "the striped picture on the desktop before /sync, the user's colour around it")
        testo = parametri + (" mantieni_immagine 1" if mantieni else "")
        sincronizza = desktop.esegui("velaturo.exe", testo, "/sync", cartella=os.path.join(build, "pacchetto"))
        sincronizza.wait(ATTESA)
        aspetta(lambda: leggi_valore(*VALORI[0]) == "0 160 255", "the stored colour in Background after /sync")
        if mantieni:
            # A picture turned off goes within the call that turns it off
            # (the desktop is sent the change and redraws); a moment more
            # shows whether anything did.
            time.sleep(2)
            if not striato(desktop.centro()):
                raise Fallimento(f"the kept picture is gone after /sync: {desktop.centro()}; saved: {salva('dopo')}")
            if leggi_valore(*VALORI[1]) != percorso_wine(immagine):
                raise Fallimento(f"Wallpaper is {leggi_valore(*VALORI[1])!r} after /sync with the pictures kept")
        else:
            aspetta(lambda: not striato(desktop.centro()) and desktop.centro()[0] == desktop.centro()[2],
                    "the picture gone from the desktop after /sync")
            if leggi_valore(*VALORI[1]) != "":
                raise Fallimento(f"Wallpaper is {leggi_valore(*VALORI[1])!r} after /sync, not empty")
        desktop.chiudi()

        # The next logon's desktop.
        desktop = Desktop(schermo, nome, build, cartella)
        if mantieni:
            aspetta(lambda: striato(desktop.centro()) and vicino(desktop.centro()[2], COLORE_MEMORIZZATO),
                    "the kept picture with the stored colour around it in a desktop started again")
        else:
            aspetta(lambda: all(vicino(p, COLORE_MEMORIZZATO) for p in desktop.centro()),
                    "the stored colour all over a desktop started again")
    finally:
        desktop.chiudi()


def esegui(build, radice):
    cartella_firebird = os.path.join(build, "firebird")
    fb = ambiente_firebird(cartella_firebird)
    sql(radice, cartella_firebird, f"""
DELETE FROM TABX WHERE CODICE IN {CODICI} OR UTENTE = {UTENTE};
INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES ({CODICI[0]}, 'ColoreFondoCorvida', '00A0FF', {UTENTE});
INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE)
    VALUES ({CODICI[1]}, 'ColoreFondoAssegnaAutomaticamenteFondoCorvida', '1', {UTENTE});
COMMIT;
""")
    parametri = (f"Codice_utente {UTENTE} DBServer {fb['VELATURO_FB_SERVER']} DBalias {fb['VELATURO_FB_ALIAS']}"
                 f" DBuser {fb['VELATURO_FB_USER']} DBpassword {fb['VELATURO_FB_PASSWORD']}")
    salvati = [(chiave, nome, leggi_valore(chiave, nome)) for chiave, nome in VALORI]
    schermo = Schermo()
    fallimenti = []
    try:
        with tempfile.TemporaryDirectory() as cartella:
            immagine = os.path.join(cartella, "strisce.bmp")
            scrivi_bmp(immagine)
            for mantieni in (False, True):
                try:
                    caso(schermo, build, cartella, parametri, mantieni, immagine)
                    print(f"mantieni_immagine {int(mantieni)}: as expected")
                except Fallimento as fallimento:
                    fallimenti.append(f"mantieni_immagine {int(mantieni)}: {fallimento}")
    finally:
        for chiave, nome, testo in salvati:
            scrivi_valore(chiave, nome, testo)
        scordi_colore_della_sessione()
        schermo.chiudi()
    if fallimenti:
        raise Fallimento("; ".join(fallimenti))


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
