#include "colours/sfondo_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <X11/Xutil.h>

#include <memory>
#include <type_traits>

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

} // namespace

void MostraColoreSessioneX11(TColor rgb)
{
    const TConnessioneX11 connessione;
    Display *d = connessione.Schermo();
    if (d == nullptr)
        return;

    const int schermo = DefaultScreen(d);
    const Window radice = RootWindow(d, schermo);
    char *nomi[] = {const_cast<char *>("_XROOTPMAP_ID"), const_cast<char *>("ESETROOT_PMAP_ID")};
    Atom atomi[2] = {None, None};
    XInternAtoms(d, nomi, 2, False, atomi);
    const Atom rootPmap = atomi[0];
    const Atom esetrootPmap = atomi[1];

    // Keep the pixmap alive after this connection closes, also when this
    // process is killed half-way: the properties never name a pixmap that
    // is gone. The next setter frees it through the properties below.
    XSetCloseDownMode(d, RetainPermanent);

    // Reading, freeing and replacing the previous pixmap is one step for
    // every setter: two processes showing a colour at the same moment (two
    // logons of one user) must not free each other's pixmap half-way, nor
    // leave one named by nobody and kept for good. The grab costs no wait of
    // its own: its two requests go out with the others.
    XGrabServer(d);

    // Compositors paint the root from the pixmap named in these properties.
    // A pixmap named by both was left by a previous setter that kept its
    // resources on exit; it is freed once ours has taken its place.
    const Pixmap precedente = LeggiPixmap(d, radice, rootPmap);
    const bool lasciato = precedente != None && precedente == LeggiPixmap(d, radice, esetrootPmap);

    const Pixmap tinta = CreaPixmapTinta(d, radice, schermo, PixelDelColore(d, schermo, rgb));
    for (const Atom proprieta : {rootPmap, esetrootPmap}) {
        XChangeProperty(d, radice, proprieta, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&tinta), 1);
    }
    XSetWindowBackgroundPixmap(d, radice, tinta);
    XClearWindow(d, radice);
    if (lasciato)
        XKillClient(d, precedente);
    XUngrabServer(d);
    XSync(d, False);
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
    Window radicePixmap = None;
    int x = 0;
    int y = 0;
    unsigned larghezza = 0;
    unsigned altezza = 0;
    unsigned bordo = 0;
    unsigned profondita = 0;
    if (!XGetGeometry(d, pixmap, &radicePixmap, &x, &y, &larghezza, &altezza, &bordo, &profondita)
        || larghezza != 1 || altezza != 1 || profondita != static_cast<unsigned>(DefaultDepth(d, schermo)))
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
