#include "desktop/linux/sfondo_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <X11/Xutil.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

int IgnoraErrore(Display *, XErrorEvent *)
{
    return 0;
}

int IgnoraErroreConnessione(Display *)
{
    return 0;
}

void SegnaConnessionePersa(Display *, void *persa)
{
    *static_cast<bool *>(persa) = true;
}

// A connection to the session's X server whose errors never end the process.
// Xlib's default error handlers do. Showing the colour is best effort (a
// stale pixmap id left by another program is not our failure), so errors are
// ignored while the connection lives, up to its closing. That includes a
// connection broken by the server: another setter running at the same moment
// frees our pixmap by killing our client (see below), and this process must
// not die for it; Xlib then marks the connection as dead instead of exiting.
class TConnessioneX11
{
public:
    TConnessioneX11()
        : FPrecedente(XSetErrorHandler(IgnoraErrore)),
          FPrecedenteConnessione(XSetIOErrorHandler(IgnoraErroreConnessione)),
          FDisplay(XOpenDisplay(nullptr))
    {
        if (FDisplay != nullptr)
            XSetIOErrorExitHandler(FDisplay, SegnaConnessionePersa, &FPersa);
    }
    ~TConnessioneX11()
    {
        if (FDisplay != nullptr)
            XCloseDisplay(FDisplay);
        XSetIOErrorHandler(FPrecedenteConnessione);
        XSetErrorHandler(FPrecedente);
    }
    TConnessioneX11(const TConnessioneX11 &) = delete;
    TConnessioneX11 &operator=(const TConnessioneX11 &) = delete;

    Display *Schermo() const { return FDisplay; }

private:
    XErrorHandler FPrecedente;
    XIOErrorHandler FPrecedenteConnessione;
    Display *FDisplay;
    bool FPersa = false;
};

Pixmap LeggiPixmap(Display *display, Window radice, Atom proprieta)
{
    Atom tipo = None;
    int formato = 0;
    unsigned long quanti = 0;
    unsigned long restanti = 0;
    unsigned char *dati = nullptr;
    Pixmap pixmap = None;
    if (XGetWindowProperty(display, radice, proprieta, 0, 1, False, XA_PIXMAP, &tipo, &formato,
                           &quanti, &restanti, &dati) == Success
        && tipo == XA_PIXMAP && formato == 32 && quanti == 1) {
        pixmap = *reinterpret_cast<Pixmap *>(dati);
    }
    if (dati != nullptr)
        XFree(dati);
    return pixmap;
}

// A component of a true-colour pixel, from 0 to 255.
int ComponentePixel(unsigned long pixel, unsigned long maschera)
{
    if (maschera == 0)
        return 0;
    int spostamento = 0;
    while ((maschera & 1) == 0) {
        maschera >>= 1;
        ++spostamento;
    }
    return static_cast<int>(((pixel >> spostamento) & maschera) * 255 / maschera);
}

unsigned long PixelTrueColor(unsigned long maschera, int valore)
{
    if (maschera == 0)
        return 0;
    int spostamento = 0;
    unsigned long livelli = maschera;
    while ((livelli & 1) == 0) {
        livelli >>= 1;
        ++spostamento;
    }
    return ((static_cast<unsigned long>(valore) * livelli + 127) / 255) << spostamento;
}

bool ETrueColor(const Visual *visuale)
{
    return visuale->c_class == TrueColor;
}

unsigned long PixelDelColore(Display *display, int schermo, TColor rgb)
{
    // A true-colour screen needs no round trip to the server.
    const Visual *visuale = DefaultVisual(display, schermo);
    if (ETrueColor(visuale)) {
        return PixelTrueColor(visuale->red_mask, Rosso(rgb)) | PixelTrueColor(visuale->green_mask, Verde(rgb))
            | PixelTrueColor(visuale->blue_mask, Blu(rgb));
    }
    XColor colore{};
    colore.red = static_cast<unsigned short>(Rosso(rgb) * 257);
    colore.green = static_cast<unsigned short>(Verde(rgb) * 257);
    colore.blue = static_cast<unsigned short>(Blu(rgb) * 257);
    colore.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, DefaultColormap(display, schermo), &colore))
        return BlackPixel(display, schermo);
    return colore.pixel;
}

