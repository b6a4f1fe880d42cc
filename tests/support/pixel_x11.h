#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

// A pixel of an X image as RRGGBB, for the programs that read the screen
// from the X side (the tests' probe, the bench's poller).

// A component of a true-colour pixel, from 0 to 255.
inline int ComponentePixelX11(unsigned long pixel, unsigned long maschera)
{
    int spostamento = 0;
    while (maschera != 0 && (maschera & 1) == 0) {
        maschera >>= 1;
        ++spostamento;
    }
    return maschera == 0 ? 0 : static_cast<int>(((pixel >> spostamento) & maschera) * 255 / maschera);
}

// The pixel at (x, y) as 0xRRGGBB.
inline unsigned RgbPixelX11(XImage *immagine, int x, int y)
{
    const unsigned long pixel = XGetPixel(immagine, x, y);
    return static_cast<unsigned>(ComponentePixelX11(pixel, immagine->red_mask)) << 16
           | static_cast<unsigned>(ComponentePixelX11(pixel, immagine->green_mask)) << 8
           | static_cast<unsigned>(ComponentePixelX11(pixel, immagine->blue_mask));
}

inline std::string EsadecimalePixel(unsigned rgb)
{
    char testo[8];
    std::snprintf(testo, sizeof testo, "%06X", rgb);
    return testo;
}
