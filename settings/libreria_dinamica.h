#pragma once

#include <string>

// Loading a shared library at run time: one file per platform.

// The Firebird client library's file name on this platform.
extern const char *const NomeLibreriaClient;

// Opens the library by file name, searched the platform's usual way; returns
// nullptr and the system's reason in `motivo` when it cannot be opened.
void *ApriLibreria(const std::string &nome, std::string &motivo);

// The address of an exported function, or nullptr.
void *SimboloLibreria(void *libreria, const char *simbolo);

// Keeps loaded, for the rest of the process, the system libraries that the
// client loads and unloads again at every opening of a connection (on
// Windows those of its encryption and random numbers), so that openings
// load none. A library that is missing is left to the client.
void TieniLibrerieDellApertura();
