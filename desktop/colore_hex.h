#pragma once

#include "colours/colore.h"

#include <string>

// The hex text RRGGBB of any colour: a system colour reference is resolved
// through the desktop first, then written as TestoEsadecimale does.
std::string ColorToHex(TColor colore);
