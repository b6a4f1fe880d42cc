#include "sessione/sorvegliante.h"

#include "common/scadenza.h"

#include <cstdlib>
#include <utility>

// Kept by the process's one keeper of limits (common/scadenza.h), which also
// bounds the calls into the database client: a logon starts one thread of
// its own for all of its limits (and, on Linux, one for the signals,
// segnali_linux.cpp).
struct TSorvegliante::TDati {
    TDati(std::function<std::string()> messaggio, TRapporto rapporto)
        : scadenza([this] { Scaduto(); }), messaggio(std::move(messaggio)), rapporto(rapporto)
    {
    }

    // Under the keeper's lock: a limit that goes away now waits for the end.
    void Scaduto()
    {
        rapporto(messaggio());
        std::_Exit(1);
    }

    TScadenza scadenza;
    std::function<std::string()> messaggio;
    TRapporto rapporto;
};

TSorvegliante::TSorvegliante(std::chrono::seconds limite, std::function<std::string()> messaggio,
                             TRapporto rapporto)
    : FDati(std::make_unique<TDati>(std::move(messaggio), rapporto))
{
    FDati->scadenza.Arma(limite);
}

TSorvegliante::~TSorvegliante() = default;
