#include "sessione/segnali.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <mutex>
#include <thread>

// One thread takes the two signals. The silent mode's time limit is not
// kept here but by the process's one keeper of limits (common/scadenza.h),
// which also bounds the calls into the database client.

namespace {

std::once_flag Avviato;

sigset_t Segnali()
{
    sigset_t segnali;
    sigemptyset(&segnali);
    sigaddset(&segnali, SIGINT);
    sigaddset(&segnali, SIGTERM);
    return segnali;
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
    std::thread([segnali] {
        for (;;) {
            const int segnale = sigwaitinfo(&segnali, nullptr);
            // Anything else is an interruption: wait again.
            if (segnale == SIGINT || segnale == SIGTERM)
                TerminaComeIlSegnale(segnale);
        }
    }).detach();
}

} // namespace

void TerminaAiSegnali()
{
    std::call_once(Avviato, Avvia);
}
