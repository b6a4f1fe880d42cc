#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

// The window's report of a failed command: an error dialog titled
// "Velaturo" with the failure's message. The window stays open.
void MostraErrore(QWidget *finestra, const QString &messaggio);

// The report of a failed start-up: the "Error" dialog with the start-up's
// first line and the failure's message below it.
void MostraErroreAvvio(const QString &messaggio);

// Runs a command of the window. A failure must not travel into Qt's event
// loop, so it is reported here and the command ends where it failed.
template<typename TComando>
void EseguiComando(QWidget *finestra, TComando &&comando)
{
    try {
        std::forward<TComando>(comando)();
    } catch (const std::exception &errore) {
        MostraErrore(finestra, QString::fromStdString(errore.what()));
    }
}
