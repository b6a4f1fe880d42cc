#pragma once

#include <optional>
#include <string>

// The desktop's own setting for the background colour of later logons:
// org.gnome.desktop.background primary-color, a "#rrggbb" text. Kept apart
// from the rest because GLib's headers clash with Qt's.

// The stored text, or nothing when the schema or the key is not installed.
std::optional<std::string> LeggiColoreGSettings();

// Stores the text; does nothing when the schema or the key is not installed.
// Throws std::runtime_error when the settings backend refuses the write.
void ScriviColoreGSettings(const std::string &testo);
