#pragma once

#include "colours/colore.h"

#include <optional>
#include <string>

// The desktop background colour of the current user. One backend per
// platform implements these; the build picks the file.

// Prepares the process for the desktop's libraries; call it at the start of
// main, before any thread starts. On Linux: where no session bus runs, none
// is started for this process (see colours/bus_sessione.h).
void PreparaProcessoDesktop();

// The colour the desktop shows in this session, when it is known. Nothing
// when the session's desktop keeps no colour of its own (on Windows: no
// Background value, or one that is not three numbers from 0 to 255): it
// then counts as different from any colour.
std::optional<TColor> LeggiColoreFondoSessione();

// What LeggiColoreFondoSessione reads in this session, in Italian, for a
// person checking the desk: the backend and where it keeps the colour, and
// why it may have no colour to give (on Windows, why the value read now
// gives none).
struct TDesktopSessione {
    std::string Nome;
    std::string MotivoSenzaColore;
};
TDesktopSessione DescriviDesktopSessione();

// The same colour; black when it is not known.
TColor LeggiColoreFondoWindows();

// Stores the colour for later logons, then shows it in the current session
// and tells running programs. Throws std::runtime_error when the store
// refuses the write or does not keep it; the session is then left untouched.
void ScriviColoreFondoWindows(TColor colore);

// Turns a system colour reference into the system's current RGB value;
// RGB values come back unchanged.
TColor ColorToRGB(TColor colore);
