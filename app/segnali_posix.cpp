/*
 * Blocks SIGINT and SIGTERM and leaves them to a detached thread, which waits for one and ends the
 * process by it. Threads started later inherit the blocked mask, so this must run before them.
 */
#include "app/segnali.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

void TerminaAiSegnali()
{
    sigset_t segnali;
    sigemptyset(&segnali);
    sigaddset(&segnali, SIGINT);
    sigaddset(&segnali, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &segnali, nullptr);

    std::thread([segnali] {
        int segnale = 0;
        while (sigwait(&segnali, &segnale) != 0) {
        }
        // Ended by the signal itself, so that the parent sees why.
        struct sigaction predefinita {};
        predefinita.sa_handler = SIG_DFL;
        sigaction(segnale, &predefinita, nullptr);
        sigset_t questo;
        sigemptyset(&questo);
        sigaddset(&questo, segnale);
        pthread_sigmask(SIG_UNBLOCK, &questo, nullptr);
        raise(segnale);
        // Reached only if raise returns: SIGTERM, 15, gives 143.
        _exit(128 + segnale);
    }).detach();
}
