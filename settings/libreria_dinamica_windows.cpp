#include "settings/libreria_dinamica.h"

#include "common/errore_sistema.h"

#include <windows.h>

const char *const NomeLibreriaClient = "fbclient.dll";

void *ApriLibreria(const std::string &nome, std::string &motivo)
{
    const int lunghezza = MultiByteToWideChar(CP_UTF8, 0, nome.c_str(), -1, nullptr, 0);
    std::wstring largo(lunghezza > 0 ? static_cast<size_t>(lunghezza) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, nome.c_str(), -1, largo.data(), lunghezza);
    // Only the program's own folder, the system's folders and those the
    // program added: never the current folder nor PATH, where anybody who
    // can write a file could put a library of the same name.
    HMODULE libreria = LoadLibraryExW(largo.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (libreria == nullptr)
        motivo = MotivoErroreSistema(GetLastError());
    return libreria;
}

void *SimboloLibreria(void *libreria, const char *simbolo)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(libreria), simbolo));
}

void TieniLibrerieDellApertura()
{
    // Never freed: the point is that the client's own loads and unloads
    // only count references.
    for (const wchar_t *nome : {L"bcrypt.dll", L"crypt32.dll", L"rsaenh.dll"})
        LoadLibraryExW(nome, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
