#pragma once

#include "ui_comune/disposizione_main.h"

#include <windows.h>

// The window's controls as Win32 makes them, from the layout of
// disposizione_main.h. Each control's dialog item number (by which
// GetDlgItem finds it) is its place in the layout past
// PrimoIdentificatore, above IDOK and IDCANCEL, which the dialog keys use.
inline constexpr int PrimoIdentificatore = 100;
constexpr int Identificatore(TControllo controllo)
{
    return PrimoIdentificatore + controllo;
}

// The window class of the main window, by which a starter can find it.
inline constexpr const wchar_t *ClasseFinestraMain = L"VelaturoFrmMain";

// The system's dots per inch, the scale of every position and of the font.
int DpiDiSistema();
int Scala(int pixel, int dpi);

// The window's font, Segoe UI 9 points, at the given scale.
HFONT CreaCarattereFinestra(int dpi);

// Creates every control as a child of `finestra`, in the keyboard order,
// with its position, size, caption and settings, and gives it `carattere`.
void CreaControlli(HWND finestra, HFONT carattere, int dpi);
