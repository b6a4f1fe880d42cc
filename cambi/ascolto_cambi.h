#pragma once

#include "cambi/attesa_notifiche.h"
#include "cambi/canale_cambi.h"

#include <functional>
#include <thread>

// The open window follows the user's event on the server as the follow mode
// does (SeguiCambi), on a thread and a channel of its own (made by
// `creaCanale` for each try), so that the window's thread never waits for
// the server's events. At each change of the user's settings, and once after
// each registration (a change made before it is not missed), it calls
// `avvisa` on its own thread: the window passes the call to its own thread,
// where the commands bring the state in line
// (TComandiMain::ImpostazioniCambiate).
//
// A server that cannot send events (no trigger, the event port closed) is
// said once in the system's log and the window works as without it; a
// server gone is tried again, as by the follow mode, until the window
// closes. Nothing here wakes the process while it waits.
class TAscoltoCambi
{
public:
    TAscoltoCambi(TCreaCanale creaCanale, std::function<void()> avvisa);
    // The wait ends at once and the connection is dropped without a word to
    // the server; only a call to the server already in progress (a
    // connection opening, the trigger's check) is waited for, within its
    // bound.
    ~TAscoltoCambi();
    TAscoltoCambi(const TAscoltoCambi &) = delete;
    TAscoltoCambi &operator=(const TAscoltoCambi &) = delete;

private:
    void Segui();

    TCreaCanale FCreaCanale;
    std::function<void()> FAvvisa;
    TAttesaNotifiche FAttesa;
    std::thread FFilo;
};
