#pragma once

#include <chrono>

// How long a follower waits before its next try to reach the server again:
// exponential backoff with random jitter. The try number `tentativo` (1 for
// the first) has a window that doubles from RitardoPrimoMassimo up to
// RitardoMassimo; the wait is drawn evenly within it, from RitardoMinimo, by
// `caso` in [0, 1). So no two tries are more than a minute apart, and the
// desks that lost a restarted server at the same moment come back spread over
// the window instead of in the same second. The first window is as short as
// that spread allows: 200 desks drawn over 29 s put about 7 in each second,
// and, whenever the server comes back, no second then holds more than a
// tenth of them; over 9 s, 22 a second would come on average and 30 or more
// in the busiest second.
inline constexpr std::chrono::milliseconds RitardoMinimo{1000};
inline constexpr std::chrono::milliseconds RitardoPrimoMassimo{30000};
inline constexpr std::chrono::milliseconds RitardoMassimo{60000};

std::chrono::milliseconds RitardoRiconnessione(int tentativo, double caso);

// A random value in [0, 1) of the process's own generator, for `caso`.
double CasoRiconnessione();

// The same with CasoRiconnessione.
std::chrono::milliseconds RitardoRiconnessioneCasuale(int tentativo);
