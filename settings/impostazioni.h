#pragma once

#include <cstdint>
#include <string>

class TDatabase;
class TListaParametri;

// Names the database "dbserver:dbalias" with the credentials "dbuser" and
// "dbpassword" from the parameters, and opens the connection.
void ConnettiDatabase(TDatabase &database, const TListaParametri &parametri);

// The text of a named setting in TABX for a user, or "" when there is no
// row. A user code of 0 or less selects the rows that belong to no user.
std::string LeggiImpostazione(TDatabase &database, const std::string &nome, std::int32_t utente);

// Updates the user's rows of the setting, or inserts one with the next free
// CODICE, in one transaction of its own.
void ScriviImpostazione(TDatabase &database, const std::string &nome, std::int32_t utente,
                        const std::string &valore);
