/*
 * Looks at the X server as a separate client would, sets up root window states for the tests, and
 * finds leftover processes through /proc. The free functions that talk to X each open a connection
 * and close it on return, so they see what the server holds and not the state of another
 * connection. TPixmapAltrui and TFinestraDesktop instead keep theirs open for the object's
 * lifetime, because their pixmap or window has to belong to a connected client. Code that changes
 * the server ends with XSync, so the change is in place before another connection looks.
 */
#include "tests/support/desktop_test.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Lets unique_ptr close the connection on each way out, exceptions included. unique_ptr skips the
// deleter for a null pointer, so a failed XOpenDisplay never reaches XCloseDisplay.
struct ChiudiDisplay {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

// Extracts one colour channel and scales it to 0..255 whatever the visual's depth. With the mask
// 0xF800 the shift is 11 and the mask becomes 31, so a field of 16 gives 16 * 255 / 31 = 131; with
// an 8-bit mask the field comes out unchanged. The mask must have a bit set, as it is the divisor.
int Componente(unsigned long pixel, unsigned long maschera)
{
    int spostamento = 0;
    while (maschera != 0 && (maschera & 1) == 0) {
        maschera >>= 1;
        ++spostamento;
    }
    return static_cast<int>(((pixel >> spostamento) & maschera) * 255 / maschera);
}

} // namespace

bool DisplayDisponibile()
{
    return std::unique_ptr<Display, ChiudiDisplay>(XOpenDisplay(nullptr)) != nullptr;
}

TColor PixelRadice()
{
    const std::unique_ptr<Display, ChiudiDisplay> display(XOpenDisplay(nullptr));
    if (!display)
        throw std::runtime_error("no X display for the test");
    const Window radice = DefaultRootWindow(display.get());
    XImage *immagine = XGetImage(display.get(), radice, 0, 0, 1, 1, AllPlanes, ZPixmap);
    if (immagine == nullptr)
        throw std::runtime_error("cannot read the root window");
    const unsigned long pixel = XGetPixel(immagine, 0, 0);
    const TColor colore = RGBColore(Componente(pixel, immagine->red_mask),
                                    Componente(pixel, immagine->green_mask),
                                    Componente(pixel, immagine->blue_mask));
    // Frees the pixel data along with the structure, so it has to follow the last use of the
    // masks.
    XDestroyImage(immagine);
    return colore;
}

double QuotaSchermoColore(const std::string &nomeDisplay, TColor colore)
{
    const std::unique_ptr<Display, ChiudiDisplay> display(XOpenDisplay(nomeDisplay.c_str()));
    if (!display)
        throw std::runtime_error("no X display " + nomeDisplay);
    Display *d = display.get();
    const int schermo = DefaultScreen(d);
    const auto larghezza = static_cast<unsigned>(DisplayWidth(d, schermo));
    const auto altezza = static_cast<unsigned>(DisplayHeight(d, schermo));
    // An image of the root includes the windows mapped over it, so the count is of what is on
    // screen and not of the root's background alone.
    XImage *immagine = XGetImage(d, RootWindow(d, schermo), 0, 0, larghezza, altezza, AllPlanes, ZPixmap);
    if (immagine == nullptr)
        throw std::runtime_error("cannot read the screen of " + nomeDisplay);
    unsigned long uguali = 0;
    for (unsigned y = 0; y < altezza; ++y) {
        for (unsigned x = 0; x < larghezza; ++x) {
            const unsigned long pixel = XGetPixel(immagine, static_cast<int>(x), static_cast<int>(y));
            if (RGBColore(Componente(pixel, immagine->red_mask), Componente(pixel, immagine->green_mask),
                          Componente(pixel, immagine->blue_mask))
                == colore)
                ++uguali;
        }
    }
    XDestroyImage(immagine);
    // The width is converted first so that the product is computed in floating point. On a 100 by
    // 50 screen, 1250 equal pixels give 0.25.
    return static_cast<double>(uguali) / (static_cast<double>(larghezza) * altezza);
}

