/*
 * Converts between UTF-16 and UTF-8 by calling the system converter twice: first to measure the
 * result, then to fill a string of exactly that size.
 */
#include "common/utf16_windows.h"

#include <windows.h>

std::string Utf16InUtf8(std::wstring_view testo)
{
    // The converters refuse a length of zero, so empty text is answered here.
    if (testo.empty())
        return {};
    const int lunghezza = static_cast<int>(testo.size());
    const int necessari = WideCharToMultiByte(CP_UTF8, 0, testo.data(), lunghezza, nullptr, 0,
                                              nullptr, nullptr);
    std::string risultato(static_cast<std::size_t>(necessari), '\0');
    WideCharToMultiByte(CP_UTF8, 0, testo.data(), lunghezza, risultato.data(), necessari, nullptr,
                        nullptr);
    return risultato;
}

std::wstring Utf8InUtf16(std::string_view testo)
{
    if (testo.empty())
        return {};
    const int lunghezza = static_cast<int>(testo.size());
    // An explicit length means no terminating null is counted: the two bytes of "è" measure as one
    // unit.
    const int necessari = MultiByteToWideChar(CP_UTF8, 0, testo.data(), lunghezza, nullptr, 0);
    std::wstring risultato(static_cast<std::size_t>(necessari), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, testo.data(), lunghezza, risultato.data(), necessari);
    return risultato;
}
