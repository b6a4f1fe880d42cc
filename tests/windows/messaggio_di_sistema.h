#pragma once

#include <windows.h>

#include <cstring>
#include <iterator>
#include <string>

// The system's own words for an error code, in UTF-8 and without the line
// end, as the tests expect to find them inside a message.
inline std::string MessaggioDiSistema(DWORD codice)
{
    wchar_t testo[512] = {};
    const DWORD lunghezza = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, codice, 0, testo,
        static_cast<DWORD>(std::size(testo)), nullptr);
    std::string utf8(4 * lunghezza + 1, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, testo, static_cast<int>(lunghezza), utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, nullptr));
    while (!utf8.empty() && std::strchr(" \r\n", utf8.back()))
        utf8.pop_back();
    return utf8;
}
