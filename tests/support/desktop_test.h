#pragma once

#include "colours/colore.h"

#include <optional>
#include <string>

// Direct access to the desktop's state, for arranging and checking it
// around the code under test.

// primary-color through this process's GSettings; nothing when the schema
// is not installed.
std::optional<std::string> LeggiPrimaryColor();
void ImpostaPrimaryColor(const std::string &testo);

// Whether an X display is reachable, and the colour of the root window's
// top-left pixel.
bool DisplayDisponibile();
TColor PixelRadice();
