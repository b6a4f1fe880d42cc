#include "entry/finestra.h"

#include "ui_comune/avvio_parallelo.h"
#include "desktop/desktop.h"
#include "settings/archivio_tabx.h"
#include "ui_win32/frmMain.h"

#include <memory>
#include <optional>
#include <string>

// Linked into the program itself, the window shares the layers that took
// ISC_PASSWORD out of the environment: nothing to hand over.
int EseguiFinestra(int, char **, const char *parametri, const char *)
{
    // The start-up's database and desktop work runs while the window is built.
    const auto desktop = DesktopDellaSessione();
    TAvvioParallelo avvio(parametri ? std::optional<std::string>(parametri) : std::nullopt, *desktop,
                          [](const TParametri &letti) {
                              return std::make_unique<TArchivioTABX>(letti.Connessione, letti.CodiceUtente,
                                                                     TArchivioTABX::TUso::LetturaScrittura);
                          });
    TfrmMain frmMain(avvio);
    if (!frmMain.AvvioRiuscito())
        return 1;
    frmMain.SeguiCambi(avvio);
    return frmMain.Esegui();
}
