#include "ui/rapporto_errori.h"

#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

namespace {

// The widest QMessageBox makes itself: past this width it stops growing and
// wraps its text anywhere, and a label asking for more is cut off.
int LarghezzaMassimaMessaggio(const QScreen &schermo)
{
    const int larghezza = schermo.availableGeometry().width();
    return larghezza <= 1024 ? larghezza : qMin(larghezza - 480, 1000);
}

// QMessageBox wraps any text wider than 500 pixels, which would break the
// usage line of the command line in two. Its lines stay whole as long as
// they fit in three quarters of the screen's width and in the widest box;
// longer ones wrap inside the box.
void TieniRigheIntere(QMessageBox &dialogo, const QString &testo)
{
    const QScreen *schermo = dialogo.screen();
    if (schermo == nullptr)
        return;
    for (QLabel *etichetta : dialogo.findChildren<QLabel *>()) {
        if (etichetta->text() != testo)
            continue;
        // What the box needs beside the text: margins, the icon, spacing.
        etichetta->setMinimumWidth(1);
        dialogo.layout()->invalidate();
        const int contorno = dialogo.layout()->totalMinimumSize().width() - 1;
        const int limite = qMin(schermo->availableGeometry().width() * 3 / 4,
                                LarghezzaMassimaMessaggio(*schermo) - contorno);
        int larghezza = 0;
        for (const QString &riga : testo.split(QLatin1Char('\n')))
            larghezza = qMax(larghezza, etichetta->fontMetrics().horizontalAdvance(riga));
        etichetta->setMinimumWidth(qMin(larghezza, limite));
    }
}

// Messages are plain text: a database message may hold "<" and ">", which
// must not be taken for markup.
void MostraDialogoErrore(QWidget *genitore, const QString &titolo, const QString &testo)
{
    QMessageBox dialogo(QMessageBox::Critical, titolo, testo, QMessageBox::Ok, genitore);
    dialogo.setTextFormat(Qt::PlainText);
    TieniRigheIntere(dialogo, testo);
    dialogo.exec();
}

} // namespace

void MostraErrore(QWidget *finestra, const QString &messaggio)
{
    MostraDialogoErrore(finestra, QStringLiteral("Velaturo"), messaggio);
}

void MostraErroreAvvio(const QString &testo)
{
    // The start-up's texts break their lines with CR LF; a label breaks
    // them at LF alone, so the pairs become LF for display only.
    QString righe = testo;
    righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MostraDialogoErrore(nullptr, QStringLiteral("Error"), righe);
}
