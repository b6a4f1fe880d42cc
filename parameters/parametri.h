#pragma once

#include "parameters/file_parametri.h"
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
    // The files and the login are asked for only when they are needed: a
    // complete parameter text looks for no file (on Windows each folder
    // costs a lookup in the registry at every logon).
    std::function<std::vector<TFileParametri>()> FileParametri;
    std::function<std::optional<std::filesystem::path>()> FileUtenti;
    // The login name to look up in FileUtenti.
    std::function<std::optional<std::string>()> Login;
};

// This process's sources (parameters/processo.h): ISC_USER and ISC_PASSWORD when
// set and not empty, the platform's parameter files and file of user codes,
// and the login of the user the process runs as.
TFontiParametri FontiDelProcesso();

// Where a value of the parameters came from.
struct TOrigine {
    enum class TFonte {
        RigaDiComando, // the parameter text (the first argument)
        FileParametri, // a parameter file: File, Riga
        FileUtenti,    // the user code, from the file of user codes: File, Riga
        FilePassword,  // the password, from the file "dbpasswordfile" names: File
        Ambiente,      // ISC_USER or ISC_PASSWORD: Variabile
    };
    TFonte Fonte = TFonte::RigaDiComando;
    std::filesystem::path File;
    std::size_t Riga = 0; // 1 for the first line; 0 where there are no lines
    std::string Variabile;

    // In Italian, for the messages: "riga di comando",
    // "/etc/velaturo/parametri, riga 3", "variabile d'ambiente ISC_USER", ...
    std::string Descrizione() const;
    bool operator==(const TOrigine &) const = default;
};

// One parameter as a source gave it, with its origin (the name's place).
struct TVoceParametro {
    std::string Nome; // lower case
    std::string Valore; // trimmed; empty removes the name
    TOrigine Origine;
};

// The parameters read and checked, once: the list of names and values as
// the text gave them (completed from the other sources), where each value
// came from, and the typed values that the start-up and the settings store
// take.
struct TParametri {
    TListaParametri Lista;
    // For each name in Lista (lower case), where its value came from;
    // "dbpassword" taken from a password file or ISC_PASSWORD says so.
    std::vector<std::pair<std::string, TOrigine>> Origini;
    // Lines of the file of user codes that could not be read (other users'
    // lines), one message each: they do not stop the run and are told as
    // notices.
    std::vector<std::string> RigheScartate;
    std::int32_t CodiceUtente = 0;
    TParametriConnessione Connessione;
    // "mantieni_immagine": an assignment leaves a picture the desktop draws.
    bool MantieniImmagine = false;

    // Where the value of a name came from; null when the name has no value
    // (dbtimeout absent: the default).
    const TOrigine *Origine(std::string_view nome) const;
};

// Splits the parameter text into name/value pairs: words are separated by
// single spaces and tabs; a word that spells one of the parameter names (in
// any case) starts a parameter, the words after it up to the next name are
// its value. An empty value removes the name; the last occurrence of a name
// wins.
TListaParametri DividiParametri(std::string_view testo);

// The same, each occurrence of a name in the order written, with the origin
// given (Riga left as given).
std::vector<TVoceParametro> VociParametri(std::string_view testo, const TOrigine &origine);

// Where the text spells a password: for each "dbpassword" in it, the bytes
// [first, second) from its first to its last value word that is not blank
// once trimmed, quotes included.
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

// The most a parameter file and the file of user codes may hold, in bytes.
inline constexpr std::size_t DimensioneMassimaFileParametri = 64 * 1024;
inline constexpr std::size_t DimensioneMassimaFileUtenti = 8 * 1024 * 1024;

// The parameters of the parameter files, each file read on its own (a value
// never continues into the next file), in order; files that do not exist
// are skipped. No value when that leaves no text. Within a file lines are
// joined by spaces. Throws naming the file, and the line where there is
// one, for a file that is too big, is not text (see RigheDiTesto), may be
// written by others than its owner, or holds "dbpassword" and is readable
// by others (on Windows: is the site's).
std::optional<std::vector<TVoceParametro>> LeggiFileParametri(const std::vector<TFileParametri> &file);

// One parameter file's parameters from its contents (the bytes as read).
// Throws naming the file and line for a line that is not text. Nothing
// when the file holds no text (comments and blank lines only).
std::optional<std::vector<TVoceParametro>> AnalizzaFileParametri(std::string_view contenuto,
                                                                 const std::filesystem::path &file);

// A line of a parameter file or of the file of user codes without its
// comment: from a "#" at the start of a word (at the start of the line or
// after a space or tab) outside double quotes, to the end. A "#" inside a
// word ("pass#1") or a quoted value ("\"ab #cd\"") is text.
std::string_view SenzaCommento(std::string_view riga);

// The user code that the file of user codes gives a login, and the line it
// is on.
struct TCodiceDalFile {
    std::int32_t Codice = 0;
    std::size_t Riga = 0;
    // Lines that could not be read, other than the login's own: "Riga N del
    // file dei codici utente FILE non valida: ...".
    std::vector<std::string> RigheScartate;
};

// The user code that the file of user codes gives the login: lines
// "login code", with "#" comments and blank lines. Nothing when the file
// does not exist. Throws, naming the file, when it cannot be read or used
// (as a parameter file), when the login cannot be told, has no line (the
// lines that could not be read are named too), is on two lines (on Windows
// also when spelled in another case: both lines named), or its code is not
// valid. A line that cannot be read does not stop a login whose own line is
// sound: it is given back in RigheScartate.
std::optional<TCodiceDalFile> CodiceDalFileUtenti(const std::filesystem::path &file,
                                                  const std::function<std::optional<std::string>()> &login);

// The same from the file's contents (the bytes as read).
TCodiceDalFile CodiceDalTestoUtenti(std::string_view contenuto, const std::filesystem::path &file,
                                    const std::string &login);

// The password kept in a file: its first line without the line end. Throws
// when the file is not a regular file (checked before anything could wait
// on it), cannot be read, is empty, holds more than 64 KiB, or group or
// others may read it.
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
// The same, with nothing for a value that is not a user code.
std::optional<std::int32_t> CodiceUtenteDalTesto(std::string_view valore);
std::int32_t LeggiCodiceUtente(const TListaParametri &parametri);

// The value of "dbtimeout" (1 to AttesaConnessioneMassima seconds), or the
// default when it is absent; throws std::runtime_error for any other value.
int AttesaConnessione(const TListaParametri &parametri);

// The value of "mantieni_immagine": "1" true, "0" or absent false; throws
// std::runtime_error for any other value.
bool MantieniImmagine(const TListaParametri &parametri);
