#include "settings/database.h"

#include "settings/client_firebird.h"
#include "settings/errore_database.h"

#include <chrono>
#include <csignal>
#include <memory>

namespace {

// The Firebird client puts its own SIGINT and SIGTERM handlers in place on
// its first connection, and those do not end the process: a program that
// connected could no longer be stopped by Ctrl+C or kill. Keep the handlers
// the process had.
class TGestoriSegnaliConservati
{
public:
    TGestoriSegnaliConservati() : FInt(Leggi(SIGINT)), FTerm(Leggi(SIGTERM)) {}
    ~TGestoriSegnaliConservati()
    {
        std::signal(SIGINT, FInt);
        std::signal(SIGTERM, FTerm);
    }
    TGestoriSegnaliConservati(const TGestoriSegnaliConservati &) = delete;
    TGestoriSegnaliConservati &operator=(const TGestoriSegnaliConservati &) = delete;

private:
    using TGestore = void (*)(int);
    static TGestore Leggi(int segnale)
    {
        const TGestore gestore = std::signal(segnale, SIG_DFL);
        std::signal(segnale, gestore);
        return gestore;
    }

    TGestore FInt;
    TGestore FTerm;
};

struct TRilascioBuilder {
    void operator()(Firebird::IXpbBuilder *builder) const { builder->dispose(); }
};

} // namespace

TDatabase::~TDatabase()
{
    Chiudi();
}

void TDatabase::ImpostaNomeDatabase(const std::string &nome)
{
    FNome = nome;
}

void TDatabase::ImpostaCredenziali(const std::string &utente, const std::string &password)
{
    FUtente = utente;
    FPassword = password;
}

void TDatabase::ImpostaAttesaConnessione(int secondi)
{
    FAttesa = secondi;
}

std::string TDatabase::Descrizione() const
{
    return "Database " + FNome + ", utente " + FUtente;
}

void TDatabase::Fallimento(TStato &stato)
{
    TErroreDatabase errore(Descrizione(), stato.Testo(), stato.Codici());
    if (errore.ConnessionePersa())
        FPersa = true;
    throw errore;
}

void TDatabase::Apri()
{
    Firebird::IMaster *master;
    try {
        master = ClientFirebird();
    } catch (const std::exception &errore) {
        throw TErroreDatabase(Descrizione(), errore.what());
    }
    TStato stato;
    const std::unique_ptr<Firebird::IXpbBuilder, TRilascioBuilder> dpb(
        master->getUtilInterface()->getXpbBuilder(&stato, Firebird::IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&stato, isc_dpb_user_name, FUtente.c_str());
    dpb->insertString(&stato, isc_dpb_password, FPassword.c_str());
    dpb->insertString(&stato, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&stato, isc_dpb_connect_timeout, FAttesa);
    if (stato.Fallito())
        Fallimento(stato);

    Firebird::IProvider *provider = master->getDispatcher();
    const auto inizio = std::chrono::steady_clock::now();
    {
        const TGestoriSegnaliConservati segnali;
        FConnessione = provider->attachDatabase(&stato, FNome.c_str(), dpb->getBufferLength(&stato),
                                                dpb->getBuffer(&stato));
    }
    provider->release();
    if (stato.Fallito()) {
        FConnessione = nullptr;
        // A server that does not answer in time is reported by the client
        // as a rejected connection, which would send the reader the wrong way.
        if (std::chrono::steady_clock::now() - inizio >= std::chrono::seconds(FAttesa)) {
            TErroreDatabase errore(Descrizione(),
                                   "nessuna risposta dal server entro " + std::to_string(FAttesa)
                                       + (FAttesa == 1 ? " secondo (" : " secondi (") + stato.Testo() + ")",
                                   stato.Codici());
            throw errore;
        }
        Fallimento(stato);
    }
    FPersa = false;
}

void TDatabase::Chiudi()
{
    if (FConnessione == nullptr)
        return;
    TStato stato;
    FConnessione->detach(&stato);
    // A connection the server already dropped cannot detach: the client's
    // side of it is released all the same.
    if (stato.Fallito())
        FConnessione->release();
    FConnessione = nullptr;
}

void TDatabase::Riapri()
{
    Chiudi();
    Apri();
}
