#include "settings/eventi_database.h"

#include "settings/client_firebird.h"
#include "settings/database.h"
#include "settings/errore_database.h"
#include "settings/query.h"
#include "settings/transazione.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace {

// The event parameter block for one event: its version, the name with its
// length, and the count the server last sent (4 bytes, least significant
// first), which starts at 0.
std::vector<unsigned char> BloccoEvento(const std::string &nome)
{
    if (nome.empty() || nome.size() > 255)
        throw std::invalid_argument("nome di evento non valido: \"" + nome + "\"");
    std::vector<unsigned char> blocco(2 + nome.size() + 4, 0);
    blocco[0] = 1; // EPB_version1
    blocco[1] = static_cast<unsigned char>(nome.size());
    std::copy(nome.begin(), nome.end(), blocco.begin() + 2);
    return blocco;
}

} // namespace

std::string NomeEventoUtente(std::int32_t utente)
{
    return "velaturo_" + std::to_string(utente > 0 ? utente : 0);
}

bool TriggerEventiPresente(TDatabase &database)
{
    TTransazione transazione(database);
    transazione.Avvia(TAccesso::Lettura);
    TQuery query(database, transazione);
    query.ImpostaSQL({"SELECT COUNT(*) AS ATTIVI FROM RDB$TRIGGERS",
                      "WHERE (RDB$TRIGGER_NAME = :NOME) AND (RDB$RELATION_NAME = 'TABX')",
                      "AND (COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0)"});
    query.LegaTesto("NOME", NomeTriggerEventi);
    query.Apri();
    const bool presente = query.CampoIntero("ATTIVI") > 0;
    query.Chiudi();
    transazione.Conferma();
    return presente;
}

// What the client calls back: it keeps the counts the server sent and tells
// the owner. A registration cancelled on purpose tells nothing.
//
// The client keeps a reference of its own to it for as long as it keeps the
// registration, which may be longer than the owner lives: a registration
// whose channel was lost stays with the connection until the connection is
// released, and only then is the callback released. So it lives until the
// last reference goes, the owner's or the client's.
class TEventiDatabase::TRichiamo final
    : public Firebird::IEventCallbackImpl<TRichiamo, Firebird::CheckStatusWrapper>
{
public:
    // Made with the owner's reference.
    TRichiamo(const std::string &nome, TAvviso avviso) : FBlocco(BloccoEvento(nome)), FAvviso(std::move(avviso)) {}

    void addRef() override { FRiferimenti.fetch_add(1, std::memory_order_relaxed); }
    int release() override
    {
        if (FRiferimenti.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
            return 0;
        }
        return 1;
    }

    // Tells the owner under the lock, so that once Annulla returns nothing
    // reaches the owner any more.
    void eventCallbackFunction(unsigned lunghezza, const unsigned char *eventi) override
    {
        const std::lock_guard blocco(FMutex);
        if (FAnnullato)
            return;
        // Nothing sent: the client lost the event channel.
        if (lunghezza != 0 && eventi != nullptr)
            std::copy_n(eventi, std::min<std::size_t>(lunghezza, FBlocco.size()), FBlocco.begin());
        FAvviso(lunghezza == 0 ? TNotifica::ConnessionePersa : TNotifica::Evento);
    }

    std::vector<unsigned char> Blocco()
    {
        const std::lock_guard blocco(FMutex);
        return FBlocco;
    }

    // Releasing or cancelling a registration calls back with nothing, as a
    // lost channel does: while that is done on purpose, the owner is not told.
    void Annulla(bool annullato = true)
    {
        const std::lock_guard blocco(FMutex);
        FAnnullato = annullato;
    }

private:
    std::atomic<int> FRiferimenti = 1;
    std::mutex FMutex;
    std::vector<unsigned char> FBlocco;
    bool FAnnullato = false;
    TAvviso FAvviso;
};

void TEventiDatabase::TRilascioRichiamo::operator()(TRichiamo *richiamo) const
{
    richiamo->release();
}

TEventiDatabase::TEventiDatabase(TDatabase &database, const std::string &nome, TAvviso avviso)
    : FDatabase(database), FRichiamo(new TRichiamo(nome, std::move(avviso)))
{
    Registra();
}

TEventiDatabase::~TEventiDatabase()
{
    FRichiamo->Annulla();
    if (FEventi == nullptr)
        return;
    if (FDatabase.Connesso() && !FDatabase.ConnessionePersa()) {
        TStato stato;
        const TDatabase::TChiamata chiamata(FDatabase);
        FEventi->cancel(&stato);
        if (!stato.Fallito())
            return; // a cancel that succeeds releases the registration
    }
    FEventi->release();
}

void TEventiDatabase::Rinnova()
{
    if (FEventi != nullptr) {
        // A registration that fired is spent: only its handle is left.
        FRichiamo->Annulla();
        FEventi->release();
        FEventi = nullptr;
        FRichiamo->Annulla(false);
    }
    Registra();
}

void TEventiDatabase::Registra()
{
    if (!FDatabase.Connesso())
        throw TErroreDatabase(FDatabase.Descrizione(), "connessione non aperta");
    const std::vector<unsigned char> blocco = FRichiamo->Blocco();
    TStato stato;
    Firebird::IEvents *eventi;
    {
        // Opening the event channel waits for the server's event port.
        const TDatabase::TChiamata chiamata(FDatabase);
        eventi = FDatabase.Connessione()->queEvents(&stato, FRichiamo.get(), static_cast<unsigned>(blocco.size()),
                                                    blocco.data());
    }
    if (stato.Fallito())
        FDatabase.Fallimento(stato);
    FEventi = eventi;
}
