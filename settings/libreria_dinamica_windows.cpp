#include "settings/libreria_dinamica.h"

#include <windows.h>

const char *const NomeLibreriaClient = "fbclient.dll";

void *ApriLibreria(const std::string &nome, std::string &motivo)
{
    const int lunghezza = MultiByteToWideChar(CP_UTF8, 0, nome.c_str(), -1, nullptr, 0);
    std::wstring largo(lunghezza > 0 ? static_cast<size_t>(lunghezza) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, nome.c_str(), -1, largo.data(), lunghezza);
    HMODULE libreria = LoadLibraryW(largo.c_str());
    if (libreria == nullptr)
        motivo = "errore di sistema " + std::to_string(GetLastError());
    return libreria;
}

void *SimboloLibreria(void *libreria, const char *simbolo)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(libreria), simbolo));
}
