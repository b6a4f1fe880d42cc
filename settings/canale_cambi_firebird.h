#pragma once

#include "cambi/canale_cambi.h"
#include "common/parametri_connessione.h"

#include <cstdint>

// The change channel on the settings database, for each try a connection of
// its own to `connessione`, registered for the user's event
// (NomeEventoUtente), which the trigger on TABX posts. It is impossible when
// TABX has no active trigger, or when the server refuses the event channel
// while the connection works (its auxiliary port closed or not reached);
// every other failure is the client's TErroreDatabase, worth another try.
TCreaCanale CanaleCambiFirebird(TParametriConnessione connessione, std::int32_t utente);
