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
#include <utility>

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
// wait plus this much for everything else, and reading the parameters (the
// system's user database may be on the network) gets this much alone.
constexpr int MargineSecondi = 30;

std::string MessaggioTempoScaduto(const TParametriConnessione &connessione, int secondi)
{
    return std::string(TestoAvvioFallito) + "Database " + connessione.Server + ":" + connessione.Alias
        + ", utente " + connessione.Utente + ": avvio non concluso entro " + std::to_string(secondi)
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

void Sincronizza(const std::optional<std::string> &testo)
{
    int esito = 0;
    try {
        TParametri parametri;
        {
            const TSorvegliante sorvegliante(std::chrono::seconds(MargineSecondi),
                                             std::string(TestoAvvioFallito)
                                                 + "lettura dei parametri non conclusa entro "
                                                 + std::to_string(MargineSecondi) + " secondi");
            parametri = AnalizzaParametri(testo);
        }
        const int limite = parametri.Connessione.AttesaSecondi + MargineSecondi;
        const TSorvegliante sorvegliante(std::chrono::seconds(limite),
                                         MessaggioTempoScaduto(parametri.Connessione, limite));
        TVistaMuta vista;
        TStatoMain stato(vista);
        stato.FormCreate(std::move(parametri));
        if (!stato.ColoreCorvidaSalvato())
            SegnalaAvvisoSilenzioso(AvvisoColoreMancante(stato));
    } catch (const std::exception &errore) {
        SegnalaFallimentoSilenzioso(std::string(TestoAvvioFallito) + errore.what());
        esito = 1;
    }
    // The connection closed with the state; the work is done.
    TerminaDopoChiusuraConnessioni(esito);
}
