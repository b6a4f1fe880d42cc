#pragma once

#include "colours/colore.h"
#include "desktop/linux/sfondo_backend_linux.h"

#include <optional>

// Xfce's background, through its settings daemon (xfconfd) on the session
// bus. Only a daemon already running is asked: none is started, nor a bus
// for it. Kept apart from the rest because GLib's headers clash with Qt's.

// What the desktop's backgrounds (each monitor and workspace) draw. The
// colour: their one solid colour; nothing when there is no bus or no daemon,
// when the desktop keeps no background, or when a background is not that
// one solid colour. The picture: the first background whose image-style is
// not 0 (absent, xfdesktop draws 5) and whose last-image is not empty,
// preferring one that hides the colour wholly.
TSfondoLetto LeggiSfondoXfce();

// The colour as a solid background on every monitor and workspace present,
// and unless `mantieniImmagini` image-style 0 where a picture is drawn, in
// one batch. A desktop that never ran keeps none, and gets none; a daemon
// that is not running is skipped. Throws std::runtime_error when the daemon
// refuses a write (a locked channel); what was written is then put back.
void ScriviColoreXfce(TColor rgb, bool mantieniImmagini);

// What ScriviColoreXfce would meet, without writing: a running daemon is
// asked whether each property it would write is locked.
void ProvaScritturaXfce(bool mantieniImmagini);
