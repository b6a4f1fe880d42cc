#include "parameters/parametri.h"
#include "parameters/processo.h"

#include "common/testo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

std::optional<std::string> Variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    if (valore == nullptr || *valore == '\0')
        return std::nullopt;
    return std::string(valore);
}

// A text file of the site or the user opened for reading; nothing when it
// does not exist. Anything but a regular file is refused before it is
// opened: a FIFO or a device would hold the program in open() or read().
std::optional<std::ifstream> ApriFileDiTesto(const std::filesystem::path &percorso, const std::string &nome)
{
    std::error_code errore;
    const auto stato = std::filesystem::status(percorso, errore);
    if (stato.type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    if (!errore && stato.type() != std::filesystem::file_type::regular)
        throw std::runtime_error("Il " + nome + " " + percorso.string() + " non è un file regolare (è "
                                 + DescriviTipoFile(stato.type()) + ")");
    errno = 0;
    std::ifstream ingresso(percorso);
    if (!ingresso)
        throw std::runtime_error("Impossibile leggere il " + nome + " " + percorso.string() + ": "
                                 + std::strerror(errno != 0 ? errno : EIO));
    return ingresso;
}

// The lines of a text file without their line ends and comments, blank
// ones left out.
template <typename TAzione>
void PerOgniRiga(std::ifstream &ingresso, TAzione azione)
{
    std::size_t numero = 0;
    for (std::string riga; std::getline(ingresso, riga);) {
        ++numero;
        const std::string testo = TogliSpazi(SenzaCommento(riga));
        if (!testo.empty())
            azione(testo, numero);
    }
}

} // namespace

TFontiParametri FontiDelProcesso()
{
    TFontiParametri fonti;
    fonti.IscUser = Variabile("ISC_USER");
    fonti.IscPassword = PasswordDellAmbiente();
    fonti.Casa = CasaDelProcesso();
    fonti.FileParametri = FileParametriDelProcesso();
    fonti.FileUtenti = FileUtentiDelProcesso();
    fonti.Login = LoginDelProcesso;
    return fonti;
}

std::string_view SenzaCommento(std::string_view riga)
{
    for (std::size_t i = 0; i < riga.size(); ++i) {
        if (riga[i] == '#' && (i == 0 || riga[i - 1] == ' ' || riga[i - 1] == '\t'))
            return riga.substr(0, i);
    }
    return riga;
}

std::optional<std::string> LeggiFileParametri(const std::vector<std::filesystem::path> &file)
{
    std::string testo;
    for (const std::filesystem::path &percorso : file) {
        auto ingresso = ApriFileDiTesto(percorso, "file dei parametri");
        if (!ingresso)
            continue;
        PerOgniRiga(*ingresso, [&](const std::string &riga, std::size_t) {
            if (!testo.empty())
                testo += ' ';
            testo += riga;
        });
    }
    if (testo.empty())
        return std::nullopt;
    return testo;
}

std::optional<std::int32_t> CodiceDalFileUtenti(const std::filesystem::path &file,
                                                const std::function<std::optional<std::string>()> &login)
{
    auto ingresso = ApriFileDiTesto(file, "file dei codici utente");
    if (!ingresso)
        return std::nullopt;
    const std::string percorso = file.string();
    const std::optional<std::string> nome = login();
    if (!nome)
        throw std::runtime_error("Impossibile conoscere il login dell'utente per cercarne il codice nel file "
                                 + percorso);

    std::optional<std::string> codice;
    PerOgniRiga(*ingresso, [&](const std::string &riga, std::size_t numero) {
        // The code is the last word; the login all before it, so that a
        // Windows user name with spaces fits.
        const std::size_t spazio = riga.find_last_of(" \t");
        if (spazio == std::string::npos)
            throw std::runtime_error("Riga " + std::to_string(numero) + " del file dei codici utente " + percorso
                                     + " non valida: \"" + riga + "\" (attesi il login e il codice)");
        const std::string utente = TogliSpazi(riga.substr(0, spazio));
        if (StessoLogin(utente, *nome))
            codice = riga.substr(spazio + 1);
    });
    if (!codice)
        throw std::runtime_error("Il login " + *nome + " non è nel file dei codici utente " + percorso
                                 + ": aggiungere una riga \"" + *nome + " CODICE\"");
    try {
        return LeggiCodiceUtente(*codice);
    } catch (const std::runtime_error &errore) {
        throw std::runtime_error(std::string(errore.what()) + ", per il login " + *nome + " nel file " + percorso);
    }
}

std::string DescriviTipoFile(std::filesystem::file_type tipo)
{
    using std::filesystem::file_type;
    switch (tipo) {
    case file_type::directory:
        return "una cartella";
    case file_type::fifo:
        return "una FIFO";
    case file_type::character:
    case file_type::block:
        return "un dispositivo";
    case file_type::socket:
        return "un socket";
    default:
        return "un file speciale";
    }
}
