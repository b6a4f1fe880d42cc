/*
 * A thread sleeps until the destructor sets FConcluso or the limit passes; at the limit it reports
 * and ends the process without running destructors.
 */
#include "app/sorvegliante.h"

#include "app/rapporto_silenzioso.h"

#include <cstdlib>

TSorvegliante::TSorvegliante(std::chrono::seconds limite, std::function<std::string()> messaggio)
{
    FThread = std::thread([this, limite, messaggio = std::move(messaggio)] {
        std::unique_lock blocco(FMutex);
        if (FFine.wait_for(blocco, limite, [this] { return FConcluso; }))
            return;
        SegnalaFallimentoSilenzioso(messaggio());
        std::_Exit(1);
    });
}

TSorvegliante::~TSorvegliante()
{
    {
        // Under the lock, the change cannot fall between the thread's check and its wait.
        const std::lock_guard blocco(FMutex);
        FConcluso = true;
    }
    FFine.notify_one();
    FThread.join();
}
