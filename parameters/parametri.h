#pragma once

#include "parameters/lista_parametri.h"
#include "parameters/nomi_parametri.h"
#include "common/parametri_connessione.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where the parameters may come from besides the parameter text: the
// Firebird client's own environment variables for the login, the parameter
// files read, in order, when the command line has no parameter text at all,
// and the site's file of user codes by login name for a text without
// "codice_utente".
struct TFontiParametri {
    std::optional<std::string> IscUser;     // ISC_USER
    std::optional<std::string> IscPassword; // ISC_PASSWORD
    std::optional<std::string> Casa;        // the home folder, for a "~/" password file
    std::vector<std::filesystem::path> FileParametri;
    std::optional<std::filesystem::path> FileUtenti;
    // The login name to look up in FileUtenti, asked only when it is needed.
    std::function<std::optional<std::string>()> Login;
};

// This process's sources (parameters/processo.h): ISC_USER and ISC_PASSWORD when
// set and not empty, the platform's parameter files and file of user codes,
// and the login of the user the process runs as.
TFontiParametri FontiDelProcesso();

// The parameters read and checked, once: the list of names and values as
// the text gave them (completed from the other sources), and the typed
// values that the start-up and the settings store take.
struct TParametri {
    TListaParametri Lista;
    std::int32_t CodiceUtente = 0;
    TParametriConnessione Connessione;
};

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
// files when there is no argument. A user code the text lacks is looked up
// by login name in the file of user codes, when that file exists; a login
// the text lacks is taken from "dbpasswordfile", then from ISC_USER /
// ISC_PASSWORD. Throws std::runtime_error with the usage text when there are
// no parameters at all, with the list of missing names, with the value of a
// user code or wait that is not valid, or when a file cannot be used.
TParametri AnalizzaParametri(const std::optional<std::string_view> &primoArgomento,
                             const TFontiParametri &fonti = FontiDelProcesso());

// The text of the parameter files: lines joined by spaces, "#" comments and
// blank lines left out, files that do not exist skipped. No value when that
// leaves no text.
std::optional<std::string> LeggiFileParametri(const std::vector<std::filesystem::path> &file);

// A line of a parameter file or of the file of user codes without its
// comment: from a "#" at the start of the line or after a blank (space or
// tab) to the end. A "#" inside a word ("pass#1") is text.
std::string_view SenzaCommento(std::string_view riga);

// The user code that the file of user codes gives the login: lines
// "login code", with "#" comments and blank lines; the last line of a login
// counts. Nothing when the file does not exist. Throws, naming the file, when
// it cannot be read, a line is not "login code", the login cannot be told,
// has no line, or its code is not valid.
std::optional<std::int32_t> CodiceDalFileUtenti(const std::filesystem::path &file,
                                                const std::function<std::optional<std::string>()> &login);

// The password kept in a file: its first line without the line end. Throws
// when the file is not a regular file (checked before anything could wait
// on it), cannot be read, is empty, or group or others may read it.
std::string LeggiFilePassword(const std::filesystem::path &file);

// What a file that should be a regular file is instead, for the messages:
// "una cartella", "una FIFO", ...
std::string DescriviTipoFile(std::filesystem::file_type tipo);

// The name the program was started with (the last part of argv[0]), used by
// the usage text; "velaturo" until set.
void ImpostaNomeProgramma(std::string_view argv0);
const std::string &NomeProgramma();

// The user code: a whole number, an optional sign and decimal digits, in
// the signed 32-bit range. Throws std::runtime_error quoting the value for
// anything else.
std::int32_t LeggiCodiceUtente(std::string_view valore);
std::int32_t LeggiCodiceUtente(const TListaParametri &parametri);

// The value of "dbtimeout" (1 to AttesaConnessioneMassima seconds), or the
// default when it is absent; throws std::runtime_error for any other value.
int AttesaConnessione(const TListaParametri &parametri);
