#pragma once

#include "colours/colore.h"

#include <optional>
#include <string>
#include <string_view>

// Six upper-case hex digits RRGGBB of the resolved colour: orange is "FF8000".
std::string ColorToHex(TColor colore);

// Reads RRGGBB in either case, with an optional leading "#", after trimming.
// Returns nothing when the text is not a colour.
std::optional<TColor> HexToColor(std::string_view testo);

// "R G B" in decimal, as the desktop keeps the colour: orange is "255 128 0".
// The colour must already be resolved.
std::string ColoreInTestoRegistro(TColor colore);

// Reads "R G B"; anything that is not exactly three space-separated items
// gives black, and an item that is not an integer counts as 0.
TColor TestoRegistroInColore(std::string_view testo);
