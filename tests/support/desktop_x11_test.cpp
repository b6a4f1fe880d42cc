#include "tests/support/desktop_test.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <stdexcept>

namespace {

struct ChiudiDisplay {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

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
    XDestroyImage(immagine);
    return colore;
}
