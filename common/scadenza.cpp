#include "common/scadenza.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// The process's one keeper of limits (scadenza.h).
class TCustodeScadenze
{
public:
    static TCustodeScadenze &DelProcesso()
    {
        // Never destroyed: its thread may be waiting when the process ends.
        static TCustodeScadenze *const custode = new TCustodeScadenze;
        return *custode;
    }

    // The thread is woken only for a limit that comes before the moment it
    // is already waiting for: a client call arms and disarms its limit, and
    // under Wine every wake-up costs round trips to the Wine server.
    void Arma(TScadenza &scadenza, TScadenza::TOrologio::time_point momento)
    {
        bool sveglia = false;
        {
            const std::lock_guard blocco(FMutex);
            if (!scadenza.FMomento)
                FArmate.push_back(&scadenza);
            scadenza.FMomento = momento;
            if (!FAvviato) {
                std::thread([this] { Custodisci(); }).detach();
                FAvviato = true;
            }
            sveglia = momento < FSveglia;
        }
        if (sveglia)
            FCambio.notify_one();
    }

    // Under the lock, which the action holds while it runs. The thread is
    // not woken: at its moment it finds the limit gone, and waits again.
    void Disarma(TScadenza &scadenza)
    {
        const std::lock_guard blocco(FMutex);
        Togli(scadenza);
    }

private:
    TCustodeScadenze() = default;

    void Togli(TScadenza &scadenza)
    {
        if (!scadenza.FMomento)
            return;
        scadenza.FMomento.reset();
        FArmate.erase(std::find(FArmate.begin(), FArmate.end(), &scadenza));
    }

    void Custodisci()
    {
        std::unique_lock blocco(FMutex);
        for (;;) {
            if (FArmate.empty()) {
                FSveglia = TScadenza::TOrologio::time_point::max();
                FCambio.wait(blocco);
                continue;
            }
            TScadenza *prima = *std::min_element(FArmate.begin(), FArmate.end(),
                                                 [](const TScadenza *a, const TScadenza *b) {
                                                     return *a->FMomento < *b->FMomento;
                                                 });
            if (TScadenza::TOrologio::now() < *prima->FMomento) {
                FSveglia = *prima->FMomento;
                FCambio.wait_until(blocco, FSveglia);
                continue;
            }
            Togli(*prima);
            prima->FAzione();
        }
    }

    std::mutex FMutex;
    std::condition_variable FCambio;
    std::vector<TScadenza *> FArmate; // the armed limits, in no order
    // When the thread wakes next unless woken; before it starts, at once.
    TScadenza::TOrologio::time_point FSveglia = TScadenza::TOrologio::time_point::min();
    bool FAvviato = false;
};

TScadenza::TScadenza(std::function<void()> azione) : FAzione(std::move(azione)) {}

TScadenza::~TScadenza()
{
    Disarma();
}

void TScadenza::Arma(TOrologio::duration limite)
{
    TCustodeScadenze::DelProcesso().Arma(*this, TOrologio::now() + limite);
}

void TScadenza::Disarma()
{
    TCustodeScadenze::DelProcesso().Disarma(*this);
}
