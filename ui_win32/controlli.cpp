#include "ui_win32/controlli.h"

#include "ui_win32/riquadro_colore.h"

#include <iterator>
#include <cwchar>

namespace {

struct TDefinizione
{
    TControllo id;
    const wchar_t *classe;
    const wchar_t *testo;
    DWORD stile;
    DWORD stileEsteso;
    int x, y, larghezza, altezza;
};

constexpr DWORD Figlio = WS_CHILD | WS_VISIBLE;
constexpr DWORD Etichetta = Figlio | SS_LEFT | SS_NOPREFIX;
constexpr DWORD Casella = Figlio | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD Pulsante = Figlio | WS_TABSTOP | BS_PUSHBUTTON;

// In creation order, which is the keyboard (Tab) order of the controls that
// take the focus. The window cannot be resized, so btnChiudi, anchored to
// the right and bottom edges in the design, simply keeps its place.
constexpr TDefinizione Controlli[] = {
    {lblColoreFondoWindows, L"STATIC", L"Colore fondo Windows:", Etichetta, 0, 16, 20, 125, 15},
    {edtColoreFondoWindows, L"EDIT", L"", Casella | ES_READONLY, WS_EX_CLIENTEDGE, 170, 16, 90, 23},
    {shpColoreFondoWindows, ClasseRiquadroColore, L"", Figlio, 0, 270, 17, 30, 21},
    {lblColoreFondoCorvida, L"STATIC", L"Colore fondo Corvida:", Etichetta, 0, 16, 64, 117, 15},
    {edtColoreFondoCorvida, L"EDIT", L"", Casella, WS_EX_CLIENTEDGE, 170, 60, 90, 23},
    {shpColoreFondoCorvida, ClasseRiquadroColore, L"", Figlio, 0, 270, 61, 30, 21},
    {btnAssegnaNuovoColoreCorvida, L"BUTTON", L"Assegna nuovo colore", Pulsante, 0, 312, 59, 152, 25},
    {btnAssegnaFondoCorvidaAWindows, L"BUTTON", L"Assegna fondo Corvida a fondo Windows", Pulsante, 0,
     16, 104, 320, 27},
    {chkAssegnaAutomaticamente, L"BUTTON", L"Assegna automaticamente fondo Corvida a fondo Windows",
     Figlio | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 16, 148, 448, 17},
    {btnChiudi, L"BUTTON", L"Chiudi", Pulsante, 0, 360, 204, 104, 27},
};

// Room for "#" and six hex digits.
constexpr WPARAM LunghezzaColore = 7;

// The labels' widths fit their captions in Segoe UI. Where another font
// stands in and is wider, a label grows to its text rather than cut it off;
// it never shrinks below its designed size.
void AdattaEtichetta(HWND etichetta, HFONT carattere)
{
    wchar_t testo[128];
    const int lunghezza = GetWindowTextW(etichetta, testo, static_cast<int>(std::size(testo)));
    const HDC dc = GetDC(etichetta);
    const HGDIOBJ prima = SelectObject(dc, carattere);
    SIZE misura = {};
    GetTextExtentPoint32W(dc, testo, lunghezza, &misura);
    SelectObject(dc, prima);
    ReleaseDC(etichetta, dc);
    RECT area;
    GetClientRect(etichetta, &area);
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

int Scala(int pixel, int dpi)
{
    return MulDiv(pixel, dpi, USER_DEFAULT_SCREEN_DPI);
}

HFONT CreaCarattereFinestra(int dpi)
{
    LOGFONTW descrizione = {};
    descrizione.lfHeight = -MulDiv(9, dpi, 72); // -12 at 96 dots per inch
    descrizione.lfWeight = FW_NORMAL;
    descrizione.lfCharSet = DEFAULT_CHARSET;
    descrizione.lfQuality = DEFAULT_QUALITY;
    std::wcscpy(descrizione.lfFaceName, L"Segoe UI");
    return CreateFontIndirectW(&descrizione);
}

void CreaControlli(HWND finestra, HFONT carattere, int dpi)
{
    const auto istanza = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(finestra, GWLP_HINSTANCE));
    RegistraRiquadroColore(istanza);
    for (const TDefinizione &controllo : Controlli) {
        const HWND figlio = CreateWindowExW(
            controllo.stileEsteso, controllo.classe, controllo.testo, controllo.stile,
            Scala(controllo.x, dpi), Scala(controllo.y, dpi), Scala(controllo.larghezza, dpi),
            Scala(controllo.altezza, dpi), finestra,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(controllo.id)), istanza, nullptr);
        SendMessageW(figlio, WM_SETFONT, reinterpret_cast<WPARAM>(carattere), FALSE);
        if (controllo.stile == Etichetta)
            AdattaEtichetta(figlio, carattere);
    }
    SendDlgItemMessageW(finestra, edtColoreFondoWindows, EM_LIMITTEXT, LunghezzaColore, 0);
    SendDlgItemMessageW(finestra, edtColoreFondoCorvida, EM_LIMITTEXT, LunghezzaColore, 0);
}
