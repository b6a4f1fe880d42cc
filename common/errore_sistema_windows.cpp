/*
 * Sorts Win32 error codes into the kinds that messages tell apart, and fetches the system's own
 * sentence for a code as trimmed UTF-8.
 */
#include "common/errore_sistema.h"

#include "common/testo.h"
#include "common/utf16_windows.h"

#include <windows.h>

#include <memory>

namespace {

// ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW's headers lack.
constexpr DWORD ErroreCartella = 336;

} // namespace

TTipoErroreSistema TipoErroreSistema(unsigned long codice)
{
    switch (codice) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_MOD_NOT_FOUND:
        return TTipoErroreSistema::NonEsiste;
    case ErroreCartella:
        return TTipoErroreSistema::Cartella;
    case ERROR_ACCESS_DENIED:
        return TTipoErroreSistema::PermessoNegato;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return TTipoErroreSistema::DiscoPieno;
    case ERROR_WRITE_PROTECT:
        return TTipoErroreSistema::SolaLettura;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
        return TTipoErroreSistema::ErroreDisco;
    default:
        return TTipoErroreSistema::Altro;
    }
}

namespace {

// FormatMessageW allocates its buffer with LocalAlloc, so LocalFree has to release it, not delete.
struct TLiberaLocale
{
    void operator()(wchar_t *testo) const { LocalFree(testo); }
};

} // namespace

// In the user's language, as the system words it.
std::string TestoErroreSistema(unsigned long codice)
{
    wchar_t *testo = nullptr;
    // With ALLOCATE_BUFFER the function stores an address through this argument, hence the cast.
    // IGNORE_INSERTS leaves marks such as %1 in the text, as no values are passed for them.
    const DWORD lunghezza = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(codice), 0, reinterpret_cast<wchar_t *>(&testo), 0, nullptr);
    // Takes ownership before the length is tested, so both returns free the buffer.
    const std::unique_ptr<wchar_t, TLiberaLocale> liberaTesto(testo);
    if (lunghezza == 0)
        return "";
    return TogliSpazi(Utf16InUtf8(std::wstring_view(testo, lunghezza)));
}
