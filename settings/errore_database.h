#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A failure of the database client. The message names the database and the
// user, then carries the client's own text; the client's error codes tell
// the failures worth another try from the rest.
class TErroreDatabase : public std::runtime_error
{
public:
    TErroreDatabase(const std::string &dove, const std::string &testo,
                    std::vector<std::intptr_t> codici = {});

    // A failure as the client reports it: for the failures users meet
    // (server unreachable, wrong login, no rights on TABX, no such database
    // or table, connection lost) an Italian sentence comes first, then the
    // client's own text in brackets.
    static TErroreDatabase DelClient(const std::string &dove, const std::string &testo,
                                     std::vector<std::intptr_t> codici);

    // Another transaction changed or inserted the same row first (update
    // conflict, deadlock, duplicate key): a new transaction may succeed,
    // unless the other transaction is still holding the row.
    bool Conflitto() const;
    // Another transaction inserted the same key first and committed.
    bool ChiaveDuplicata() const;
    // The server or the network dropped the connection.
    bool ConnessionePersa() const;
    // The server's event channel could not be opened (its auxiliary port
    // closed or not reached) while the connection itself works.
    bool CanaleEventiRifiutato() const;

    // The client's own text, without the database and user.
    const std::string &Testo() const { return FTesto; }

private:
    bool Contiene(std::intptr_t codice) const;

    std::string FTesto;
    std::vector<std::intptr_t> FCodici;
};
