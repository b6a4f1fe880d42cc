#pragma once

#include "desktop/desktop.h"

#include <optional>
#include <string>

// A picture that a desktop draws over its colour, as its backend reads it.
struct TImmagineDesktop {
    // The keys or values that say so, with what they hold, in Italian:
    // "picture-uri 'file:///...', picture-options 'zoom'", "Wallpaper
    // 'C:\img\x.bmp' (HKEY_CURRENT_USER\Control Panel\Desktop), allungata
    // (WallpaperStyle 2, TileWallpaper 0)".
    std::string Descrizione;
    // Whether it leaves the colour nowhere; a centred or scaled (fitted)
    // picture leaves it visible around.
    bool Copre = true;
};

// The colour as read with the picture drawn over it, on every platform. A
// picture makes the colour unknown, Motivo and Immagine both "un'immagine
// copre il colore: " and the picture, unless the site keeps its pictures:
// the colour then stays as read, and Immagine says whether the picture
// covers it or leaves it visible around.
TColoreDesktop ColoreConImmagine(TColoreDesktop colore, const std::optional<TImmagineDesktop> &immagine,
                                 bool mantieni);
