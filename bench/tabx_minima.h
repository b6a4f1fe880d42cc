/* The database part of the yardsticks (bench/sincronizza_minima.cpp,
 * bench/sincronizza_minima_windows.c, bench/finestra_minima_windows.c,
 * bench/finestra_minima.cpp): the
 * smallest use of the Firebird client that reads a user's colour and switch
 * from TABX. Plain C (compiled as C++ beside the Linux yardstick), written
 * only for the benchmarks: any failure ends the process with 1. */
#ifndef VELATURO_BENCH_TABX_MINIMA_H
#define VELATURO_BENCH_TABX_MINIMA_H

#include <ibase.h>

/* Attaches to DATABASE (server:alias) as USER with PASSWORD and, in one
 * read-only transaction (committed), reads the user's colour (six hex digits,
 * or "") and switch ("1", "0" or ""). Returns the attachment, still open. */
isc_db_handle LeggiTabx(const char *database, const char *utente_db, const char *password,
                        long utente, char colore[16], char interruttore[16]);

/* Detaches; ends the process with 1 on failure. */
void Stacca(isc_db_handle *db);

#endif
