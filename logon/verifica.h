#pragma once

#include "logon/resoconto.h"

#include <memory>
#include <string>

// The check's reader (--check): what a --sync would do now, told line by
// line in Italian on standard output (on Windows the starting script's
// console), from the same parameter sources: where each parameter came from
// (never the password itself), the user code, the connection, the stored
// colour and switch, the desktop and the colour it shows, and the verdict.
// The verdict is what the very start-up of --sync did when run dry: on the
// settings opened read-only, and on the desktop run in trial
// (TDesktopInProva), whose assignment is checked as far as it can be without
// writing and recorded instead of made. Nothing goes to the system's log.
// The exit code is 0 when a --sync would succeed, 1 otherwise.
std::unique_ptr<TResoconto> ResocontoVerifica();

// The check's line for an opening of the connection still waiting at its
// bound, before the process ends.
void RispondiAperturaScaduta(const std::string &fallimento);
