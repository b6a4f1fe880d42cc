#pragma once

#include <string_view>

// Reports a failure of the silent mode where whoever started it looks: on
// Linux standard error; on Windows the standard error handle or else the
// console of the script that started the program, and a log file under the
// user's local application data (%LOCALAPPDATA%\Velaturo\velaturo.log).
// One file per platform implements it.
void SegnalaFallimentoSilenzioso(std::string_view testo);

// A notice of the silent mode that does not fail the run (a user with no
// colour stored): one line, written where the failures go.
void SegnalaAvvisoSilenzioso(std::string_view riga);

// Writes the answer to --help or --version for whoever started the program:
// standard output on Linux; on Windows, where the program has no console of
// its own, the redirected standard output or else the starting script's
// console. Returns whether it was written.
bool ScriviRisposta(std::string_view testo);