Pixmap CreaPixmapTinta(Display *display, Window radice, int schermo, unsigned long pixel)
{
    const Pixmap pixmap = XCreatePixmap(display, radice, 1, 1,
                                        static_cast<unsigned>(DefaultDepth(display, schermo)));
    const auto liberaGC = [display](GC gc) { XFreeGC(display, gc); };
    const std::unique_ptr<std::remove_pointer_t<GC>, decltype(liberaGC)> gc(
        XCreateGC(display, pixmap, 0, nullptr), liberaGC);
    XSetForeground(display, gc.get(), pixel);
    XFillRectangle(display, pixmap, gc.get(), 0, 0, 1, 1);
    return pixmap;
}

// The name of the root's property where this program names the pixmap it
// left there itself: the only one it may free. The pixmap named by the
// setters' properties may be another program's own (MATE's file manager
// names its desktop's pixmap in both), and freeing it, or killing its
// client, harms that program.
constexpr const char *ProprietaNostra = "_VELATURO_PMAP_ID";

template <typename T>
struct LiberaX {
    void operator()(T *dati) const { XFree(dati); }
};

// The atoms of a window's _NET_WM_WINDOW_TYPE.
std::vector<Atom> TipiFinestra(Display *display, Window finestra, Atom proprieta)
{
    Atom tipo = None;
    int formato = 0;
    unsigned long quanti = 0;
    unsigned long restanti = 0;
    unsigned char *dati = nullptr;
    std::vector<Atom> tipi;
    if (XGetWindowProperty(display, finestra, proprieta, 0, 32, False, XA_ATOM, &tipo, &formato, &quanti,
                           &restanti, &dati) == Success
        && tipo == XA_ATOM && formato == 32) {
        const auto *atomi = reinterpret_cast<const Atom *>(dati);
        tipi.assign(atomi, atomi + quanti);
    }
    if (dati != nullptr)
        XFree(dati);
    return tipi;
}

std::vector<Window> Figlie(Display *display, Window finestra)
{
    Window radice = None;
    Window madre = None;
    Window *figlie = nullptr;
    unsigned quante = 0;
    if (!XQueryTree(display, finestra, &radice, &madre, &figlie, &quante))
        return {};
    const std::unique_ptr<Window, LiberaX<Window>> libera(figlie);
    return std::vector<Window>(figlie, figlie + quante);
}

bool Visibile(Display *display, Window finestra)
{
    XWindowAttributes attributi{};
    return XGetWindowAttributes(display, finestra, &attributi) && attributi.map_state == IsViewable;
}

std::string NomeFinestra(Display *display, Window finestra)
{
    XClassHint classe{};
    std::string nome;
    if (XGetClassHint(display, finestra, &classe)) {
        nome = classe.res_class != nullptr ? classe.res_class : "";
        if (classe.res_name != nullptr)
            XFree(classe.res_name);
        if (classe.res_class != nullptr)
            XFree(classe.res_class);
    }
    char numero[32];
    std::snprintf(numero, sizeof numero, "0x%lx", finestra);
    return nome.empty() ? std::string("finestra ") + numero : nome + " (finestra " + numero + ")";
}

// A mapped window of type desktop (a file manager's desktop: caja,
// xfdesktop, nautilus-desktop, pcmanfm) covers the root: what the root shows
// is hidden under it. A window manager that reparents puts the client one
// level down, in its frame.
std::optional<std::string> FinestraDesktop(Display *display, Window radice)
{
    const Atom tipo = XInternAtom(display, "_NET_WM_WINDOW_TYPE", True);
    const Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", True);
    if (tipo == None || desktop == None)
        return std::nullopt;
    const auto eDesktop = [&](Window finestra) {
        for (const Atom atomo : TipiFinestra(display, finestra, tipo)) {
            if (atomo == desktop)
                return true;
        }
        return false;
    };
    for (const Window cornice : Figlie(display, radice)) {
        if (!Visibile(display, cornice))
            continue;
        if (eDesktop(cornice))
            return NomeFinestra(display, cornice);
        for (const Window finestra : Figlie(display, cornice)) {
            if (eDesktop(finestra) && Visibile(display, finestra))
                return NomeFinestra(display, finestra);
        }
    }
    return std::nullopt;
}

bool PixmapTinta(Display *display, Pixmap pixmap, int schermo)
{
    Window radice = None;
    int x = 0;
    int y = 0;
    unsigned larghezza = 0;
    unsigned altezza = 0;
    unsigned bordo = 0;
    unsigned profondita = 0;
    return XGetGeometry(display, pixmap, &radice, &x, &y, &larghezza, &altezza, &bordo, &profondita)
        && larghezza == 1 && altezza == 1 && profondita == static_cast<unsigned>(DefaultDepth(display, schermo));
}

} // namespace

