#include "entry/finestra.h"

#include "app/avvio_parallelo.h"
#include "ui_win32/frmMain.h"

#include <optional>
#include <string>

// Linked into the program itself, the window shares the layers that took
// ISC_PASSWORD out of the environment: nothing to hand over.
int EseguiFinestra(int, char **, const char *parametri, const char *)
{
    // The start-up's database and desktop work runs while the window is built.
    TAvvioParallelo avvio(parametri ? std::optional<std::string>(parametri) : std::nullopt);
    TfrmMain frmMain(avvio);
    return frmMain.AvvioRiuscito() ? frmMain.Esegui() : 1;
}
