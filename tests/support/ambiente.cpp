#include "tests/support/ambiente.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string CartellaConfigurazioneCorrente;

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
    static const std::regex riga(R"(^\s*(?:export\s+)?([A-Za-z_][A-Za-z0-9_]*)=(.*)$)");
    std::map<std::string, std::string> valori;
    std::string testo;
    while (std::getline(file, testo)) {
        std::smatch parti;
        if (!std::regex_match(testo, parti, riga))
            continue;
        std::string valore = parti[2];
        if (valore.size() >= 2 && (valore.front() == '\'' || valore.front() == '"')
            && valore.back() == valore.front())
            valore = valore.substr(1, valore.size() - 2);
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
    static const TServerFirebird server = [] {
        const auto valori = LeggiFileAmbiente(PercorsoServizio("firebird/env"));
        return TServerFirebird{
            Richiedi(valori, "VELATURO_FB_SERVER"),      Richiedi(valori, "VELATURO_FB_ALIAS"),
            Richiedi(valori, "VELATURO_FB_EMPTY_ALIAS"), Richiedi(valori, "VELATURO_FB_LEGACY_ALIAS"),
            Richiedi(valori, "VELATURO_FB_USER"),        Richiedi(valori, "VELATURO_FB_PASSWORD"),
            Richiedi(valori, "VELATURO_FB_RO_USER"),     Richiedi(valori, "VELATURO_FB_RO_PASSWORD"),
            Richiedi(valori, "VELATURO_FB_SYSDBA_PASSWORD"),
        };
    }();
    return server;
}

TAmbienteDesktop::TAmbienteDesktop()
{
    std::string modello = (fs::temp_directory_path() / "velaturo-gsettings-XXXXXX").string();
    if (mkdtemp(modello.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    FCartella = modello;
    CartellaConfigurazioneCorrente = FCartella;
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CONFIG_HOME", FCartella.c_str(), 1);
    const auto bus = BusXfconf();
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.value_or(NessunBus()).c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    if (const std::string xvfb = PercorsoServizio("xvfb/env"); fs::exists(xvfb)) {
        const auto valori = LeggiFileAmbiente(xvfb);
        if (const auto display = valori.find("DISPLAY"); display != valori.end())
            setenv("DISPLAY", display->second.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

TAmbienteDesktop::~TAmbienteDesktop()
{
    std::error_code ignorato;
    fs::remove_all(FCartella, ignorato);
}

std::optional<std::string> BusXfconf(bool bloccato)
{
    const std::string file = PercorsoServizio(bloccato ? "xfconf_locked/env" : "xfconf/env");
    if (!fs::exists(file))
        return std::nullopt;
    const auto valori = LeggiFileAmbiente(file);
    const auto indirizzo = valori.find("DBUS_SESSION_BUS_ADDRESS");
    if (indirizzo == valori.end())
        return std::nullopt;
    return indirizzo->second;
}

std::string TAmbienteDesktop::NessunBus()
{
    return "unix:path=" + (fs::path(CartellaConfigurazioneCorrente) / "nessun-bus").string();
}

const std::string &TAmbienteDesktop::CartellaConfigurazione()
{
    return CartellaConfigurazioneCorrente;
}

std::string TAmbienteDesktop::FileKeyfile()
{
    return (fs::path(CartellaConfigurazioneCorrente) / "glib-2.0" / "settings" / "keyfile").string();
}

std::optional<std::string> ColoreNelKeyfile()
{
    std::ifstream file(TAmbienteDesktop::FileKeyfile());
    std::stringstream testo;
    testo << file.rdbuf();
    static const std::regex voce(R"(primary-color='([^']*)')");
    std::smatch parti;
    const std::string contenuto = testo.str();
    if (!std::regex_search(contenuto, parti, voce))
        return std::nullopt;
    return parti[1];
}

void ScriviKeyfile(const std::optional<std::string> &colore)
{
    const fs::path percorso = TAmbienteDesktop::FileKeyfile();
    fs::create_directories(percorso.parent_path());
    std::ofstream file(percorso, std::ios::trunc);
    if (colore)
        file << "[org/gnome/desktop/background]\nprimary-color='" << *colore << "'\n";
}

TVariabileAmbiente::TVariabileAmbiente(const char *nome, const std::optional<std::string> &valore)
    : FNome(nome)
{
    if (const char *precedente = std::getenv(nome))
        FPrecedente = precedente;
    if (valore)
        setenv(nome, valore->c_str(), 1);
    else
        unsetenv(nome);
}

TVariabileAmbiente::~TVariabileAmbiente()
{
    if (FPrecedente)
        setenv(FNome, FPrecedente->c_str(), 1);
    else
        unsetenv(FNome);
}
