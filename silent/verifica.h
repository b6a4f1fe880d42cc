#pragma once

#include "colours/desktop.h"

#include <optional>
#include <string>

// The check mode (--check): what a --sync would do now, told line by line
// in Italian on standard output (on Windows the starting script's console),
// from the same parameter sources: where each parameter came from (never
// the password itself), the user code, the connection, the stored colour
// and switch, the desktop and the colour it shows, and the verdict. The
// verdict is what the very start-up of --sync (EseguiAvvioAlLogon) did when
// run dry: on the settings opened read-only, and on the desktop run in trial
// (TDesktopInProva), whose assignment is checked as far as it can be without
// writing and recorded instead of made. Nothing goes to the system's log.
// Ends the process with 0 when a --sync would succeed, 1 otherwise. Bounded
// as the silent mode is.
[[noreturn]] void Verifica(const std::optional<std::string> &parametri, TDesktop &desktop);
