// The fair yardstick of the window's start (bench/window-startup): the work
// of `velaturo "<parameters>"`'s window done in the smallest way, on the
// Firebird client, GIO and Qt Widgets directly. While a thread of its own
// attaches and reads the user's colour and switch in one read-only
// transaction (bench/tabx_minima.c), the main thread starts Qt and builds the
// window with the same controls, font, sizes and places; then it reads the
// desktop's colour from GSettings, shows the colours read in the boxes,
// swatches and check box, shows the window and stays attached until it is
// closed. The bench gives the desktop the colour already: nothing is written.
//
//   finestra_minima SERVER:ALIAS USER USER_CODE    (password in ISC_PASSWORD)

#include "tabx_minima.h"

// Before Qt, whose `signals` keyword GIO's headers use as a name.
#include <gio/gio.h>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class TRiquadro : public QWidget
{
public:
    using QWidget::QWidget;
    QColor riempimento;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.setBrush(riempimento);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

struct TLettura {
    char colore[16] = "", interruttore[16] = "";
    std::string desktop;
    isc_db_handle db = 0;
};

QLineEdit *Casella(QWidget *finestra, int x, int y, bool solaLettura)
{
    auto *casella = new QLineEdit(finestra);
    casella->setMaxLength(7);
    casella->setReadOnly(solaLettura);
    casella->setGeometry(x, y, 90, 23);
    return casella;
}

QLabel *Etichetta(QWidget *finestra, const char *testo, int x, int y, int larghezza)
{
    auto *etichetta = new QLabel(QString::fromUtf8(testo), finestra);
    etichetta->setGeometry(x, y, larghezza, 15);
    if (etichetta->sizeHint().width() > larghezza)
        etichetta->resize(etichetta->sizeHint().width(), 15);
    return etichetta;
}

QPushButton *Pulsante(QWidget *finestra, const char *testo, int x, int y, int larghezza, int altezza)
{
    auto *pulsante = new QPushButton(QString::fromUtf8(testo), finestra);
    pulsante->setAutoDefault(false);
    pulsante->setGeometry(x, y, larghezza, altezza);
    return pulsante;
}

} // namespace

int main(int argc, char **argv)
{
    const char *password = std::getenv("ISC_PASSWORD");
    if (argc != 4 || password == nullptr) {
        std::fprintf(stderr, "usage: ISC_PASSWORD=... %s SERVER:ALIAS USER USER_CODE\n", argv[0]);
        return 2;
    }
    // The bench ends the window with SIGTERM, as velaturo's window ends on it;
    // set before the client's first call, which otherwise takes the signal for
    // a shutdown of its own and leaves the process running.
    std::signal(SIGTERM, [](int segnale) { _exit(128 + segnale); });
    TLettura lettura;
    std::thread filo([&] {
        lettura.db = LeggiTabx(argv[1], argv[2], password, std::strtol(argv[3], nullptr, 10), lettura.colore,
                               lettura.interruttore);
    });

    QApplication applicazione(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral("Velaturo"));
    const QString famiglia = QStringLiteral("Segoe UI");
    QFont carattere = QFontDatabase::hasFamily(famiglia) ? QFont(famiglia)
                                                          : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    carattere.setPointSize(9);
    finestra.setFont(carattere);
    finestra.setFixedSize(480, 246);
    Etichetta(&finestra, "Colore fondo desktop:", 16, 20, 125);
    QLineEdit *desktop = Casella(&finestra, 170, 16, true);
    auto *riquadroDesktop = new TRiquadro(&finestra);
    riquadroDesktop->setGeometry(270, 17, 30, 21);
    Etichetta(&finestra, "Colore fondo Corvida:", 16, 64, 117);
    QLineEdit *corvida = Casella(&finestra, 170, 60, false);
    auto *riquadroCorvida = new TRiquadro(&finestra);
    riquadroCorvida->setGeometry(270, 61, 30, 21);
    QPushButton *nuovo = Pulsante(&finestra, "Assegna nuovo colore", 312, 59, 152, 25);
    QPushButton *assegna = Pulsante(&finestra, "Assegna fondo Corvida a fondo desktop", 16, 104, 320, 27);
    auto *automatico = new QCheckBox(QStringLiteral("Assegna automaticamente fondo Corvida a fondo desktop"), &finestra);
    automatico->setGeometry(16, 148, 448, 17);
    QPushButton *chiudi = Pulsante(&finestra, "Chiudi", 360, 204, 104, 27);
    QWidget::setTabOrder(desktop, corvida);
    QWidget::setTabOrder(corvida, nuovo);
    QWidget::setTabOrder(nuovo, assegna);
    QWidget::setTabOrder(assegna, automatico);
    QWidget::setTabOrder(automatico, chiudi);
    QObject::connect(chiudi, &QPushButton::clicked, &finestra, &QWidget::close);
    desktop->setFocus(Qt::OtherFocusReason);

    filo.join();
    // The desktop's colour, once the reader is done.
    GSettings *impostazioni = g_settings_new("org.gnome.desktop.background");
    gchar *coloreDesktop = g_settings_get_string(impostazioni, "primary-color");
    lettura.desktop = coloreDesktop;
    g_free(coloreDesktop);
    g_object_unref(impostazioni);
    // Shown as the window shows them: six hex digits in upper case.
    desktop->setText(QString::fromStdString(lettura.desktop).remove(QLatin1Char('#')).toUpper());
    riquadroDesktop->riempimento = QColor(QString::fromStdString(lettura.desktop));
    corvida->setText(QString::fromLatin1(lettura.colore).toUpper());
    riquadroCorvida->riempimento = QColor(QStringLiteral("#") + QString::fromLatin1(lettura.colore));
    automatico->setChecked(std::strcmp(lettura.interruttore, "1") == 0);
    finestra.show();
    const int esito = QApplication::exec();
    Stacca(&lettura.db);
    return esito;
}
