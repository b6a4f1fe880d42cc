/*
 * Turns the environment file of the Firebird service into one description of the test server,
 * shared by the whole process. The first call of ServerFirebird finds firebird/env under the build
 * folder, reads it and demands each variable it needs; Parametri then writes the login as
 * parameter text. A missing folder, file or variable throws with its name in the message.
 */
#include "tests/support/server_firebird.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string Richiedi(const std::map<std::string, std::string> &valori, const std::string &nome)
{
    const auto voce = valori.find(nome);
    if (voce == valori.end())
        throw std::runtime_error("missing " + nome + " in the Firebird environment file");
    return voce->second;
}

} // namespace

std::string PercorsoServizio(const std::string &relativo)
{
    const char *cartella = std::getenv("VELATURO_BUILD_DIR");
    if (cartella == nullptr)
        throw std::runtime_error("VELATURO_BUILD_DIR is not set: run the tests through ctest");
    return (fs::path(cartella) / relativo).string();
}

std::map<std::string, std::string> LeggiFileAmbiente(const std::string &percorso)
{
    std::ifstream file(percorso);
    if (!file)
        throw std::runtime_error("cannot read " + percorso);
    // The value is everything after the first equals sign, so A=b=c gives b=c. Lines of another
    // form, such as comments and blank lines, are skipped.
    static const std::regex riga(R"(^\s*(?:export\s+)?([A-Za-z_][A-Za-z0-9_]*)=(.*)$)");
    std::map<std::string, std::string> valori;
    std::string testo;
    while (std::getline(file, testo)) {
        std::smatch parti;
        if (!std::regex_match(testo, parti, riga))
            continue;
        std::string valore = parti[2];
        // One matching pair of outer quotes is taken off; the size check keeps a lone quote from
        // counting as both ends.
        if (valore.size() >= 2 && (valore.front() == '\'' || valore.front() == '"')
            && valore.back() == valore.front())
            valore = valore.substr(1, valore.size() - 2);
        // A name that occurs twice keeps its last value.
        valori[parti[1]] = valore;
    }
    return valori;
}

std::string TServerFirebird::Parametri(const std::string &codiceUtente, const std::string &dbuser,
                                       const std::string &dbpassword) const
{
    return "Codice_utente " + codiceUtente + " DBServer " + server + " DBalias " + alias
        + " DBuser " + dbuser + " DBpassword " + dbpassword;
}

std::string TServerFirebird::Parametri(const std::string &codiceUtente) const
{
    return Parametri(codiceUtente, utente, password);
}

const TServerFirebird &ServerFirebird()
{
    // If the initialiser throws, the static stays unset and the next call tries again.
    static const TServerFirebird server = [] {
        const auto valori = LeggiFileAmbiente(PercorsoServizio("firebird/env"));
        // The values fill the fields by position, so this order must follow the declaration of
        // TServerFirebird.
        return TServerFirebird{
            Richiedi(valori, "VELATURO_FB_SERVER"),      Richiedi(valori, "VELATURO_FB_ALIAS"),
            Richiedi(valori, "VELATURO_FB_EMPTY_ALIAS"), Richiedi(valori, "VELATURO_FB_CHAR_SMALLINT_ALIAS"),
            Richiedi(valori, "VELATURO_FB_USER"),        Richiedi(valori, "VELATURO_FB_PASSWORD"),
            Richiedi(valori, "VELATURO_FB_RO_USER"),     Richiedi(valori, "VELATURO_FB_RO_PASSWORD"),
            Richiedi(valori, "VELATURO_FB_SYSDBA_PASSWORD"),
        };
    }();
    return server;
}
