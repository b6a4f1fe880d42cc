#include "ui/rapporto_errori.h"

#include "app/testo_avvio.h"

#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace {

// QMessageBox wraps any text wider than 500 pixels, which would break the
// usage line of the command line in two. Its lines stay whole as long as
// they take at most three quarters of the screen's width.
void TieniRigheIntere(QMessageBox &dialogo, const QString &testo)
{
    const QScreen *schermo = dialogo.screen();
    if (schermo == nullptr)
        return;
    const int limite = schermo->availableGeometry().width() * 3 / 4;
    for (QLabel *etichetta : dialogo.findChildren<QLabel *>()) {
        if (etichetta->text() != testo)
            continue;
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

void MostraErroreAvvio(const QString &messaggio)
{
    QString testo = QString::fromUtf8(TestoAvvioFallito.data(),
                                      static_cast<qsizetype>(TestoAvvioFallito.size()))
        + messaggio;
    // The start-up's texts break their lines with CR LF; a label breaks
    // them at LF alone, so the pairs become LF for display only.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MostraDialogoErrore(nullptr, QStringLiteral("Error"), testo);
}
