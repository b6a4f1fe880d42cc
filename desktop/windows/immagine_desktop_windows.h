#pragma once

#include "desktop/windows/chiave_registro_windows.h"
#include "desktop/desktop.h"

#include <windows.h>

#include <optional>
#include <string>

// The picture Windows draws over the desktop colour: the user's key
// "Control Panel\Desktop", value Wallpaper (the file; empty for none), laid
// out as WallpaperStyle and TileWallpaper say.

struct TImmagineDesktop {
    // The values that say so, in Italian: "Wallpaper 'C:\img\x.bmp'
    // (HKEY_CURRENT_USER\Control Panel\Desktop), allungata (WallpaperStyle
    // 2, TileWallpaper 0)".
    std::string Descrizione;
    // Whether it leaves the colour nowhere: tiled, stretched, filled,
    // spanned, or a style not known. Centred and fitted pictures leave the
    // colour visible around them.
    bool Copre = true;
};

// Nothing when there is no key, or Wallpaper is missing or empty. Throws
// when one of the three values is not text.
std::optional<TImmagineDesktop> LeggiImmagineDallaChiave(const std::optional<TChiaveRegistro> &chiave);
// The same for the current user's key.
std::optional<TImmagineDesktop> LeggiImmagineDellaSessione();

// The colour read from "Control Panel\Colors" with the picture drawn over
// it. A picture makes the colour unknown, Motivo and Immagine both
// "un'immagine copre il colore: " and the picture, unless the site keeps
// its pictures: the colour then stays as read, and Immagine says whether
// the picture covers it or leaves it visible around.
TColoreDesktop ColoreConImmagine(TColoreDesktop colore, const std::optional<TImmagineDesktop> &immagine,
                                 bool mantieni);

// What TogliImmagineDesktop would meet, found out without writing: throws
// when the key exists and the registry will not open it for writing.
void ProvaRimozioneImmagine();

// The system call that sets the picture (SystemParametersInfoW).
using TImpostaParametroSistema = BOOL(WINAPI *)(UINT azione, UINT valore, PVOID dati, UINT opzioni);

// Turns the picture off for this session and later logons, as the system's
// own choice of a solid colour does: an empty Wallpaper, stored and
// announced to running programs. Throws with the system's reason when it is
// refused.
void TogliImmagineDesktop(TImpostaParametroSistema imposta = SystemParametersInfoW);
