#pragma once

#include <windows.h>

// A swatch: a child window filled with one colour and outlined in the
// system's window-frame colour. White until a colour is set. CLR_NONE is
// "no colour": the button face crossed by a diagonal.
void RegistraRiquadroColore(HINSTANCE istanza);
inline constexpr const wchar_t *ClasseRiquadroColore = L"VelaturoRiquadroColore";

void ImpostaRiempimento(HWND riquadro, COLORREF colore);
COLORREF Riempimento(HWND riquadro);
