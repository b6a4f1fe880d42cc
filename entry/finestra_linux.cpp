#include "entry/finestra.h"

#include "ui_comune/avvio_parallelo.h"
#include "desktop/desktop.h"
#include "settings/archivio_tabx.h"
#include "parameters/processo.h"
#include "ui/frmMain.h"
#include "ui/traduzioni_qt.h"

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

int EseguiFinestra(int argc, char **argv, const char *parametri, const char *passwordAmbiente)
{
    RiceviPasswordDellAmbiente(passwordAmbiente);
    // The start-up's database and desktop work runs while the toolkit starts.
    const auto desktop = DesktopDellaSessione();
    TAvvioParallelo avvio(parametri ? std::optional<std::string>(parametri) : std::nullopt, *desktop,
                          [](const TParametri &letti) {
                              return std::make_unique<TArchivioTABX>(letti.Connessione, letti.CodiceUtente,
                                                                     TArchivioTABX::TUso::LetturaScrittura);
                          });

    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velaturo"));
    CaricaTraduzioniQt(applicazione);

    TfrmMain frmMain(avvio);
    frmMain.SeguiCambi(avvio);
    frmMain.show();
    const int esito = QApplication::exec();
    return frmMain.AvvioRiuscito() ? esito : 1;
}
