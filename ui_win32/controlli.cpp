#include "ui_win32/controlli.h"

#include "common/utf16_windows.h"
#include "ui_win32/riquadro_colore.h"

#include <cwchar>
#include <iterator>

namespace {

constexpr DWORD Figlio = WS_CHILD | WS_VISIBLE;

// The window class, style and extended style of each kind of control.
struct TClasse
{
    const wchar_t *nome;
    DWORD stile;
    DWORD stileEsteso;
};

// Only the kinds that take the keyboard focus get WS_TABSTOP; labels and swatches are skipped by
// Tab.
TClasse ClasseDi(const TDescrizioneControllo &controllo)
{
    switch (controllo.tipo) {
    case TTipoControllo::Etichetta:
        return {L"STATIC", Figlio | SS_LEFT | SS_NOPREFIX, 0};
    case TTipoControllo::Casella:
        return {L"EDIT", Figlio | WS_TABSTOP | ES_AUTOHSCROLL | (controllo.solaLettura ? ES_READONLY : 0),
                WS_EX_CLIENTEDGE};
    case TTipoControllo::Riquadro:
        return {ClasseRiquadroColore, Figlio, 0};
    case TTipoControllo::Pulsante:
        return {L"BUTTON", Figlio | WS_TABSTOP | BS_PUSHBUTTON, 0};
    // The automatic style flips the check mark before the click is notified, so a handler reads
    // the new state.
    case TTipoControllo::CasellaDiSpunta:
        return {L"BUTTON", Figlio | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    }
    return {L"STATIC", Figlio, 0};
}

// The label's width as the layout asks: at least its caption's in the
// window's font, never less than designed.
void AdattaEtichetta(HWND etichetta, HFONT carattere)
{
    wchar_t testo[128];
    const int lunghezza = GetWindowTextW(etichetta, testo, static_cast<int>(std::size(testo)));
    // A fresh DC holds the system font, so the window's font is selected for measuring and the old
    // one put back before release.
    const HDC dc = GetDC(etichetta);
    const HGDIOBJ prima = SelectObject(dc, carattere);
    SIZE misura = {};
    GetTextExtentPoint32W(dc, testo, lunghezza, &misura);
    SelectObject(dc, prima);
    ReleaseDC(etichetta, dc);
    RECT area;
    GetClientRect(etichetta, &area);
    // Both widths are already in scaled pixels: a caption of 130 in a label of 120 widens it to
    // 130, while one of 90 leaves it alone.
    if (misura.cx > area.right)
        SetWindowPos(etichetta, nullptr, 0, 0, misura.cx, area.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

int DpiDiSistema()
{
    const HDC schermo = GetDC(nullptr);
    const int dpi = GetDeviceCaps(schermo, LOGPIXELSY);
    ReleaseDC(nullptr, schermo);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// MulDiv rounds to the nearest pixel: 480 at 144 dpi gives 480 * 144 / 96 = 720.
int Scala(int pixel, int dpi)
{
    return MulDiv(pixel, dpi, USER_DEFAULT_SCREEN_DPI);
}

// The caller owns the font and must keep it until the controls that use it are gone.
HFONT CreaCarattereFinestra(int dpi)
{
    LOGFONTW descrizione = {};
    // A negative height asks for the character height without internal leading; 144 dpi gives -18.
    descrizione.lfHeight = -MulDiv(9, dpi, 72); // -12 at 96 dots per inch
    descrizione.lfWeight = FW_NORMAL;
    descrizione.lfCharSet = DEFAULT_CHARSET;
    descrizione.lfQuality = DEFAULT_QUALITY;
    std::wcscpy(descrizione.lfFaceName, L"Segoe UI");
    return CreateFontIndirectW(&descrizione);
}

// In the layout's order, which is the keyboard (Tab) order of the controls
// that take the focus.
void CreaControlli(HWND finestra, HFONT carattere, int dpi)
{
    const auto istanza = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(finestra, GWLP_HINSTANCE));
    // Must come before the loop, since creating a swatch needs its class registered.
    RegistraRiquadroColore(istanza);
    for (const TDescrizioneControllo &controllo : ControlliMain) {
        const TClasse classe = ClasseDi(controllo);
        const HWND figlio = CreateWindowExW(
            classe.stileEsteso, classe.nome, Utf8InUtf16(controllo.testo).c_str(), classe.stile,
            Scala(controllo.x, dpi), Scala(controllo.y, dpi), Scala(controllo.larghezza, dpi),
            Scala(controllo.altezza, dpi), finestra,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(Identificatore(controllo.id))), istanza, nullptr);
        // WM_SETFONT hands over no ownership. FALSE asks for no immediate redraw.
        SendMessageW(figlio, WM_SETFONT, reinterpret_cast<WPARAM>(carattere), FALSE);
        // A length of zero sends nothing and leaves the control's own default limit.
        if (controllo.lunghezzaMassima > 0)
            SendMessageW(figlio, EM_LIMITTEXT, static_cast<WPARAM>(controllo.lunghezzaMassima), 0);
        if (controllo.tipo == TTipoControllo::Etichetta)
            AdattaEtichetta(figlio, carattere);
    }
}
