#pragma once

#include <string>

// Why a call to the system failed, for a message a person reads. The code
// is errno on Linux and a Win32 error code (GetLastError, the result of a
// registry call) on Windows.

// The failures users meet, told apart on every platform.
enum class TTipoErroreSistema {
    NonEsiste,      // no such file or folder
    Cartella,       // a folder where a file was meant
    PermessoNegato, // the user lacks the permission
    DiscoPieno,     // no space left, or the user's quota is used up
    SolaLettura,    // a read-only file system or medium
    ErroreDisco,    // the disk failed to read or write
    Altro,
};

// The platform's codes by kind (one file per platform).
TTipoErroreSistema TipoErroreSistema(unsigned long codice);

// The system's own words for the code, without a trailing line break; empty
// when the system has none.
std::string TestoErroreSistema(unsigned long codice);

// The reason as a message gives it: the Italian sentence of the failures
// users meet, then the system's own words in brackets, "il disco è pieno
// (No space left on device)"; any other code as "errore di sistema N" with
// the system's words in brackets.
std::string MotivoErroreSistema(unsigned long codice);
