/*
 * Looks at the X screen as pixels, resets the root window, and finds processes by an entry of
 * their environment. Each X function opens its own connection and closes it on return, also when
 * it throws, so no X state is shared between calls. Pixels are turned into colours through the
 * channel masks of the image they came from, which keeps the comparison independent of the
 * screen's depth.
 */
#include "tests/support/desktop_test.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// unique_ptr does not call its deleter on null, so a failed XOpenDisplay needs no special case.
struct ChiudiDisplay {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

// Shifts the channel down to bit 0 and scales it to 0..255. With mask 0xF800 the shift is 11 and
// the mask becomes 31, so a full channel gives 31 * 255 / 31 = 255. The mask is also the divisor,
// so it must have at least one bit set.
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
    // The colour is computed before this, because the masks belong to the image.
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
    // One request fetches the whole screen; XGetPixel then works on the local copy, without a
    // round trip per pixel.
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
    // For example, 1250 equal pixels on a 100 by 50 screen give 0.25.
    return static_cast<double>(uguali) / (static_cast<double>(larghezza) * altezza);
}

void NuovaSessioneX11()
{
    const std::unique_ptr<Display, ChiudiDisplay> display(XOpenDisplay(nullptr));
    if (!display)
        throw std::runtime_error("no X display for the test");
    Display *d = display.get();
    const Window radice = DefaultRootWindow(d);
    // Deleting a property that is not there does nothing, so this also works on a fresh server.
    for (const char *nome : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
        XDeleteProperty(d, radice, XInternAtom(d, nome, False));
    // A new background does not repaint what is already shown; the clear that follows does.
    XSetWindowBackground(d, radice, BlackPixel(d, DefaultScreen(d)));
    XClearWindow(d, radice);
    XSync(d, False);
}

std::vector<int> ProcessiConVoceAmbiente(const std::string &voce)
{
    std::vector<int> trovati;
    for (const auto &cartella : std::filesystem::directory_iterator("/proc")) {
        const std::string nome = cartella.path().filename().string();
        if (nome.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that has ended or may not be read gives an empty text, which matches nothing.
        std::ifstream file(cartella.path() / "environ", std::ios::binary);
        const std::string ambiente((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Entries end with a NUL. Including it keeps "A=1" from matching "A=10", and the NUL
        // searched in front keeps it from matching "XA=1"; the first entry has none in front, so
        // it is compared at position 0.
        const std::string cercata = voce + '\0';
        if (ambiente.rfind(cercata, 0) == 0 || ambiente.find('\0' + cercata) != std::string::npos)
            trovati.push_back(std::stoi(nome));
    }
    return trovati;
}

