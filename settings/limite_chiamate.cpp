/*
 * The calling thread and the watching thread share a deadline and an end flag under one mutex.
 * Arming and destruction change them, then signal. The watcher reads both afresh after every
 * wake-up, so a spurious one does no harm.
 */
#include "settings/limite_chiamate.h"

#include <utility>

TLimiteChiamate::TLimiteChiamate(std::function<void()> taglio) : FTaglio(std::move(taglio)) {}

TLimiteChiamate::~TLimiteChiamate()
{
    {
        const std::lock_guard blocco(FMutex);
        FFine = true;
    }
    FCambio.notify_one();
    if (FThread.joinable())
        FThread.join();
}

void TLimiteChiamate::Arma(TOrologio::duration limite)
{
    {
        const std::lock_guard blocco(FMutex);
        FScadenza = TOrologio::now() + limite;
        if (!FThread.joinable())
            FThread = std::thread([this] { Sorveglia(); });
    }
    FCambio.notify_one();
}

void TLimiteChiamate::Disarma()
{
    const std::lock_guard blocco(FMutex);
    // No signal: the watcher wakes at the old time, finds no deadline and sleeps on.
    FScadenza.reset();
}

void TLimiteChiamate::Sorveglia()
{
    std::unique_lock blocco(FMutex);
    while (!FFine) {
        if (!FScadenza) {
            FCambio.wait(blocco);
        } else if (TOrologio::now() < *FScadenza) {
            FCambio.wait_until(blocco, *FScadenza);
        } else {
            FScadenza.reset();
            // Under the lock: Disarma returns only after the cut is done.
            FTaglio();
        }
    }
}
