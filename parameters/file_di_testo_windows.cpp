#include "parameters/parametri.h"
#include "parameters/file_di_testo.h"

#include "common/errore_sistema.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace {

struct TChiudiFile
{
    void operator()(HANDLE file) const
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
};
using THandleFile = std::unique_ptr<std::remove_pointer_t<HANDLE>, TChiudiFile>;

[[noreturn]] void FallisciLettura(const std::string &nome, const std::filesystem::path &file, DWORD errore)
{
    throw std::runtime_error("Impossibile leggere il " + nome + " " + file.string() + ": " + MotivoErroreSistema(errore));
}

} // namespace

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
    const THandleFile ingresso(CreateFileW(file.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (ingresso.get() == INVALID_HANDLE_VALUE)
        FallisciLettura(nome, file, GetLastError());
    TFileDiTesto letto;
    letto.Contenuto.resize(massimo + 1);
    std::size_t totale = 0;
    while (totale < letto.Contenuto.size()) {
        DWORD letti = 0;
        if (!ReadFile(ingresso.get(), letto.Contenuto.data() + totale,
                      static_cast<DWORD>(letto.Contenuto.size() - totale), &letti, nullptr))
            FallisciLettura(nome, file, GetLastError());
        if (letti == 0)
            break;
        totale += letti;
    }
    letto.Contenuto.resize(totale);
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
