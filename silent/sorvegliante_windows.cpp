#include "silent/sorvegliante.h"

#include "parameters/rapporto_silenzioso.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

// One thread keeps every limit of the process, started by the first and
// kept until the process ends: the logon's two limits (reading the
// parameters, then the start-up) cost one thread's start and end, not two.
// Under Wine each costs about a millisecond of CPU, with every loaded
// library told of the thread as it starts and ends.
namespace {

struct TLimite {
    std::mutex mutex;
    std::condition_variable cambio;
    std::optional<std::chrono::steady_clock::time_point> scadenza;
    std::function<std::string()> messaggio;
    TSorvegliante::TRapporto rapporto = SegnalaFallimentoSilenzioso;
    bool avviato = false;
};

// Never destroyed: the thread that uses it lives as long as the process.
TLimite &Limite()
{
    static TLimite *const limite = new TLimite;
    return *limite;
}

void Sorveglia(TLimite &limite)
{
    std::unique_lock blocco(limite.mutex);
    for (;;) {
        if (!limite.scadenza) {
            limite.cambio.wait(blocco);
        } else if (std::chrono::steady_clock::now() < *limite.scadenza) {
            limite.cambio.wait_until(blocco, *limite.scadenza);
        } else {
            // Under the lock: a limit that goes away now waits for the end.
            limite.rapporto(limite.messaggio());
            std::_Exit(1);
        }
    }
}

} // namespace

// Nothing of the object's own: the limit is the process's (above).
struct TSorvegliante::TDati {
};

TSorvegliante::TSorvegliante(std::chrono::seconds limite, std::function<std::string()> messaggio,
                             TRapporto rapporto)
{
    TLimite &stato = Limite();
    {
        const std::lock_guard blocco(stato.mutex);
        stato.scadenza = std::chrono::steady_clock::now() + limite;
        stato.messaggio = std::move(messaggio);
        stato.rapporto = rapporto;
        if (!stato.avviato) {
            std::thread(Sorveglia, std::ref(stato)).detach();
            stato.avviato = true;
        }
    }
    stato.cambio.notify_one();
}

// The thread finds no limit when it next wakes, and waits for the next one.
TSorvegliante::~TSorvegliante()
{
    std::function<std::string()> messaggio;
    TLimite &stato = Limite();
    {
        const std::lock_guard blocco(stato.mutex);
        stato.scadenza.reset();
        messaggio.swap(stato.messaggio); // released outside the lock
    }
    stato.cambio.notify_one();
}
