#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/parametri_connessione.h"

class TDatabase;

// Names the database "server:alias" with the login and the wait of the
// connection's parameters.
void ImpostaConnessione(TDatabase &database, const TParametriConnessione &connessione);
// The same, then opens the connection.
void ConnettiDatabase(TDatabase &database, const TParametriConnessione &connessione);

// Both operations reopen a connection that the server or the network
// dropped, once, and run again in a new transaction, a bounded number of
// times, when another transaction got to the same rows first.

// The text of a named setting in TABX for a user, or "" when there is no
// row. A user code of 0 or less selects the rows that belong to no user.
std::string LeggiImpostazione(TDatabase &database, const std::string &nome, std::int32_t utente);

// The texts of several named settings of a user, in the order of the names,
// each as LeggiImpostazione gives it, all read in one transaction.
std::vector<std::string> LeggiImpostazioni(TDatabase &database, const std::vector<std::string> &nomi,
                                           std::int32_t utente);

// Updates the user's rows of the setting, or inserts one with the next free
// CODICE, in one transaction of its own.
void ScriviImpostazione(TDatabase &database, const std::string &nome, std::int32_t utente,
                        const std::string &valore);

// The CODICE of every row of a named setting of a user, in the order the
// reads above meet them: the first is the one they take.
std::vector<std::int32_t> CodiciRighe(TDatabase &database, const std::string &nome, std::int32_t utente);

