#include "app/ciclo_eventi.h"

#include "app/ritardo_riconnessione.h"
#include "settings/database.h"
#include "settings/errore_database.h"
#include "settings/eventi_database.h"
#include "settings/impostazioni.h"
#include "settings/sonda_connessioni.h"

#include <exception>
#include <memory>
#include <optional>

namespace {

// A server gone without a word is found within about twice this, by the
// system's probes of the idle connections.
constexpr std::chrono::seconds SilenzioSondato{60};

using TMotivo = TAttesaNotifiche::TMotivo;

// What one try to follow gave.
enum class TEsitoTentativo { Registrato, DaRiprovare, Impossibile };

// The connection and the registration of one stretch of following: the
// registration goes first.
struct TCanale {
    TDatabase database;
    std::unique_ptr<TEventiDatabase> eventi;
};

std::string Impossibili(const TDatabase &database, const std::string &perche)
{
    return "gli avvisi dei cambi di colore non arrivano (" + database.Descrizione() + "): " + perche;
}

// Opens the connection, checks the trigger (once per process), registers
// for the event, and runs `allinea`.
TEsitoTentativo Tenta(TCanale &canale, const TParametriConnessione &connessione, std::int32_t utente,
                      const std::function<void()> &allinea, TAttesaNotifiche &attesa, bool &triggerVisto,
                      std::string &motivo)
{
    try {
        ConnettiDatabase(canale.database, connessione);
        if (!triggerVisto) {
            if (!TriggerEventiPresente(canale.database)) {
                motivo = Impossibili(canale.database, std::string("nella tabella TABX manca il trigger ")
                                                          + NomeTriggerEventi + " (tabx-eventi.sql)");
                return TEsitoTentativo::Impossibile;
            }
            triggerVisto = true;
        }
        attesa.Dimentica();
        canale.eventi = std::make_unique<TEventiDatabase>(
            canale.database, NomeEventoUtente(utente), [&attesa](TEventiDatabase::TNotifica notifica) {
                attesa.Notifica(notifica == TEventiDatabase::TNotifica::Evento ? TMotivo::Evento
                                                                                : TMotivo::ConnessionePersa);
            });
    } catch (const TErroreDatabase &errore) {
        if (errore.CanaleEventiRifiutato()) {
            motivo = Impossibili(canale.database,
                                 "il server non accetta la connessione per gli eventi (la sua porta "
                                 "ausiliaria, RemoteAuxPort in firebird.conf, è chiusa o irraggiungibile: "
                                 + errore.Testo() + ")");
            return TEsitoTentativo::Impossibile;
        }
        motivo = errore.what();
        return TEsitoTentativo::DaRiprovare;
    } catch (const std::exception &errore) {
        motivo = errore.what();
        return TEsitoTentativo::DaRiprovare;
    }
    try {
        allinea();
    } catch (const std::exception &errore) {
        motivo = errore.what();
        return TEsitoTentativo::DaRiprovare;
    }
    // Every connection is open now: the state's, this one and its event
    // channel.
    SondaConnessioniTcp(SilenzioSondato);
    return TEsitoTentativo::Registrato;
}

} // namespace

TFineCiclo SeguiEventi(const TParametriConnessione &connessione, std::int32_t utente,
                       const std::function<void()> &allinea, TAttesaNotifiche &attesa,
                       const TSegnalazione &segnala)
{
    bool triggerVisto = false;
    int tentativo = 0; // failed tries since the channel was last registered
    for (;;) {
        std::optional<TCanale> canale;
        canale.emplace();
        std::string motivo;
        const TEsitoTentativo esito = Tenta(*canale, connessione, utente, allinea, attesa, triggerVisto, motivo);
        if (esito == TEsitoTentativo::Impossibile)
            return {TFineCiclo::TTipo::EventiImpossibili, motivo};
        if (esito == TEsitoTentativo::DaRiprovare) {
            canale.reset();
            if (tentativo == 0)
                segnala("connessione per gli avvisi dei cambi di colore non riuscita, nuovi tentativi fino "
                        "alla fine della sessione: " + motivo);
            ++tentativo;
            if (attesa.AttendiFineSessione(RitardoRiconnessioneCasuale(tentativo)) == TMotivo::FineSessione)
                return {TFineCiclo::TTipo::FineSessione, {}};
            continue;
        }
        if (tentativo > 0)
            segnala("avvisi dei cambi di colore di nuovo attivi (" + canale->database.Descrizione() + ")");
        tentativo = 0;

        // Registered: wait for what comes. At the end the connection is
        // dropped, not detached: whoever ends following (a window that
        // closes) must not wait for a server that may not answer.
        for (;;) {
            const TMotivo arrivato = attesa.Attendi();
            if (arrivato == TMotivo::FineSessione) {
                canale->database.Abbandona();
                return {TFineCiclo::TTipo::FineSessione, {}};
            }
            if (arrivato == TMotivo::ConnessionePersa)
                break;
            try {
                canale->eventi->Rinnova();
            } catch (const std::exception &) {
                break;
            }
            try {
                allinea();
            } catch (const std::exception &errore) {
                segnala(errore.what());
            }
        }
        // The channel is lost: a connection that cannot answer is closed
        // within its bound, and the first try comes after a wait.
        const std::string dove = canale->database.Descrizione();
        canale.reset();
        segnala("connessione per gli avvisi dei cambi di colore interrotta (" + dove
                + "), nuovi tentativi fino alla fine della sessione");
        tentativo = 1;
        if (attesa.AttendiFineSessione(RitardoRiconnessioneCasuale(tentativo)) == TMotivo::FineSessione)
            return {TFineCiclo::TTipo::FineSessione, {}};
    }
}
