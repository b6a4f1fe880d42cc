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

    // Another transaction changed or inserted the same row first (update
    // conflict, deadlock, duplicate key): a new transaction may succeed.
    // A lock that was waited for in vain is not one of these.
    bool Conflitto() const;
    // The server or the network dropped the connection.
    bool ConnessionePersa() const;

private:
    bool Contiene(std::intptr_t codice) const;

    std::vector<std::intptr_t> FCodici;
};
