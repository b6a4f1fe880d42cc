#pragma once

#include <chrono>

// How long a follower waits before its next try to reach the server again:
// exponential backoff with random jitter. The try number `tentativo` (1 for
// the first) has a window that doubles from RitardoPrimoMassimo up to
// RitardoMassimo; the wait is drawn evenly within it, from RitardoMinimo, by
// `caso` in [0, 1). So the first try comes within a few seconds, no two tries
// are more than a minute apart, and the desks that lost a restarted server at
// the same moment come back spread over the window instead of in the same
// second.
inline constexpr std::chrono::milliseconds RitardoMinimo{1000};
inline constexpr std::chrono::milliseconds RitardoPrimoMassimo{10000};
inline constexpr std::chrono::milliseconds RitardoMassimo{60000};

std::chrono::milliseconds RitardoRiconnessione(int tentativo, double caso);

// The same with a random value of the process's own generator.
std::chrono::milliseconds RitardoRiconnessioneCasuale(int tentativo);
