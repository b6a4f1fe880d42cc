#pragma once

#include <string_view>

// Where the program reports, in every mode: the silent mode and the check,
// the command line's answers and refusals, and the window when it cannot
// open. One file per platform implements it.

// Reports a failure where whoever started the program looks, and where an
// administrator looks for every desk's failures. On Linux: standard error,
// and the system's log (syslog; the journal where systemd runs) under the
// identifier "velaturo". On Windows: the standard error handle or else the
// console of the script that started the program, a log file under the
// user's local application data (%LOCALAPPDATA%\Velaturo\velaturo.log), and
// the Application event log under the source "Velaturo", which the
// installer registers. One report is one entry with the same text in every
// place.
void SegnalaFallimento(std::string_view testo);

// A notice that does not fail the run (a user with no colour stored): one
// line, written where the failures go, as a warning rather than an error in
// the system's log, after the program's name (PrefissoAvvisi).
void SegnalaAvviso(std::string_view riga);

// What a notice starts with, so that a reader of a log shared with other
// programs knows whose it is.
inline constexpr std::string_view PrefissoAvvisi = "Velaturo: ";

// The name the entries carry in the system's log (the syslog identifier on
// Linux); the event source on Windows is in eventi_windows.h.
inline constexpr const char *IdentificativoRegistroDiSistema = "velaturo";

// Writes the answer to --help, --version or --check for whoever started the
// program: standard output on Linux; on Windows, where the program has no
// console of its own, the redirected standard output or else the starting
// script's console. Returns whether it was written.
bool ScriviRisposta(std::string_view testo);
