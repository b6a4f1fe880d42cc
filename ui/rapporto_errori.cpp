#include "ui/rapporto_errori.h"

#include <QMessageBox>

void MostraErrore(QWidget *finestra, const QString &messaggio)
{
    QMessageBox::critical(finestra, QStringLiteral("Velaturo"), messaggio);
}
