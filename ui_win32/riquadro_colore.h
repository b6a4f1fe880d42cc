#pragma once

#include <windows.h>

// A swatch: a child window filled with one colour and outlined in the
// system's window-frame colour. White until a colour is set.
void RegistraRiquadroColore(HINSTANCE istanza);
inline constexpr const wchar_t *ClasseRiquadroColore = L"VelaturoRiquadroColore";

// The fill that is no colour (no RGB value has its top byte set): the
// button face crossed by a diagonal.
inline constexpr COLORREF NessunColore = 0xFFFFFFFFu;

void ImpostaRiempimento(HWND riquadro, COLORREF colore);
COLORREF Riempimento(HWND riquadro);
