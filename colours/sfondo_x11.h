#pragma once

#include "colours/colore.h"

#include <optional>

// Shows the colour on the X11 root window of the current session, when an
// X display is reachable; does nothing otherwise. Kept apart from the rest
// because Xlib's headers clash with Qt's.
void MostraColoreSessioneX11(TColor rgb);

// The colour the root window shows: that of the solid pixmap named in
// _XROOTPMAP_ID, as a setter like MostraColoreSessioneX11 leaves it. Nothing
// when no display is reachable, when no setter has run in this X session
// (the root then shows the server's own background), or when the pixmap is
// a picture.
std::optional<TColor> LeggiColoreSessioneX11();
