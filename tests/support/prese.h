#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The few TCP calls of the tests' relay, on 127.0.0.1, one file per
// platform (POSIX sockets, Winsock). A socket is a number; PresaNulla is
// none.
using TPresa = std::intptr_t;
inline constexpr TPresa PresaNulla = -1;

// A socket listening on a free port of 127.0.0.1, or PresaNulla.
TPresa AscoltaInLocale();
int PortaLocale(TPresa presa);
TPresa Accetta(TPresa ascolto);
// A connection to that port of 127.0.0.1, or PresaNulla.
TPresa ConnettiInLocale(int porta);
// What arrived, up to `dimensione` bytes; 0 or less once the peer closed or
// on a failure.
long Ricevi(TPresa presa, char *dati, std::size_t dimensione);
// Sends what it can of the data at once: how much, 0 or less on a failure.
long InviaParte(TPresa presa, const char *dati, std::size_t lunghezza);
void ChiudiPresa(TPresa presa);
// Waits up to `millisecondi` for any of the sockets to be readable (or
// closed); `pronte` tells which. False on a failure of the wait.
bool AttendiPrese(const std::vector<TPresa> &prese, std::vector<bool> &pronte, int millisecondi);
