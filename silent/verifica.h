#pragma once

#include <optional>
#include <string>

// The check mode (--check): what a --sync would do now, told line by line
// in Italian on standard output (on Windows the starting script's console),
// from the same parameter sources: where each parameter came from (never
// the password itself), the user code, the connection, the stored colour
// and switch, the desktop and the colour it shows, and the verdict. It
// writes nothing: the settings are read in a read-only transaction, the
// desktop only read, and nothing goes to the system's log. Ends the process
// with 0 when a --sync would succeed, 1 otherwise. Bounded as the silent
// mode is.
[[noreturn]] void Verifica(const std::optional<std::string> &parametri);
