#include "colours/sfondo_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <type_traits>

namespace {

struct ChiudiDisplay {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

int IgnoraErrore(Display *, XErrorEvent *)
{
    return 0;
}

// Xlib's default error handler ends the process. Showing the colour is best
// effort (a stale pixmap id left by another program is not our failure), so
// errors are ignored while this guard lives.
class TErroriIgnorati
{
public:
    TErroriIgnorati() : FPrecedente(XSetErrorHandler(IgnoraErrore)) {}
    ~TErroriIgnorati() { XSetErrorHandler(FPrecedente); }
    TErroriIgnorati(const TErroriIgnorati &) = delete;
    TErroriIgnorati &operator=(const TErroriIgnorati &) = delete;

private:
    XErrorHandler FPrecedente;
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

unsigned long PixelDelColore(Display *display, int schermo, TColor rgb)
{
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
    const std::unique_ptr<Display, ChiudiDisplay> display(XOpenDisplay(nullptr));
    if (!display)
        return;
    Display *d = display.get();
    const TErroriIgnorati errori;

    const int schermo = DefaultScreen(d);
    const Window radice = RootWindow(d, schermo);
    const Atom rootPmap = XInternAtom(d, "_XROOTPMAP_ID", False);
    const Atom esetrootPmap = XInternAtom(d, "ESETROOT_PMAP_ID", False);

    // Compositors paint the root from the pixmap named in these properties.
    // A pixmap named by both was left by a previous setter that kept its
    // resources on exit; free it before replacing it with ours.
    const Pixmap precedente = LeggiPixmap(d, radice, rootPmap);
    if (precedente != None && precedente == LeggiPixmap(d, radice, esetrootPmap))
        XKillClient(d, precedente);

    const Pixmap tinta = CreaPixmapTinta(d, radice, schermo, PixelDelColore(d, schermo, rgb));
    for (const Atom proprieta : {rootPmap, esetrootPmap}) {
        XChangeProperty(d, radice, proprieta, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&tinta), 1);
    }
    XSetWindowBackgroundPixmap(d, radice, tinta);
    XClearWindow(d, radice);

    // Keep the pixmap alive after this connection closes; the next setter
    // frees it through the properties above.
    XSetCloseDownMode(d, RetainPermanent);
    XSync(d, False);
}
