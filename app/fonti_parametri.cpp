/*
 * Collects the places parameters can come from, and reads the parameter files into one text.
 * FontiDelProcesso takes the environment values and lists the site's file before the user's.
 * LeggiFileParametri keeps that order when it joins their lines, so the result looks like
 * parameter text given on one line.
 */
#include "app/parametri.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

std::optional<std::string> Variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    // A variable set to nothing counts as unset, so an empty XDG_CONFIG_HOME falls back to HOME.
    if (valore == nullptr || *valore == '\0')
        return std::nullopt;
    return std::string(valore);
}

std::optional<std::filesystem::path> FileParametriUtente()
{
    if (const auto configurazione = Variabile("XDG_CONFIG_HOME"))
        return std::filesystem::path(*configurazione) / "velaturo" / "parametri";
    if (const auto casa = Variabile("HOME"))
        return std::filesystem::path(*casa) / ".config" / "velaturo" / "parametri";
    return std::nullopt;
}

bool RigaDaLeggere(const std::string &riga)
{
    // Only a "#" that is the first visible character makes a comment; later in a line it belongs
    // to the text.
    const auto inizio = riga.find_first_not_of(" \t\r");
    return inizio != std::string::npos && riga[inizio] != '#';
}

} // namespace

TFontiParametri FontiDelProcesso()
{
    TFontiParametri fonti;
    fonti.IscUser = Variabile("ISC_USER");
    fonti.IscPassword = Variabile("ISC_PASSWORD");
    fonti.Casa = Variabile("HOME");
    fonti.FileParametri.emplace_back(VELATURO_FILE_PARAMETRI_SITO);
    if (auto utente = FileParametriUtente())
        fonti.FileParametri.push_back(std::move(*utente));
    return fonti;
}

std::optional<std::string> LeggiFileParametri(const std::vector<std::filesystem::path> &file)
{
    std::string testo;
    for (const std::filesystem::path &percorso : file) {
        // Reset so that an ENOENT left by an earlier call cannot pass for a missing file. Only a
        // missing file is skipped; other failures to open throw.
        errno = 0;
        std::ifstream ingresso(percorso);
        if (!ingresso) {
            if (errno == ENOENT)
                continue;
            throw std::runtime_error("Impossibile leggere il file dei parametri " + percorso.string() + ": "
                                     + std::strerror(errno));
        }
        for (std::string riga; std::getline(ingresso, riga);) {
            if (!riga.empty() && riga.back() == '\r')
                riga.pop_back();
            if (!RigaDaLeggere(riga))
                continue;
            // The lines "DBServer db1", "# nota" and "DBuser ospite" become "DBServer db1 DBuser
            // ospite".
            if (!testo.empty())
                testo += ' ';
            testo += riga;
        }
    }
    if (testo.empty())
        return std::nullopt;
    return testo;
}
