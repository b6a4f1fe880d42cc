#pragma once

#include "cambi/attesa_notifiche.h"
#include "cambi/canale_cambi.h"
#include "cambi/ritardo_riconnessione.h"
#include "common/segnalazione.h"

#include <chrono>
#include <functional>
#include <string>

// How following ended.
struct TFineCiclo {
    enum class TTipo {
        FineSessione,     // the session ended
        EventiImpossibili // the server cannot tell this desk of changes
    };
    TTipo tipo;
    std::string motivo; // for EventiImpossibili: what and where, in Italian; the
                        // caller says what the desk does without events
};

// A follower reads the settings at most once in this time for changes: every
// desk holds the shared login and can post the users' events, and a flood of
// them then costs the server one read a second per follower, not one per
// event. A change is read at once when none was read just before, and the
// last of many within the interval is read at its end.
inline constexpr std::chrono::milliseconds IntervalloLetture{1000};

// How the follower waits between two tries.
struct TPauseTentativi {
    // The draw within the try's window of RitardoRiconnessione, in [0, 1).
    std::function<double()> caso = CasoRiconnessione;
    // Waits `ritardo`, or less when the session ends: FineSessione then,
    // else Nessuno. Empty: the follower's own TAttesaNotifiche.
    std::function<TAttesaNotifiche::TMotivo(std::chrono::milliseconds ritardo)> attendi;
    // Waits out the rest of IntervalloLetture before a read, as `attendi`.
    std::function<TAttesaNotifiche::TMotivo(std::chrono::milliseconds resto)> attendiLettura;
};

// Follows the server's changes to the user's settings on a channel of its
// own, made by `creaCanale` for each try: registers, runs `allinea`, and runs
// it again at each change, until `attesa` is told that the session ended. In
// between it waits with no timer. Registering comes before `allinea`, so that
// a change committed in between is not lost. Whether the server posts the
// changes at all (TCanaleCambi::Verifica) is asked on the first connection
// that opens, not at each reconnection.
//
// When the server or the network drops the channel it tries again after
// RitardoRiconnessione, and runs `allinea` once registered again: a change
// made meanwhile is applied. A failure of `allinea` at a change is reported
// and following goes on; right after a registration it counts as a failed
// try. At the session's end the channel is dropped, not closed
// (TCanaleCambi::Abbandona).
//
// It ends with EventiImpossibili when the channel says trying again cannot
// help (TErroreCanale Impossibile). A failure of `creaCanale` itself is
// thrown.
TFineCiclo SeguiCambi(const TCreaCanale &creaCanale, const std::function<void()> &allinea,
                      TAttesaNotifiche &attesa, const TSegnalazione &segnala, const TPauseTentativi &pause = {});
