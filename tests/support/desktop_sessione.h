#pragma once

#include "desktop/desktop.h"
#include "desktop/sfondo_desktop.h"

#include <optional>

// The session's desktop as the program uses it, for the Linux tests of its
// backends: the colour it shows (nothing when unknown), and an assignment.
inline std::optional<TColor> ColoreDesktopSessione()
{
    return DesktopDellaSessione()->LeggiColore().Colore;
}

inline void AssegnaColoreDesktop(TColor colore)
{
    DesktopDellaSessione()->AssegnaColore(ColorToRGB(colore));
}
