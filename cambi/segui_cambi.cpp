#include "cambi/segui_cambi.h"

#include <chrono>

#include <exception>
#include <memory>

namespace {

using TMotivo = TAttesaNotifiche::TMotivo;

// What one try to follow gave.
enum class TEsitoTentativo { Registrato, DaRiprovare, Impossibile };

std::string Impossibili(const TCanaleCambi &canale, const std::string &perche)
{
    return "gli avvisi dei cambi di colore non arrivano (" + canale.Descrizione() + "): " + perche;
}

// Opens the channel, asks whether the server posts the changes (once, until
// it has answered), registers for them, and runs `allinea`.
TEsitoTentativo Tenta(TCanaleCambi &canale, const std::function<void()> &allinea, TAttesaNotifiche &attesa,
                      bool &verificato, std::string &motivo)
{
    try {
        canale.Connetti();
        if (!verificato) {
            canale.Verifica();
            verificato = true;
        }
        attesa.Dimentica();
        canale.Registra([&attesa](TCanaleCambi::TNotifica notifica) {
            attesa.Notifica(notifica == TCanaleCambi::TNotifica::Evento ? TMotivo::Evento
                                                                        : TMotivo::ConnessionePersa);
        });
    } catch (const TErroreCanale &errore) {
        if (errore.Tipo() == TErroreCanale::TTipo::Impossibile) {
            motivo = Impossibili(canale, errore.what());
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
    canale.Sorveglia();
    return TEsitoTentativo::Registrato;
}

} // namespace

TFineCiclo SeguiCambi(const TCreaCanale &creaCanale, const std::function<void()> &allinea,
                      TAttesaNotifiche &attesa, const TSegnalazione &segnala, const TPauseTentativi &pause)
{
    // Whether the session ended during the wait before try `tentativo`.
    const auto finitaNellaPausa = [&](int tentativo) {
        const auto ritardo = RitardoRiconnessione(tentativo, pause.caso ? pause.caso() : CasoRiconnessione());
        const TMotivo motivo = pause.attendi ? pause.attendi(ritardo) : attesa.AttendiFineSessione(ritardo);
        return motivo == TMotivo::FineSessione;
    };
    bool verificato = false;
    int tentativo = 0; // failed tries since the channel was last registered
    // Why the last failed try failed, as said: each new reason is said once,
    // so that a server that now refuses the login, say, is named as such.
    std::string motivoDetto;
    for (;;) {
        std::unique_ptr<TCanaleCambi> canale = creaCanale();
        std::string motivo;
        const TEsitoTentativo esito = Tenta(*canale, allinea, attesa, verificato, motivo);
        if (esito == TEsitoTentativo::Impossibile)
            return {TFineCiclo::TTipo::EventiImpossibili, motivo};
        if (esito == TEsitoTentativo::DaRiprovare) {
            canale.reset();
            if (motivo != motivoDetto) {
                segnala(std::string("connessione per gli avvisi dei cambi di colore ")
                        + (tentativo == 0 ? "non riuscita" : "ancora non riuscita")
                        + ", nuovi tentativi fino alla fine della sessione: " + motivo);
                motivoDetto = motivo;
            }
            ++tentativo;
            if (finitaNellaPausa(tentativo))
                return {TFineCiclo::TTipo::FineSessione, {}};
            continue;
        }
        if (tentativo > 0)
            segnala("avvisi dei cambi di colore di nuovo attivi (" + canale->Descrizione() + ")");
        tentativo = 0;
        motivoDetto.clear();
        auto ultimaLettura = std::chrono::steady_clock::now();

        // Registered: wait for what comes. At the end the channel is
        // dropped, not closed: whoever ends following (a window that
        // closes) must not wait for a server that may not answer.
        for (;;) {
            const TMotivo arrivato = attesa.Attendi();
            if (arrivato == TMotivo::FineSessione) {
                canale->Abbandona();
                return {TFineCiclo::TTipo::FineSessione, {}};
            }
            if (arrivato == TMotivo::ConnessionePersa)
                break;
            // A change soon after the last read waits out the interval: the
            // changes posted meanwhile come with the registration renewed
            // after it, and are read together.
            const auto trascorso = std::chrono::steady_clock::now() - ultimaLettura;
            if (trascorso < IntervalloLetture) {
                const auto resto = std::chrono::ceil<std::chrono::milliseconds>(IntervalloLetture - trascorso);
                const TMotivo dopo = pause.attendiLettura ? pause.attendiLettura(resto) : attesa.AttendiFineSessione(resto);
                if (dopo == TMotivo::FineSessione) {
                    canale->Abbandona();
                    return {TFineCiclo::TTipo::FineSessione, {}};
                }
            }
            try {
                canale->Rinnova();
            } catch (const std::exception &) {
                break;
            }
            try {
                allinea();
            } catch (const std::exception &errore) {
                segnala(errore.what());
            }
            ultimaLettura = std::chrono::steady_clock::now();
        }
        // The channel is lost: a connection that cannot answer is closed
        // within its bound, and the first try comes after a wait.
        const std::string dove = canale->Descrizione();
        canale.reset();
        segnala("connessione per gli avvisi dei cambi di colore interrotta (" + dove
                + "), nuovi tentativi fino alla fine della sessione");
        tentativo = 1;
        if (finitaNellaPausa(tentativo))
            return {TFineCiclo::TTipo::FineSessione, {}};
    }
}
