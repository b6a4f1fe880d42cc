#include "parameters/parametri.h"
#include "parameters/testo_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::optional<TFileDiTesto> LeggiFileDiTesto(const std::filesystem::path &file, const std::string &nome,
                                             std::size_t massimo, bool delSito)
{
    // Refused before it is opened: a named pipe or a device would hold the
    // program in the open or the read.
    std::error_code errore;
    const auto stato = std::filesystem::status(file, errore);
    if (stato.type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    if (!errore && stato.type() != std::filesystem::file_type::regular)
        throw std::runtime_error("Il " + nome + " " + file.string() + " non è un file regolare (è "
                                 + DescriviTipoFile(stato.type()) + ")");
    errno = 0;
    std::ifstream ingresso(file, std::ios::binary);
    if (!ingresso)
        throw std::runtime_error("Impossibile leggere il " + nome + " " + file.string() + ": "
                                 + std::strerror(errno != 0 ? errno : EIO));
    TFileDiTesto letto;
    letto.Contenuto.resize(massimo + 1);
    ingresso.read(letto.Contenuto.data(), static_cast<std::streamsize>(letto.Contenuto.size()));
    if (ingresso.bad())
        throw std::runtime_error("Impossibile leggere il " + nome + " " + file.string());
    letto.Contenuto.resize(static_cast<std::size_t>(ingresso.gcount()));
    if (letto.Contenuto.size() > massimo)
        throw std::runtime_error("Il " + nome + " " + file.string() + " è troppo grande: più di "
                                 + std::to_string(massimo / 1024) + " KiB");
    // Every user reads the site's files (that is what they are for).
    letto.LeggibileDaAltri = delSito;
    return letto;
}

std::string RimedioPasswordLeggibile(const std::filesystem::path &)
{
    return "è il file del sito, che ogni utente legge; la password va in ISC_PASSWORD, o in "
           "%APPDATA%\\Velaturo\\parametri di ciascun utente";
}

// Windows keeps who may read a file in its access list, which this program
// does not check: a password file there could be open to everybody without
// anyone noticing, so it is refused. ISC_PASSWORD works on Windows too.
std::string LeggiFilePassword(const std::filesystem::path &file)
{
    throw std::runtime_error("Il file della password " + file.string()
                             + " non si può usare su Windows: usare ISC_PASSWORD");
}
