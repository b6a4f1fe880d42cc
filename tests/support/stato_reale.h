#pragma once

#include "ui_comune/avvio_parallelo.h"
#include "app/stato_main.h"
#include "desktop/desktop.h"
#include "parameters/parametri.h"
#include "settings/archivio_tabx.h"

#include <memory>
#include <string>

// The session's real desktop, one for the test process.
inline TDesktop &DesktopReale()
{
    static const std::unique_ptr<TDesktop> desktop = DesktopDellaSessione();
    return *desktop;
}

// TABX on the server the parameters name, as the window makes it.
inline std::unique_ptr<TArchivioImpostazioni> ArchivioTABX(const TParametri &letti)
{
    return std::make_unique<TArchivioTABX>(letti.Connessione, letti.CodiceUtente,
                                           TArchivioTABX::TUso::LetturaScrittura);
}

// The state on the real desktop and TABX, as the window builds it: Avvia
// reads the parameter text, makes the store and runs the start-up.
class TStatoReale
{
public:
    explicit TStatoReale(TVistaMain &vista) : FStato(vista, DesktopReale()) {}

    TEsitoAvvio Avvia(const std::string &parametri)
    {
        FArchivio = ArchivioTABX(AnalizzaParametri(parametri));
        return FStato.Avvia(*FArchivio);
    }

    TStatoMain &Stato() { return FStato; }
    TStatoMain *operator->() { return &FStato; }

private:
    std::unique_ptr<TArchivioImpostazioni> FArchivio;
    TStatoMain FStato;
};
