#pragma once

#include "app/stato_main.h"
#include "cambi/ascolto_cambi.h"
#include "ui_comune/vista_differita.h"
#include "desktop/desktop.h"
#include "parameters/parametri.h"
#include "settings/archivio_impostazioni.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// The user's settings store for the parameters read.
using TCreaArchivio = std::function<std::unique_ptr<TArchivioImpostazioni>(const TParametri &)>;

// The window's start-up run on a thread of its own, so that the database and
// desktop work overlaps the window toolkit's own start: the window is on
// screen as soon as the slower of the two is done. The thread reads the
// parameters, makes the settings store from them and runs the state's
// start-up (TStatoMain::Avvia); nothing else runs on it, and the state is
// touched again only after Attendi().
class TAvvioParallelo
{
public:
    // Starts the start-up with the parameter text of the command line; the
    // desktop outlives this object.
    TAvvioParallelo(std::optional<std::string> parametri, TDesktop &desktop, TCreaArchivio creaArchivio);
    ~TAvvioParallelo();
    TAvvioParallelo(const TAvvioParallelo &) = delete;
    TAvvioParallelo &operator=(const TAvvioParallelo &) = delete;

    // Waits for the start-up to end, then has `vista` show what it showed and
    // show the state from then on. Returns the start-up's failure, or null.
    std::exception_ptr Attendi(TVistaMain &vista);

    // Whether the start-up has ended (successfully or not), without waiting.
    bool Concluso() const { return FConcluso.load(std::memory_order_acquire); }

    TStatoMain &Stato() { return FStato; }

    // After a successful start-up (Attendi): follows the user's event on the
    // server with the connection the start-up read (TAscoltoCambi), calling
    // `avvisa` on the follower's own thread. Null when the start-up failed.
    std::unique_ptr<TAscoltoCambi> SeguiCambi(std::function<void()> avvisa) const;

private:
    std::optional<std::string> FParametri;
    // The parameters read, kept for the follower's reconnections.
    std::optional<TParametri> FLetti;
    TCreaArchivio FCreaArchivio;
    std::unique_ptr<TArchivioImpostazioni> FArchivio;
    TVistaDifferita FRegistro;
    TStatoMain FStato;
    std::exception_ptr FErrore;
    std::atomic<bool> FConcluso = false;
    std::thread FFilo;
};
