#pragma once

#include "desktop/windows/chiave_registro_windows.h"
#include "desktop/desktop.h"
#include "desktop/immagine_desktop.h"

#include <windows.h>

#include <optional>
#include <string>

// The picture Windows draws over the desktop colour: the user's key
// "Control Panel\Desktop", value Wallpaper (the file; empty for none), laid
// out as WallpaperStyle and TileWallpaper say.

// It leaves the colour nowhere when tiled, stretched, filled, spanned, or
// laid out in a style not known; centred and fitted pictures leave the
// colour visible around them.
// Nothing when there is no key, or Wallpaper is missing or empty. Throws
// when one of the three values is not text.
std::optional<TImmagineDesktop> LeggiImmagineDallaChiave(const std::optional<TChiaveRegistro> &chiave);
// The same for the current user's key.
std::optional<TImmagineDesktop> LeggiImmagineDellaSessione();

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
