// Times one command of the open window: a new Corvida colour typed in its box
// and the box left with Tab, which stores the colour and, with automatic
// assignment on, assigns it to the desktop (GSettings and the X root window).
//   comando_finestra RUNS "<parameters>"
// prints one line per run: the milliseconds from the Tab key to the end of
// the command. The colour alternates between two values, so each run stores
// and assigns.

#include "ui_comune/avvio_parallelo.h"
#include "desktop/desktop.h"
#include "settings/archivio_tabx.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RUNS \"<parameters>\"\n", argv[0]);
        return 2;
    }
    const int volte = std::atoi(argv[1]);
    const std::string parametri = argv[2];
    // Started as the program starts its window.
    const auto desktop = DesktopDellaSessione();
    TAvvioParallelo avvio(parametri, *desktop, [](const TParametri &letti) {
        return std::make_unique<TArchivioTABX>(letti.Connessione, letti.CodiceUtente,
                                               TArchivioTABX::TUso::LetturaScrittura);
    });
    int argcQt = 1;
    QApplication applicazione(argcQt, argv);
    TfrmMain finestra(avvio);
    if (!finestra.AvvioRiuscito())
        return 1;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    if (!QTest::qWaitForWindowActive(&finestra))
        return 1;

    auto *casella = finestra.findChild<QLineEdit *>(QStringLiteral("edtColoreFondoCorvida"));
    if (casella == nullptr)
        return 1;
    for (int i = 0; i < volte; ++i) {
        casella->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        casella->setText(i % 2 ? QStringLiteral("00A0FF") : QStringLiteral("FF8000"));
        QElapsedTimer cronometro;
        cronometro.start();
        QTest::keyClick(casella, Qt::Key_Tab);
        std::printf("%.2f\n", static_cast<double>(cronometro.nsecsElapsed()) / 1e6);
    }
    return 0;
}