void NuovaSessioneX11()
{
    const std::unique_ptr<Display, ChiudiDisplay> display(XOpenDisplay(nullptr));
    if (!display)
        throw std::runtime_error("no X display for the test");
    Display *d = display.get();
    const Window radice = DefaultRootWindow(d);
    for (const char *nome : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
        XDeleteProperty(d, radice, XInternAtom(d, nome, False));
    // This changes only the attribute; the old pixels stay on screen until XClearWindow repaints
    // the root with it.
    XSetWindowBackground(d, radice, BlackPixel(d, DefaultScreen(d)));
    XClearWindow(d, radice);
    XSync(d, False);
}

namespace {

// Stands in for Xlib's default handler, which would end the process on an error such as a pixmap
// that does not exist.
int IgnoraErrore(Display *, XErrorEvent *)
{
    return 0;
}

// Xlib calls this once a connection is lost, in place of the default that exits the process. The
// pointer is the object's FPersa, whose address stays valid because TPixmapAltrui cannot be
// copied.
void SegnaPersa(Display *, void *persa)
{
    *static_cast<bool *>(persa) = true;
}

int IgnoraErroreConnessione(Display *)
{
    return 0;
}

} // namespace

std::optional<unsigned long> PixmapNominata(const std::string &proprieta)
{
    const std::unique_ptr<Display, ChiudiDisplay> display(XOpenDisplay(nullptr));
    if (!display)
        throw std::runtime_error("no X display for the test");
    Display *d = display.get();
    // True looks the atom up without creating it. A name the server has never seen cannot name a
    // property, so the answer is already nothing.
    const Atom atomo = XInternAtom(d, proprieta.c_str(), True);
    if (atomo == None)
        return std::nullopt;
    Atom tipo = None;
    int formato = 0;
    unsigned long quanti = 0;
    unsigned long restanti = 0;
    unsigned char *dati = nullptr;
    std::optional<unsigned long> pixmap;
    // Asks for one 32-bit item. An absent property leaves the type None and the count 0, so both
    // are checked. Xlib returns format 32 data as an array of unsigned long, which is why it can
    // be read as a Pixmap.
    if (XGetWindowProperty(d, DefaultRootWindow(d), atomo, 0, 1, False, XA_PIXMAP, &tipo, &formato, &quanti,
                           &restanti, &dati) == Success
        && tipo == XA_PIXMAP && quanti == 1)
        pixmap = *reinterpret_cast<Pixmap *>(dati);
    // Outside the branch above, since Xlib can return a buffer even when the type or count does
    // not fit.
    if (dati != nullptr)
        XFree(dati);
    return pixmap;
}

bool PixmapEsiste(unsigned long pixmap)
{
    const std::unique_ptr<Display, ChiudiDisplay> display(XOpenDisplay(nullptr));
    if (!display)
        throw std::runtime_error("no X display for the test");
    // The handler is shared by the whole process, so it is replaced only around the query and then
    // put back.
    const XErrorHandler precedente = XSetErrorHandler(IgnoraErrore);
    Window radice = None;
    int x = 0;
    int y = 0;
    unsigned larghezza = 0;
    unsigned altezza = 0;
    unsigned bordo = 0;
    unsigned profondita = 0;
    // Waits for the server's reply and returns zero when the id names no drawable, which becomes
    // false.
    const bool esiste = XGetGeometry(display.get(), pixmap, &radice, &x, &y, &larghezza, &altezza, &bordo, &profondita);
    XSync(display.get(), False);
    XSetErrorHandler(precedente);
    return esiste;
}

TPixmapAltrui::TPixmapAltrui() : FDisplay(XOpenDisplay(nullptr))
{
    if (FDisplay == nullptr)
        throw std::runtime_error("no X display for the test");
    // A client killed by the code under test must not end the test.
    XSetIOErrorHandler(IgnoraErroreConnessione);
    // Both handlers are needed: the one above returns instead of exiting, and Xlib then calls this
    // one for the lost connection.
    XSetIOErrorExitHandler(FDisplay, SegnaPersa, &FPersa);
    const int schermo = DefaultScreen(FDisplay);
    const Window radice = RootWindow(FDisplay, schermo);
    XSetCloseDownMode(FDisplay, RetainPermanent);
    // Bigger than one pixel: a picture.
    FPixmap = XCreatePixmap(FDisplay, radice, 64, 64, static_cast<unsigned>(DefaultDepth(FDisplay, schermo)));
    for (const char *nome : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        XChangeProperty(FDisplay, radice, XInternAtom(FDisplay, nome, False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&FPixmap), 1);
    }
    XSync(FDisplay, False);
}

TPixmapAltrui::~TPixmapAltrui()
{
    // On a lost connection no more requests are made, only the local structure is released.
    // Otherwise DestroyAll undoes RetainPermanent, and the pixmap goes when the connection closes.
    if (!FPersa) {
        // Its resources go with it, as the test leaves the server.
        XSetCloseDownMode(FDisplay, DestroyAll);
        XSync(FDisplay, False);
    }
    XCloseDisplay(FDisplay);
}

bool TPixmapAltrui::Vivo() const
{
    if (FPersa)
        return false;
    // A killed client learns of it only when it next talks to the server. This round trip brings
    // that out and may set FPersa through SegnaPersa, hence the second look at the flag.
    XSync(FDisplay, False);
    return !FPersa && PixmapEsiste(FPixmap);
}

TFinestraDesktop::TFinestraDesktop() : FDisplay(XOpenDisplay(nullptr))
{
    if (FDisplay == nullptr)
        throw std::runtime_error("no X display for the test");
    const int schermo = DefaultScreen(FDisplay);
    const Window finestra = XCreateSimpleWindow(FDisplay, RootWindow(FDisplay, schermo), 0, 0,
                                                static_cast<unsigned>(DisplayWidth(FDisplay, schermo)),
                                                static_cast<unsigned>(DisplayHeight(FDisplay, schermo)), 0, 0,
                                                WhitePixel(FDisplay, schermo));
    const Atom tipo = XInternAtom(FDisplay, "_NET_WM_WINDOW_TYPE", False);
    const Atom desktop = XInternAtom(FDisplay, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    XChangeProperty(FDisplay, finestra, tipo, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&desktop), 1);
    // XClassHint has non-const fields, but XSetClassHint only reads them.
    XClassHint classe{const_cast<char *>("scrivania"), const_cast<char *>("Scrivania")};
    XSetClassHint(FDisplay, finestra, &classe);
    // Mapped after the type and class are set, so that a window manager finds them when the window
    // appears.
    XMapWindow(FDisplay, finestra);
    XSync(FDisplay, False);
}

TFinestraDesktop::~TFinestraDesktop()
{
    // The close-down mode was left at its default, so the server destroys the window with the
    // connection.
    XCloseDisplay(FDisplay);
}

std::vector<int> ProcessiConVoceAmbiente(const std::string &voce)
{
    std::vector<int> trovati;
    for (const auto &cartella : std::filesystem::directory_iterator("/proc")) {
        const std::string nome = cartella.path().filename().string();
        // Only the directories named by digits alone are processes.
        if (nome.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that has ended or may not be read gives an empty text, which matches nothing.
        std::ifstream file(cartella.path() / "environ", std::ios::binary);
        const std::string ambiente((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Entries in environ end with a NUL. Including it, and requiring the start of the text or
        // a NUL before, matches whole entries: A=1 finds neither A=10 nor BA=1.
        const std::string cercata = voce + '\0';
        if (ambiente.rfind(cercata, 0) == 0 || ambiente.find('\0' + cercata) != std::string::npos)
            trovati.push_back(std::stoi(nome));
    }
    return trovati;
}

