#pragma once

#include "colours/colore.h"

// The desktop background colour of the current user. One backend per
// platform implements these; the build picks the file.

// Reads the colour the desktop keeps for later logons; black when there is
// none or it cannot be read as a colour.
TColor LeggiColoreFondoWindows();

// Stores the colour for later logons, then shows it in the current session
// and tells running programs. Throws std::runtime_error when the store
// refuses the write or does not keep it; the session is then left untouched.
void ScriviColoreFondoWindows(TColor colore);

// Turns a system colour reference into the system's current RGB value;
// RGB values come back unchanged.
TColor ColorToRGB(TColor colore);
