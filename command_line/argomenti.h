#pragma once

#include <optional>
#include <string>

// What the process was started with: the parameter text (the first
// argument) and whether the second asks for the silent mode. A first
// argument "--sync" is the silent mode with no parameter text, "--follow" the
// silent mode that then stays and follows the changes; "--check" asks
// what the silent mode would do, in either place; "--help" and
// "--version" ask for those texts instead of a run ("-h" is "--help", and
// both may also come second). Any other argument in first or second place
// that starts with "-" is an option the program does not know.
//
// The options are the table in argomenti.cpp, a long option and the field
// it sets: an option added there is read as "--name", and on Windows as
// "/name" too.
struct TArgomenti {
    std::optional<std::string> Parametri;
    bool Silenzioso = false;
    bool Verifica = false;
    bool Segui = false;
    bool Aiuto = false;
    bool Versione = false;
    std::optional<std::string> OpzioneSconosciuta;
};

// How options are written: "--name" everywhere; on Windows also "/name" in
// any case, and "/?" for help (an unknown "/x" is an unknown option). One
// file per platform gives the system's style.
enum class TStileOpzioni { Trattini, AncheBarre };
TStileOpzioni StileOpzioniDelSistema();

// Also records the program's name (argv[0]) for the usage text.
TArgomenti LeggiArgomenti(int argc, char **argv, TStileOpzioni stile = StileOpzioniDelSistema());

// For --help and --version: writes the text to standard output and gives
// the exit code; for an unknown option: reports it with the usage lines as a
// failure (reports/rapporto.h), and gives CodiceErroreUtilizzo. No value when
// the program is to run.
std::optional<int> RispondiOpzioni(const TArgomenti &argomenti);
inline constexpr int CodiceErroreUtilizzo = 2;

// The help names the platform's files, option forms and the password
// sources that work there.
std::string TestoAiuto();
std::string TestoVersione();

// Overwrites the bytes that spell the database password in the parameter
// text (argv[1]), in every quoting form, so that other users cannot read it
// from the process list. argv[1] then reads as the masked text.
void NascondiPassword(int argc, char **argv);

// Points argv[1] at a private copy of the parameter text and masks the
// password in the original argument memory, which is what the process list
// shows. Runs once: later calls do nothing, so it may run both before the
// libraries start and at the entry.
void ProteggiArgomenti(int argc, char **argv);
