#pragma once

#include "colours/colore.h"


// What the process needs of the desktop beside TDesktop (desktop/desktop.h).
// One backend per platform implements these; the build picks the file.

// Prepares the process for the desktop's libraries; call it at the start of
// main, before any thread starts. On Linux: where no session bus runs, none
// is started for this process (see desktop/linux/bus_sessione.h).
void PreparaProcessoDesktop();

// Turns a system colour reference into the system's current RGB value;
// RGB values come back unchanged.
TColor ColorToRGB(TColor colore);
