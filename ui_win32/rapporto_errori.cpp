#include "ui_win32/rapporto_errori.h"

#include "common/utf16_windows.h"

namespace {

// The message box wraps a line that is too long for it and grows up to most
// of the screen, so a long database message stays readable. Lines broken by
// LF alone are broken as CR LF are.
void MostraBoxErrore(HWND proprietario, const std::string &titolo, const std::string &testo)
{
    MessageBoxW(proprietario, Utf8InUtf16(testo).c_str(), Utf8InUtf16(titolo).c_str(),
                MB_OK | MB_ICONERROR | (proprietario ? 0 : MB_SETFOREGROUND));
}

} // namespace

void MostraErrore(HWND finestra, const std::string &messaggio)
{
    MostraBoxErrore(finestra, "Velaturo", messaggio);
}

void MostraErroreAvvio(const std::string &testo)
{
    MostraBoxErrore(nullptr, "Error", testo);
}
