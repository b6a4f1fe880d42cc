#pragma once

// The window's controls: their identifiers (the dialog item numbers by which
// GetDlgItem finds them) and where they sit. Identifiers start above IDOK
// and IDCANCEL, which the dialog keys use.
enum TControllo : int {
    lblColoreFondoWindows = 100,
    edtColoreFondoWindows,
    shpColoreFondoWindows,
    lblColoreFondoCorvida,
    edtColoreFondoCorvida,
    shpColoreFondoCorvida,
    btnAssegnaNuovoColoreCorvida,
    btnAssegnaFondoCorvidaAWindows,
    chkAssegnaAutomaticamente,
    btnChiudi,
};

// The client area at 96 dots per inch; everything scales with the system's
// setting.
inline constexpr int LarghezzaClient = 480;
inline constexpr int AltezzaClient = 246;

// The window class of the main window, by which a starter can find it.
inline constexpr const wchar_t *ClasseFinestraMain = L"VelaturoFrmMain";

#include <windows.h>

// The system's dots per inch, the scale of every position and of the font.
int DpiDiSistema();
int Scala(int pixel, int dpi);

// The window's font, Segoe UI 9 points, at the given scale.
HFONT CreaCarattereFinestra(int dpi);

// Creates every control as a child of `finestra`, in the keyboard order,
// with its position, size, caption and settings, and gives it `carattere`.
void CreaControlli(HWND finestra, HFONT carattere, int dpi);
