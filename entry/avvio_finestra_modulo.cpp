#include "entry/finestra.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <iostream>
#include <string>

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

} // namespace

int AvviaFinestra(int argc, char **argv, const char *parametri)
{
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
    return esegui(argc, argv, parametri);
}
