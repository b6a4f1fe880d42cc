#include "app/sincronizza.h"

#include "app/parametri.h"
#include "app/rapporto_silenzioso.h"
#include "app/sorvegliante.h"
#include "app/stato_main.h"
#include "app/testo_avvio.h"
#include "settings/fine_processo.h"
#include "settings/impostazioni.h"

#include <exception>
#include <string>

namespace {

// Nothing to show in the silent mode.
class TVistaMuta : public TVistaMain
{
public:
    void MostraColoreWindows(TColor) override {}
    void MostraColoreCorvida(TColor) override {}
    void MostraAssegnazioneAutomatica(bool) override {}
};

// A logon script must not wait for ever: the start-up gets the connection's
// wait plus this much for everything else.
constexpr int MargineSecondi = 30;

int LimiteSecondi(const TListaParametri &parametri)
{
    try {
        return AttesaConnessione(parametri) + MargineSecondi;
    } catch (const std::exception &) {
        return AttesaConnessionePredefinita + MargineSecondi; // the start-up reports the value
    }
}

std::string MessaggioTempoScaduto(const TListaParametri &parametri, int secondi)
{
    const auto valore = [&](const char *nome) { return parametri.Valore(nome).value_or(""); };
    return std::string(TestoAvvioFallito) + "Database " + valore(ParametroServer) + ":"
        + valore(ParametroAlias) + ", utente " + valore(ParametroUtente)
        + ": avvio non concluso entro " + std::to_string(secondi)
        + " secondi, il server del database o il desktop non rispondono";
}

// What an administrator looks for in the logon logs to find the users still
// to be configured: keep the wording stable.
std::string AvvisoColoreMancante(const TStatoMain &stato)
{
    return "Velaturo: nessun colore Corvida valido per il codice utente " + std::to_string(stato.Utente())
        + " (" + stato.DescrizioneDatabase() + ")";
}

} // namespace

void Sincronizza(const std::optional<std::string> &parametri)
{
    const TListaParametri letti = DividiParametri(parametri.value_or(""));
    const int limite = LimiteSecondi(letti);
    int esito = 0;
    {
        const TSorvegliante sorvegliante(std::chrono::seconds(limite), MessaggioTempoScaduto(letti, limite));
        TVistaMuta vista;
        try {
            TStatoMain stato(vista);
            stato.FormCreate(parametri);
            if (!stato.ColoreCorvidaSalvato())
                SegnalaAvvisoSilenzioso(AvvisoColoreMancante(stato));
        } catch (const std::exception &errore) {
            SegnalaFallimentoSilenzioso(std::string(TestoAvvioFallito) + errore.what());
            esito = 1;
        }
    }
    // The connection closed with the state; the work is done.
    TerminaDopoChiusuraConnessioni(esito);
}
