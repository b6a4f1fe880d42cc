#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <utility>

// The window's report of a failed command: an error box titled "Velaturo"
// with the failure's message, owned by the window, which stays open.
void MostraErrore(HWND finestra, const std::string &messaggio);

// The report of a failed start-up: the "Error" box with the start-up's first
// line and the failure's message below it.
void MostraErroreAvvio(const std::string &messaggio);

// Runs a command of the window. A failure must not travel through the
// system's window procedure, so it is reported here and the command ends
// where it failed. Returns whether the command ran to its end.
template<typename TComando>
bool EseguiComando(HWND finestra, TComando &&comando)
{
    try {
        std::forward<TComando>(comando)();
        return true;
    } catch (const std::exception &errore) {
        MostraErrore(finestra, errore.what());
        return false;
    }
}
