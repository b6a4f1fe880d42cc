#pragma once

#include "app/stato_main.h"
#include "app/vista_differita.h"

#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <thread>

// The start-up (TStatoMain::FormCreate) run on a thread of its own, so that
// the database and desktop work overlaps the window toolkit's own start: the
// window is on screen as soon as the slower of the two is done. Nothing else
// runs on that thread, and the state is touched again only after Attendi().
class TAvvioParallelo
{
public:
    // Starts the start-up with the parameter text of the command line.
    explicit TAvvioParallelo(std::optional<std::string> parametri);
    ~TAvvioParallelo();
    TAvvioParallelo(const TAvvioParallelo &) = delete;
    TAvvioParallelo &operator=(const TAvvioParallelo &) = delete;

    // Waits for the start-up to end, then has `vista` show what it showed and
    // show the state from then on. Returns the start-up's failure, or null.
    std::exception_ptr Attendi(TVistaMain &vista);

    // Whether the start-up has ended (successfully or not), without waiting.
    bool Concluso() const { return FConcluso.load(std::memory_order_acquire); }

    TStatoMain &Stato() { return FStato; }

private:
    std::optional<std::string> FParametri;
    TVistaDifferita FRegistro;
    TStatoMain FStato;
    std::exception_ptr FErrore;
    std::atomic<bool> FConcluso = false;
    std::thread FFilo;
};
