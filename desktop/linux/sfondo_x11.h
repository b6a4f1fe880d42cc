#pragma once

#include "colours/colore.h"

#include <optional>
#include <string>

// Shows the colour on the X11 root window of the current session, when an
// X display is reachable and no desktop window covers the root (see
// FinestraDesktopX11); does nothing otherwise. It frees only the pixmap it
// left there itself, named in a root property of its own, never another
// program's. Kept apart from the rest because Xlib's headers clash with
// Qt's.
void MostraColoreSessioneX11(TColor rgb);

// The mapped window of type _NET_WM_WINDOW_TYPE_DESKTOP that covers the
// root (a file manager's desktop), named by its class and id. Nothing when
// there is none or no display is reachable.
std::optional<std::string> FinestraDesktopX11();

// The colour the root window shows: that of the solid pixmap named in
// _XROOTPMAP_ID, as a setter like MostraColoreSessioneX11 leaves it. Nothing
// when no display is reachable, when no setter has run in this X session
// (the root then shows the server's own background), or when the pixmap is
// a picture.
std::optional<TColor> LeggiColoreSessioneX11();
