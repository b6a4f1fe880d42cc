#pragma once

#include "common/lista_parametri.h"
#include "common/nomi_parametri.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where the parameters may come from besides the parameter text: the
// Firebird client's own environment variables for the login, and the
// parameter files read, in order, when the command line has no parameter
// text at all.
struct TFontiParametri {
    std::optional<std::string> IscUser;     // ISC_USER
    std::optional<std::string> IscPassword; // ISC_PASSWORD
    std::optional<std::string> Casa;        // HOME, for a "~/" password file
    std::vector<std::filesystem::path> FileParametri;
};

// This process's sources: ISC_USER and ISC_PASSWORD when set and not empty;
// the site's parameter file, then the user's ($XDG_CONFIG_HOME, or
// ~/.config, then velaturo/parametri).
TFontiParametri FontiDelProcesso();

// Splits the parameter text into name/value pairs: a word that spells one of
// the parameter names (in any case) starts a parameter, the words after it up
// to the next name are its value. An empty value removes the name; the last
// occurrence of a name wins.
TListaParametri DividiParametri(std::string_view testo);

// Where the text spells a password: for each "dbpassword" in it, the bytes
// [first, second) from its first to its last non-empty value word, quotes
// included.
std::vector<std::pair<std::size_t, std::size_t>> PosizioniPassword(std::string_view testo);

// The parameters of the first command-line argument, or of the parameter
// files when there is no argument. A login the text lacks is taken from
// "dbpasswordfile", then from ISC_USER / ISC_PASSWORD. Throws
// std::runtime_error with the usage text when there are no parameters at
// all, with the list of missing names, or when a file cannot be used.
TListaParametri AnalizzaParametri(const std::optional<std::string_view> &primoArgomento,
                                  const TFontiParametri &fonti = FontiDelProcesso());

// The text of the parameter files: lines joined by spaces, blank lines and
// lines starting with "#" left out, files that do not exist skipped. No
// value when that leaves no text.
std::optional<std::string> LeggiFileParametri(const std::vector<std::filesystem::path> &file);

// The password kept in a file: its first line without the line end. Throws
// when the file cannot be read, is empty, or group or others may read it.
std::string LeggiFilePassword(const std::filesystem::path &file);

// The name the program was started with (the last part of argv[0]), used by
// the usage text; "velaturo" until set.
void ImpostaNomeProgramma(std::string_view argv0);
const std::string &NomeProgramma();

// The user code of "codice_utente"; 0 when it is not a 32-bit integer.
std::int32_t LeggiCodiceUtente(const TListaParametri &parametri);
