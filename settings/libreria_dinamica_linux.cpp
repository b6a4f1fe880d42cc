/*
 * Finds the Firebird client through the dynamic linker: a failed open gives back the linker's own
 * message, and no handle is ever closed.
 */
#include "settings/libreria_dinamica.h"

#include <dlfcn.h>

const char *const NomeLibreriaClient = "libfbclient.so.2";

void *ApriLibreria(const std::string &nome, std::string &motivo)
{
    void *libreria = dlopen(nome.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (libreria == nullptr) {
        const char *errore = dlerror();
        motivo = errore != nullptr ? errore : "";
    }
    return libreria;
}

void *SimboloLibreria(void *libreria, const char *simbolo)
{
    return dlsym(libreria, simbolo);
}

// The client loads nothing more when it opens a connection.
void TieniLibrerieDellApertura() {}
