#pragma once

#include <firebird/Interface.h>

#include <cstdint>
#include <string>
#include <vector>

// The Firebird client library, loaded the first time a connection needs it
// and kept for the process's life, so that a program that never connects
// does not need it. Throws std::runtime_error naming the library when it
// cannot be loaded.
Firebird::IMaster *ClientFirebird();

// Loads the named client library; the same failure as above.
Firebird::IMaster *CaricaClientFirebird(const std::string &libreria);

// A status vector for one call into the client, released on the way out.
class TStato
{
public:
    TStato();
    ~TStato();
    TStato(const TStato &) = delete;
    TStato &operator=(const TStato &) = delete;

    Firebird::CheckStatusWrapper *operator&() { return &FStato; }
    bool Fallito() const { return (FStato.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }

    // The client's own text for the failure, lines joined by "\n".
    std::string Testo();
    // The error codes of the failure, outermost first.
    std::vector<std::intptr_t> Codici() const;

private:
    Firebird::CheckStatusWrapper FStato;
};
