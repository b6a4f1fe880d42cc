#pragma once

#include "colours/colore.h"

#include <optional>
#include <string>
#include <string_view>

// The text form of a colour in the Windows registry's desktop colour value.
// Plain functions, built on every platform so that their tests and fuzzing
// run everywhere.

// "R G B" in decimal, as the desktop keeps the colour: orange is "255 128 0".
std::string ColoreInTestoRegistro(TColor colore);

// Reads "R G B" after trimming: three decimal numbers from 0 to 255, one
// space between each two. Nothing for any other text ("0,160,255",
// "300 0 0", "0  0 0", "").
std::optional<TColor> TestoRegistroInColore(std::string_view testo);
