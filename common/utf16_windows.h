#pragma once

#include <string>
#include <string_view>

// Conversions between the system's UTF-16 text and the program's UTF-8
// (Windows only). A lone surrogate becomes U+FFFD.
std::string Utf16InUtf8(std::wstring_view testo);
std::wstring Utf8InUtf16(std::string_view testo);
