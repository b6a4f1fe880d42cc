#pragma once

#include <QString>

class QWidget;

// The window's report of a failed command: an error dialog titled
// "Velaturo" with the failure's message. The window stays open.
void MostraErrore(QWidget *finestra, const QString &messaggio);

// The report of a failed start-up: the "Error" dialog with the whole text
// (its lines broken by CR LF).
void MostraErroreAvvio(const QString &testo);
