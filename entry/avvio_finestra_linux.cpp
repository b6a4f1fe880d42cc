#include "entry/finestra.h"

#include "app/messaggi_avvio.h"
#include "parameters/parametri.h"
#include "parameters/processo.h"
#include "reports/rapporto.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

// The window and its toolkit live in a module of their own, loaded here only
// when a window is wanted: the silent mode, run at every logon, does not load
// or initialise any of the window toolkit's libraries.

namespace {

constexpr const char *NomeModulo = "velaturo-finestra.so";

// Next to the program (the build folder), else where it is installed,
// relative to the program's folder (VELATURO_MODULI_DAL_PROGRAMMA).
std::string PercorsoModulo()
{
    char programma[PATH_MAX];
    const ssize_t lunghezza = readlink("/proc/self/exe", programma, sizeof programma - 1);
    std::string cartella = "./";
    if (lunghezza > 0) {
        cartella.assign(programma, static_cast<std::size_t>(lunghezza));
        cartella.erase(cartella.find_last_of('/') + 1);
    }
    const std::string accanto = cartella + NomeModulo;
    if (access(accanto.c_str(), R_OK) == 0)
        return accanto;
    return cartella + VELATURO_MODULI_DAL_PROGRAMMA + "/" + NomeModulo;
}

std::string Variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    return valore ? valore : "";
}

// Why the window could not be shown, found before the toolkit starts: the
// toolkit ends the process (abort, in English) when its display is missing.
// A platform other than X chosen for the toolkit (QT_QPA_PLATFORM, or a
// Wayland session) is left to the toolkit.
std::optional<std::string> MotivoSenzaSchermo()
{
    const std::string piattaforma = Variabile("QT_QPA_PLATFORM");
    const std::string_view nome = std::string_view(piattaforma).substr(0, piattaforma.find(':'));
    if (!nome.empty() && nome != "xcb")
        return std::nullopt;
    if (nome.empty() && !Variabile("WAYLAND_DISPLAY").empty())
        return std::nullopt;
    const std::string display = Variabile("DISPLAY");
    if (display.empty())
        return "nessuno schermo per la finestra (DISPLAY non è impostata)";
    Display *schermo = XOpenDisplay(nullptr);
    if (schermo == nullptr)
        return "lo schermo " + display + " non è raggiungibile";
    XCloseDisplay(schermo);
    return std::nullopt;
}

} // namespace

int AvviaFinestra(int argc, char **argv, const char *parametri)
{
    if (const auto motivo = MotivoSenzaSchermo()) {
        SegnalaFallimento(std::string(TestoAvvioFallito) + *motivo
                          + ". Per sincronizzare senza finestra: " + NomeProgramma() + " --sync");
        return 1;
    }
    const std::string percorso = PercorsoModulo();
    // Kept for the process's life: the window's code runs until exit.
    void *modulo = dlopen(percorso.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto esegui = modulo ? reinterpret_cast<decltype(&EseguiFinestra)>(dlsym(modulo, "EseguiFinestra"))
                               : nullptr;
    if (esegui == nullptr) {
        std::cerr << "Impossibile caricare la finestra di Velaturo (" << percorso << "): " << dlerror()
                  << std::endl;
        return 1;
    }
    // The module has its own copy of the layers below the window: it gets
    // the password that this copy took from the environment.
    const auto &password = PasswordDellAmbiente();
    return esegui(argc, argv, parametri, password ? password->c_str() : nullptr);
}
