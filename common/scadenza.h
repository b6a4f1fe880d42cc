#pragma once

#include <chrono>
#include <functional>
#include <optional>

// A time limit that runs a given action when it passes while armed: the
// bound on a call into the database client (the action cuts the call), the
// silent mode's time limit (sessione/sorvegliante.h: the action ends the
// process), on every platform.
//
// Every limit of the process is kept by one thread, started by the first
// limit armed and parked while none is: under Wine a thread's start and end
// cost about a millisecond of CPU each (every loaded library is told of
// both), so a logon pays for one whatever it waits for.
//
// The action runs on that thread with the keeper's lock held, so that
// Disarma returns only once an action under way has ended. It must be short,
// and must not arm or disarm a limit itself.
class TScadenza
{
public:
    using TOrologio = std::chrono::steady_clock;

    explicit TScadenza(std::function<void()> azione);
    // Disarms.
    ~TScadenza();
    TScadenza(const TScadenza &) = delete;
    TScadenza &operator=(const TScadenza &) = delete;

    // From now: the action runs `limite` from now unless disarmed first.
    // Arming again replaces the earlier limit.
    void Arma(TOrologio::duration limite);
    // Waits for an action that is running to end.
    void Disarma();

private:
    friend class TCustodeScadenze;

    std::function<void()> FAzione;
    std::optional<TOrologio::time_point> FMomento; // guarded by the keeper's lock
};
