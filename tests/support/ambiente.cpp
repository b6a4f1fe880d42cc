/*
 * Prepares the process environment the tests run in, which child processes inherit, and reads and
 * writes the GSettings keyfile in it. The TAmbienteDesktop constructor creates a temporary folder
 * and records its path in a file-wide string; the static path functions, and through them both
 * keyfile functions, build on that string, so an object must be constructed before they are used.
 * Fixtures are found through the env files they leave, and a missing file means the fixture is not
 * running. TVariabileAmbiente covers single variables changed for the length of a scope.
 */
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

} // namespace

TAmbienteDesktop::TAmbienteDesktop()
{
    std::string modello = (fs::temp_directory_path() / "velaturo-gsettings-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
    if (mkdtemp(modello.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    FCartella = modello;
    // Must come before the NessunBus() call below, which builds its path from this string.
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
        // Without the fixture an inherited DISPLAY would lead the tests to the caller's own
        // screen.
        unsetenv("DISPLAY");
    }
}

TAmbienteDesktop::~TAmbienteDesktop()
{
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do.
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
    // Takes the first match in whichever group it stands: primary-color='#102030' gives #102030. A
    // missing file reads as empty text and so gives nothing.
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
        file << "[org/gnome/desktop/background]\nprimary-color='" << *colore << "'\npicture-options='none'\n";
}

TVariabileAmbiente::TVariabileAmbiente(const char *nome, const std::optional<std::string> &valore)
    : FNome(nome)
{
    // Copied now, since the setenv below may invalidate the pointer getenv returned.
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
