#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/pixel_x11.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

// What an X screen shows, read from the X side: on Xvfb the root window's
// image is the screen, whatever window draws it.
//   sonda_schermo DISPLAY             prints "colori N", the distinct colours
//                                     on the screen (counted up to 4096), then
//                                     the colour at the centre and near the
//                                     four corners, one "NAME RRGGBB" a line
//   sonda_schermo DISPLAY FILE.png    the same, and the screen saved as PNG
// The points near the corners lie 15% of the way in, clear of the panels
// and of a column of desktop icons.
namespace {

struct ChiudiDisplay {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

struct DistruggiImmagine {
    void operator()(XImage *immagine) const { XDestroyImage(immagine); }
};


} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: sonda_schermo DISPLAY [FILE.png]\n";
        return 2;
    }
    try {
        const std::unique_ptr<Display, ChiudiDisplay> display(XOpenDisplay(argv[1]));
        if (!display)
            throw std::runtime_error(std::string("display X ") + argv[1] + " non raggiungibile");
        Display *d = display.get();
        const int schermo = DefaultScreen(d);
        const int larghezza = DisplayWidth(d, schermo);
        const int altezza = DisplayHeight(d, schermo);
        const std::unique_ptr<XImage, DistruggiImmagine> immagine(
            XGetImage(d, RootWindow(d, schermo), 0, 0, static_cast<unsigned>(larghezza),
                      static_cast<unsigned>(altezza), AllPlanes, ZPixmap));
        if (!immagine)
            throw std::runtime_error(std::string("impossibile leggere lo schermo di ") + argv[1]);

        std::unordered_set<unsigned> colori;
        QImage copia(argc == 3 ? larghezza : 0, argc == 3 ? altezza : 0, QImage::Format_RGB32);
        for (int y = 0; y < altezza; ++y) {
            for (int x = 0; x < larghezza; ++x) {
                const unsigned rgb = RgbPixelX11(immagine.get(), x, y);
                if (colori.size() < 4096)
                    colori.insert(rgb);
                if (argc == 3)
                    copia.setPixel(x, y, 0xFF000000u | rgb);
            }
        }
        std::cout << "colori " << colori.size() << '\n';
        const int dx = larghezza * 15 / 100;
        const int dy = altezza * 15 / 100;
        const struct {
            const char *nome;
            int x, y;
        } punti[] = {
            {"centro", larghezza / 2, altezza / 2},
            {"alto-sinistra", dx, dy},
            {"alto-destra", larghezza - 1 - dx, dy},
            {"basso-sinistra", dx, altezza - 1 - dy},
            {"basso-destra", larghezza - 1 - dx, altezza - 1 - dy},
        };
        for (const auto &punto : punti)
            std::cout << punto.nome << ' ' << EsadecimalePixel(RgbPixelX11(immagine.get(), punto.x, punto.y)) << '\n';
        if (argc == 3 && !copia.save(QString::fromLocal8Bit(argv[2]), "PNG"))
            throw std::runtime_error(std::string("impossibile salvare l'immagine ") + argv[2]);
        return 0;
    } catch (const std::exception &errore) {
        std::cerr << errore.what() << '\n';
        return 1;
    }
}
