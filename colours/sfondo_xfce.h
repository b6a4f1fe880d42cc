#pragma once

#include "colours/colore.h"

#include <optional>

// Xfce's background, through its settings daemon (xfconfd) on the session
// bus. Only a daemon already running is asked: none is started, nor a bus
// for it. Kept apart from the rest because GLib's headers clash with Qt's.

// The solid colour of every background the desktop has (each monitor and
// workspace). Nothing when there is no bus or no daemon, when the desktop
// keeps no background, or when a background is not that one solid colour.
std::optional<TColor> LeggiColoreXfce();

// The colour as a solid background on every monitor and workspace present.
// A desktop that never ran keeps none, and gets none; a daemon that is not
// running is skipped. Throws std::runtime_error when the daemon refuses a
// write (a locked channel).
void ScriviColoreXfce(TColor rgb);

// What ScriviColoreXfce would meet, without writing: a running daemon is
// asked whether the background properties are locked.
void ProvaScritturaXfce();
