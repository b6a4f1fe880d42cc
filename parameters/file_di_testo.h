#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A line of a text file as read: its number (1 for the first), its text in
// UTF-8 without the line end, and what is wrong with it (empty when
// nothing).
struct TRigaDiTesto {
    std::size_t Numero = 0;
    std::string Testo;
    std::string Difetto;
};

// Text in the system's own 8-bit code page as UTF-8, where there is one to
// fall back on; nothing where text files are UTF-8 only.
using TCodificaLocale = std::function<std::optional<std::string>(std::string_view)>;

// The lines of a text file as editors write it: UTF-8 with or without a
// byte-order mark, or UTF-16 little or big endian with one. A file without
// a mark that is not UTF-8 is read through `locale` when it gives a text;
// otherwise each line that is not UTF-8 is flagged. Lines end in LF or
// CR LF; a Ctrl-Z (DOS's end of file) as the last byte is left out. A line
// holding a NUL or another control character (tab apart) is flagged.
std::vector<TRigaDiTesto> RigheDiTesto(std::string_view contenuto, const TCodificaLocale &locale);

// The same line by line, for a long file: each line's text is a view that
// holds only during the call of `riga`, and nothing is copied for a line
// with nothing wrong.
struct TVistaRiga {
    std::size_t Numero = 0;
    std::string_view Testo;
    std::string Difetto;
};
void PerOgniRigaDiTesto(std::string_view contenuto, const TCodificaLocale &locale,
                        const std::function<void(TVistaRiga &)> &riga);

// "Riga N del file dei parametri FILE non valida: DIFETTO".
std::string MessaggioRiga(const TRigaDiTesto &riga, const std::string &nomeFile,
                          const std::filesystem::path &file);
std::string MessaggioRiga(const TVistaRiga &riga, const std::string &nomeFile, const std::filesystem::path &file);

// A text file of the site or the user as the platform reads it. One file
// per platform implements it.
struct TFileDiTesto {
    std::string Contenuto;
    // Whether users other than its owner may read it (Windows: the site's
    // files, which every user reads).
    bool LeggibileDaAltri = false;
};

// Reads a text file, `nome` naming its kind in the messages ("file dei
// parametri"). Nothing when it does not exist. Throws naming the file when
// it is not a regular file (refused before it is opened: a FIFO or a device
// would hold the program in open() or read()), cannot be read, holds more
// than `massimo` bytes, or (Linux) may be written by others than its owner:
// owned by a user other than root and the one running the program, or
// writable by its group (unless the group is its owner's own, with no other
// members) or by everybody.
std::optional<TFileDiTesto> LeggiFileDiTesto(const std::filesystem::path &file, const std::string &nome,
                                             std::size_t massimo, bool delSito);

// For a file that holds the password and that others may read: what to do
// instead (Linux: "chmod 600"; Windows: where the password goes).
std::string RimedioPasswordLeggibile(const std::filesystem::path &file);