void MostraColoreSessioneX11(TColor rgb)
{
    const TConnessioneX11 connessione;
    Display *d = connessione.Schermo();
    if (d == nullptr)
        return;

    const int schermo = DefaultScreen(d);
    const Window radice = RootWindow(d, schermo);
    char *nomi[] = {const_cast<char *>("_XROOTPMAP_ID"), const_cast<char *>("ESETROOT_PMAP_ID"),
                    const_cast<char *>(ProprietaNostra)};
    Atom atomi[3] = {None, None, None};
    XInternAtoms(d, nomi, 3, False, atomi);
    const Atom rootPmap = atomi[0];
    const Atom esetrootPmap = atomi[1];
    const Atom nostraPmap = atomi[2];

    // Keep the pixmap alive after this connection closes, also when this
    // process is killed half-way: the properties never name a pixmap that
    // is gone. The next run frees it through the properties below.
    XSetCloseDownMode(d, RetainPermanent);

    // Reading, freeing and replacing the previous pixmap is one step for
    // every setter: two processes showing a colour at the same moment (two
    // logons of one user) must not free each other's pixmap half-way, nor
    // leave one named by nobody and kept for good. The grab costs no wait of
    // its own: its two requests go out with the others.
    XGrabServer(d);

    // A desktop window drawn over the root hides whatever the root shows;
    // its program draws the background, and may name its own pixmap in the
    // properties: the root is left to it.
    if (FinestraDesktop(d, radice)) {
        XUngrabServer(d);
        XSync(d, False);
        return;
    }

    // Compositors paint the root from the pixmap named in these properties.
    // Only a pixmap this program left there is freed, once ours has taken
    // its place: the one named in our own property as well as in both of
    // the setters' (a setter that came later has replaced them, and frees
    // ours itself by their protocol), and still a pixmap of one pixel.
    // Freeing it ends the client that kept it, which held nothing else.
    const Pixmap precedente = LeggiPixmap(d, radice, rootPmap);
    const bool nostro = precedente != None && precedente == LeggiPixmap(d, radice, esetrootPmap)
        && precedente == LeggiPixmap(d, radice, nostraPmap) && PixmapTinta(d, precedente, schermo);

    const Pixmap tinta = CreaPixmapTinta(d, radice, schermo, PixelDelColore(d, schermo, rgb));
    for (const Atom proprieta : {rootPmap, esetrootPmap, nostraPmap}) {
        XChangeProperty(d, radice, proprieta, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&tinta), 1);
    }
    XSetWindowBackgroundPixmap(d, radice, tinta);
    XClearWindow(d, radice);
    if (nostro)
        XKillClient(d, precedente);
    XUngrabServer(d);
    XSync(d, False);
}

std::optional<std::string> FinestraDesktopX11()
{
    const TConnessioneX11 connessione;
    Display *d = connessione.Schermo();
    if (d == nullptr)
        return std::nullopt;
    return FinestraDesktop(d, DefaultRootWindow(d));
}

std::optional<TColor> LeggiColoreSessioneX11()
{
    const TConnessioneX11 connessione;
    Display *d = connessione.Schermo();
    if (d == nullptr)
        return std::nullopt;
    const int schermo = DefaultScreen(d);
    const Window radice = RootWindow(d, schermo);
    // The server forgets properties, and atoms, when its last client leaves:
    // a new X session names no pixmap.
    const Atom rootPmap = XInternAtom(d, "_XROOTPMAP_ID", True);
    const Pixmap pixmap = rootPmap != None ? LeggiPixmap(d, radice, rootPmap) : None;
    if (pixmap == None)
        return std::nullopt;

    // A pixmap of one pixel is a solid colour; a bigger one is taken for a
    // picture. A stale id fails here, its error ignored.
    if (!PixmapTinta(d, pixmap, schermo))
        return std::nullopt;
    XImage *immagine = XGetImage(d, pixmap, 0, 0, 1, 1, AllPlanes, ZPixmap);
    if (immagine == nullptr)
        return std::nullopt;
    XColor colore{};
    colore.pixel = XGetPixel(immagine, 0, 0);
    XDestroyImage(immagine);

    const Visual *visuale = DefaultVisual(d, schermo);
    if (ETrueColor(visuale)) {
        return RGBColore(ComponentePixel(colore.pixel, visuale->red_mask),
                         ComponentePixel(colore.pixel, visuale->green_mask),
                         ComponentePixel(colore.pixel, visuale->blue_mask));
    }
    XQueryColor(d, DefaultColormap(d, schermo), &colore);
    return RGBColore(colore.red >> 8, colore.green >> 8, colore.blue >> 8);
}
