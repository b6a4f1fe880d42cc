#pragma once

#include "colours/colore.h"

#include <optional>
#include <string>
#include <string_view>

// Plain conversions of RGB values, with no access to the desktop: a system
// colour reference must be resolved first (ColorToHex in colore_hex.h does).

// Six upper-case hex digits RRGGBB: orange is "FF8000".
std::string TestoEsadecimale(TColor rgb);

// Reads RRGGBB in either case, with an optional leading "#", after trimming.
// Returns nothing when the text is not a colour.
std::optional<TColor> HexToColor(std::string_view testo);
