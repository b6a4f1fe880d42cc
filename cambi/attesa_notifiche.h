#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// What wakes the follower, from any thread: the server's event, the event
// channel lost, the session ended. The follower sleeps on it with no timer.
class TAttesaNotifiche
{
public:
    enum class TMotivo { Nessuno, Evento, ConnessionePersa, FineSessione };

    // Thread-safe. The end of the session stays: every wait after it returns
    // FineSessione at once.
    void Notifica(TMotivo motivo);

    // Waits until something is notified and takes it: the end of the
    // session first, then a lost channel, then an event.
    TMotivo Attendi();
    // The same for at most `limite`; Nessuno when nothing came, the end of
    // the session alone is taken.
    TMotivo AttendiFineSessione(std::chrono::milliseconds limite);
    // Forgets the events and the lost channel notified so far.
    void Dimentica();

private:
    TMotivo Prendi();

    std::mutex FMutex;
    std::condition_variable FCondizione;
    bool FEvento = false;
    bool FPersa = false;
    bool FFine = false;
};
