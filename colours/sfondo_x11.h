#pragma once

#include "colours/colore.h"

// Shows the colour on the X11 root window of the current session, when an
// X display is reachable; does nothing otherwise. Kept apart from the rest
// because Xlib's headers clash with Qt's.
void MostraColoreSessioneX11(TColor rgb);
