#include "settings/database.h"

#include "settings/apertura_connessione.h"
#include "settings/client_firebird.h"
#include "settings/errore_database.h"
#include "settings/libreria_dinamica.h"

#include <chrono>
#include <csignal>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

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

// The waits for a database server in progress in the process, for a
// watchdog that must say what did not answer.
std::mutex MutexAttese;
std::map<std::uint64_t, std::string> Attese;
std::uint64_t UltimaAttesa = 0;

std::uint64_t IniziaAttesa(const std::string &dove)
{
    const std::lock_guard blocco(MutexAttese);
    Attese.emplace(++UltimaAttesa, dove);
    return UltimaAttesa;
}

void FinisciAttesa(std::uint64_t attesa)
{
    const std::lock_guard blocco(MutexAttese);
    Attese.erase(attesa);
}

// The same for opening a connection.
class TAttesaApertura
{
public:
    explicit TAttesaApertura(const std::string &dove) : FAttesa(IniziaAttesa(dove)) {}
    ~TAttesaApertura() { FinisciAttesa(FAttesa); }
    TAttesaApertura(const TAttesaApertura &) = delete;
    TAttesaApertura &operator=(const TAttesaApertura &) = delete;

private:
    std::uint64_t FAttesa;
};

std::string Secondi(int secondi)
{
    return std::to_string(secondi) + (secondi == 1 ? " secondo" : " secondi");
}

} // namespace

void CaricaClientDatabase()
{
    try {
        ClientFirebird();
    } catch (const std::exception &) {
        return;
    }
    TieniLibrerieDellApertura();
}

std::optional<std::string> AttesaDatabaseInCorso()
{
    const std::lock_guard blocco(MutexAttese);
    if (Attese.empty())
        return std::nullopt;
    return Attese.begin()->second;
}

TDatabase::TChiamata::TChiamata(TDatabase &database)
    : FDatabase(database), FAttesa(IniziaAttesa(database.Descrizione()))
{
    FDatabase.FLimite.Arma(std::chrono::seconds(FDatabase.AttesaRisposta()));
}

TDatabase::TChiamata::~TChiamata()
{
    FDatabase.FLimite.Disarma();
    FinisciAttesa(FAttesa);
}

// From the keeper of limits (common/scadenza.h) while a call waits. For a connection to a server
// the client closes the connection's socket, which wakes the waiting call
// with a network error; that cannot be done by asking the server to cancel,
// since the server is what does not answer.
void TDatabase::Taglia()
{
    FTagliata = true;
    TStato stato;
    FConnessione->cancelOperation(&stato, fb_cancel_abort);
}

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
    if (FTagliata) {
        // Without the codes of a lost connection: the same operation is not
        // tried again, which would double the wait.
        FPersa = true;
        throw TErroreDatabase(Descrizione(), "nessuna risposta dal server entro " + Secondi(AttesaRisposta())
                                                 + ", connessione chiusa (" + stato.Testo() + ")");
    }
    FallimentoDelClient(stato.Testo(), stato.Codici());
}

void TDatabase::FallimentoDelClient(const std::string &testo, std::vector<std::intptr_t> codici)
{
    TErroreDatabase errore = TErroreDatabase::DelClient(Descrizione(), testo, std::move(codici));
    if (errore.ConnessionePersa())
        FPersa = true;
    throw errore;
}

void TDatabase::Apri()
{
    FTagliata = false;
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

    const auto *inizioParametri = dpb->getBuffer(&stato);
    const std::vector<unsigned char> parametri(inizioParametri, inizioParametri + dpb->getBufferLength(&stato));
    Firebird::IProvider *provider = master->getDispatcher();
    const auto inizio = std::chrono::steady_clock::now();
    TEsitoApertura esito;
    {
        // The client's own timeout covers only the server's first answer;
        // the rest of the opening (login, encryption) is bounded here.
        const TGestoriSegnaliConservati segnali;
        const TAttesaApertura attesa(Descrizione());
        const std::string nessunaRisposta = "nessuna risposta dal server entro " + Secondi(AttesaRisposta());
        esito = ApriConnessioneLimitata(provider, FNome, parametri, std::chrono::seconds(AttesaRisposta()),
                                        TErroreDatabase(Descrizione(), nessunaRisposta).what());
    }
    provider->release();
    if (esito.connessione == nullptr) {
        const std::string testoClient = esito.testo.empty() ? "" : " (" + esito.testo + ")";
        if (esito.scaduta)
            throw TErroreDatabase(Descrizione(),
                                  "nessuna risposta dal server entro " + Secondi(AttesaRisposta()) + testoClient);
        // A server that does not answer in time is reported by the client
        // as a rejected connection, which would send the reader the wrong way.
        if (std::chrono::steady_clock::now() - inizio >= std::chrono::seconds(FAttesa)) {
            throw TErroreDatabase(Descrizione(), "nessuna risposta dal server entro " + Secondi(FAttesa) + testoClient,
                                  esito.codici);
        }
        FallimentoDelClient(esito.testo, esito.codici);
    }
    FConnessione = esito.connessione;
    FPersa = false;
}

void TDatabase::Chiudi()
{
    if (FConnessione == nullptr)
        return;
    TStato stato;
    // A detach that succeeds releases the connection's handle, which the
    // keeper of limits might still be cutting: a reference of its own keeps
    // the handle alive until the limit is disarmed.
    FConnessione->addRef();
    {
        const TChiamata chiamata(*this);
        FConnessione->detach(&stato);
    }
    // A connection the server already dropped cannot detach: the client's
    // side of it is released all the same.
    if (stato.Fallito())
        FConnessione->release();
    FConnessione->release();
    FConnessione = nullptr;
}

void TDatabase::Abbandona()
{
    if (FConnessione == nullptr)
        return;
    FTagliata = true;
    FPersa = true;
    TStato stato;
    FConnessione->cancelOperation(&stato, fb_cancel_abort);
}

void TDatabase::Riapri()
{
    Chiudi();
    Apri();
}
