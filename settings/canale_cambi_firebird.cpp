/*
 * Turns a Firebird connection and a registration for one user's event into a change channel. The
 * factory at the end gives each try a new channel with its own connection. Connetti has to come
 * first, since Verifica and Registra work on the open connection, and Rinnova needs the
 * registration that Registra made. Failures of the client pass through as TErroreDatabase, except
 * those that Traduci or Verifica report as impossible.
 */
#include "settings/canale_cambi_firebird.h"

#include "settings/database.h"
#include "settings/errore_database.h"
#include "settings/eventi_database.h"
#include "settings/impostazioni.h"
#include "settings/sonda_connessioni.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace {

// A server gone without a word is found within about twice this, by the
// system's probes of the idle connections.
constexpr std::chrono::seconds SilenzioSondato{60};

// Runs a call of the client; a refused event channel cannot get better.
template<typename TChiamata>
void Traduci(TChiamata &&chiamata)
{
    try {
        chiamata();
    } catch (const TErroreDatabase &errore) {
        // Rethrown unchanged, so the caller still gets the TErroreDatabase with its codes.
        if (!errore.CanaleEventiRifiutato())
            throw;
        throw TErroreCanale(TErroreCanale::TTipo::Impossibile,
                            "il server non accetta la connessione per gli eventi (la sua porta ausiliaria, "
                            "RemoteAuxPort in firebird.conf, è chiusa o irraggiungibile: "
                                + errore.Testo() + ")");
    }
}

class TCanaleFirebird final : public TCanaleCambi
{
public:
    TCanaleFirebird(std::shared_ptr<const TParametriConnessione> connessione, std::int32_t utente)
        : FConnessione(std::move(connessione)), FUtente(utente)
    {
    }

    std::string Descrizione() const override { return FDatabase.Descrizione(); }

    void Connetti() override
    {
        Traduci([this] { ConnettiDatabase(FDatabase, *FConnessione); });
    }

    void Verifica() override
    {
        bool presente = false;
        // A trigger that is present but inactive counts as missing, because the query counts only
        // active ones.
        Traduci([this, &presente] { presente = TriggerEventiPresente(FDatabase); });
        if (!presente)
            throw TErroreCanale(TErroreCanale::TTipo::Impossibile, std::string("nella tabella TABX manca il trigger ")
                                                                       + NomeTriggerEventi + " (tabx-eventi.sql)");
    }

    void Registra(TAvviso avviso) override
    {
        Traduci([this, &avviso] {
            FEventi = std::make_unique<TEventiDatabase>(
                FDatabase, NomeEventoUtente(FUtente),
                [avviso = std::move(avviso)](TEventiDatabase::TNotifica notifica) {
                    // Runs on the client's thread with the callback's mutex held: renewing or
                    // destroying the registration from inside avviso would lock that mutex again
                    // and hang.
                    avviso(notifica == TEventiDatabase::TNotifica::Evento ? TNotifica::Evento
                                                                           : TNotifica::ConnessionePersa);
                });
        });
    }

    // FEventi is null until Registra has succeeded.
    void Rinnova() override { FEventi->Rinnova(); }

    // Every connection is open now: the state's, this one and its event
    // channel.
    void Sorveglia() override { SondaConnessioniTcp(SilenzioSondato); }

    // Marks the connection as lost, so the destructor of FEventi releases its handle without
    // asking the server to cancel.
    void Abbandona() override { FDatabase.Abbandona(); }

private:
    std::shared_ptr<const TParametriConnessione> FConnessione;
    std::int32_t FUtente;
    // The registration goes first, then the connection.
    TDatabase FDatabase;
    std::unique_ptr<TEventiDatabase> FEventi;
};

} // namespace

TCreaCanale CanaleCambiFirebird(TParametriConnessione connessione, std::int32_t utente)
{
    // One read-only copy shared by the factory and its channels, so a channel may outlive the
    // factory.
    auto condivisa = std::make_shared<const TParametriConnessione>(std::move(connessione));
    return [condivisa, utente]() -> std::unique_ptr<TCanaleCambi> {
        return std::make_unique<TCanaleFirebird>(condivisa, utente);
    };
}
