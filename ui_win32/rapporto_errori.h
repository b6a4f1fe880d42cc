#pragma once

#include <windows.h>

#include <string>

// The window's report of a failed command: an error box titled "Velaturo"
// with the failure's message, owned by the window, which stays open.
void MostraErrore(HWND finestra, const std::string &messaggio);

// The report of a failed start-up: the "Error" box with the whole text.
void MostraErroreAvvio(const std::string &testo);
