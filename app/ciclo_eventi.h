#pragma once

#include "common/parametri_connessione.h"
#include "app/attesa_notifiche.h"

#include <cstdint>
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

// Where the loop reports what an administrator wants in the log: a failure
// of `allinea`, the server lost and found again.
using TSegnalazione = std::function<void(const std::string &riga)>;

// Follows the user's event (NomeEventoUtente) on a connection of its own,
// opened with `connessione`: registers, runs `allinea`, and runs it again at
// each event, until `attesa` is told that the session ended. In between it
// waits with no timer. Registering comes before `allinea`, so that a change
// committed in between is not lost.
//
// When the server or the network drops the event channel it tries again
// after RitardoRiconnessioneCasuale, and runs `allinea` once registered
// again: a change made meanwhile is applied. A failure of `allinea` at an
// event is reported and following goes on; right after a reconnection it
// counts as a failed try.
//
// It ends with EventiImpossibili when TABX has no trigger for the events or
// the server refuses the event channel while the connection works: neither
// gets better by trying again.
TFineCiclo SeguiEventi(const TParametriConnessione &connessione, std::int32_t utente,
                       const std::function<void()> &allinea, TAttesaNotifiche &attesa,
                       const TSegnalazione &segnala);
