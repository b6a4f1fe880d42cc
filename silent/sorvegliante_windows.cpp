#include "silent/sorvegliante.h"

#include "parameters/rapporto_silenzioso.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

struct TSorvegliante::TDati {
    std::mutex mutex;
    std::condition_variable fine;
    bool concluso = false;
    std::thread filo;
};

TSorvegliante::TSorvegliante(std::chrono::seconds limite, std::function<std::string()> messaggio,
                             TRapporto rapporto)
    : FDati(std::make_unique<TDati>())
{
    FDati->filo = std::thread([dati = FDati.get(), limite, messaggio = std::move(messaggio), rapporto] {
        std::unique_lock blocco(dati->mutex);
        if (dati->fine.wait_for(blocco, limite, [dati] { return dati->concluso; }))
            return;
        rapporto(messaggio());
        std::_Exit(1);
    });
}

TSorvegliante::~TSorvegliante()
{
    {
        const std::lock_guard blocco(FDati->mutex);
        FDati->concluso = true;
    }
    FDati->fine.notify_one();
    FDati->filo.join();
}
