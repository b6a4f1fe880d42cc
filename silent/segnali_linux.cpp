#include "silent/segnali.h"

#include "reports/rapporto.h"
#include "silent/sorvegliante.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// One thread takes the two signals and also keeps the silent mode's time
// limit (TSorvegliante): a logon runs with one thread of the program's own
// besides the libraries' threads. SIGALRM is never sent to the process: the
// thread gets it from pthread_kill alone, when the limit changes.

namespace {

std::once_flag Avviato;
pthread_t Filo;

std::mutex MutexLimite;
std::optional<timespec> Scadenza; // CLOCK_MONOTONIC
std::function<std::string()> MessaggioScadenza;
TSorvegliante::TRapporto RapportoScadenza = SegnalaFallimento;

sigset_t Segnali()
{
    sigset_t segnali;
    sigemptyset(&segnali);
    sigaddset(&segnali, SIGINT);
    sigaddset(&segnali, SIGTERM);
    sigaddset(&segnali, SIGALRM);
    return segnali;
}

timespec Adesso()
{
    timespec adesso{};
    clock_gettime(CLOCK_MONOTONIC, &adesso);
    return adesso;
}

// The time left until the limit, or nothing when no limit is set. At the
// limit the failure is reported and the process ends.
std::optional<timespec> TempoRimasto()
{
    const std::lock_guard blocco(MutexLimite);
    if (!Scadenza)
        return std::nullopt;
    const timespec adesso = Adesso();
    timespec rimasto{Scadenza->tv_sec - adesso.tv_sec, Scadenza->tv_nsec - adesso.tv_nsec};
    if (rimasto.tv_nsec < 0) {
        rimasto.tv_nsec += 1000000000L;
        --rimasto.tv_sec;
    }
    if (rimasto.tv_sec < 0 || (rimasto.tv_sec == 0 && rimasto.tv_nsec == 0)) {
        RapportoScadenza(MessaggioScadenza());
        std::_Exit(1);
    }
    return rimasto;
}

[[noreturn]] void TerminaComeIlSegnale(int segnale)
{
    // Ended by the signal itself, so that the parent sees why.
    struct sigaction predefinita {};
    predefinita.sa_handler = SIG_DFL;
    sigaction(segnale, &predefinita, nullptr);
    sigset_t questo;
    sigemptyset(&questo);
    sigaddset(&questo, segnale);
    pthread_sigmask(SIG_UNBLOCK, &questo, nullptr);
    raise(segnale);
    _exit(128 + segnale);
}

void Avvia()
{
    const sigset_t segnali = Segnali();
    pthread_sigmask(SIG_BLOCK, &segnali, nullptr);
    std::thread filo([segnali] {
        for (;;) {
            const std::optional<timespec> rimasto = TempoRimasto();
            const int segnale = rimasto ? sigtimedwait(&segnali, nullptr, &*rimasto)
                                        : sigwaitinfo(&segnali, nullptr);
            // A timeout, an interruption, or a new limit: look at the limit again.
            if (segnale == SIGINT || segnale == SIGTERM)
                TerminaComeIlSegnale(segnale);
        }
    });
    Filo = filo.native_handle();
    filo.detach();
}

} // namespace

void TerminaAiSegnali()
{
    std::call_once(Avviato, Avvia);
}

struct TSorvegliante::TDati {
};

TSorvegliante::TSorvegliante(std::chrono::seconds limite, std::function<std::string()> messaggio,
                             TRapporto rapporto)
{
    TerminaAiSegnali();
    timespec scadenza = Adesso();
    scadenza.tv_sec += static_cast<time_t>(limite.count());
    {
        const std::lock_guard blocco(MutexLimite);
        Scadenza = scadenza;
        MessaggioScadenza = std::move(messaggio);
        RapportoScadenza = rapporto;
    }
    pthread_kill(Filo, SIGALRM);
}

// The thread finds no limit when it next wakes, and waits for the signals alone.
TSorvegliante::~TSorvegliante()
{
    const std::lock_guard blocco(MutexLimite);
    Scadenza.reset();
}
