#include "silent/sincronizza.h"

#include "app/stato_main.h"
#include "app/testo_avvio.h"
#include "colours/sessione_desktop.h"
#include "parameters/parametri.h"
#include "parameters/rapporto_silenzioso.h"
#include "settings/database.h"
#include "settings/fine_processo.h"
#include "settings/impostazioni.h"
#include "silent/sorvegliante.h"

#include <cstdlib>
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

// At logon the desktop may come up after this program starts (Plasma's
// shell): reading and assigning the colour wait for it this long at most,
// well within the start-up's time limit.
constexpr int AttesaDesktopSecondi = 15;

// Names what did not answer: a database server that a call is still
// waiting for, else the desktop (the only other step that talks to another
// process).
std::string MessaggioTempoScaduto(int secondi)
{
    const std::string entro = " entro " + std::to_string(secondi) + " secondi";
    if (const auto database = AttesaDatabaseInCorso())
        return std::string(TestoAvvioFallito) + *database + ": avvio non concluso" + entro
            + ", il server del database non risponde";
    const char *display = std::getenv("DISPLAY");
    const std::string dove = display != nullptr && *display != '\0' ? std::string(" (display ") + display + ")" : "";
    return std::string(TestoAvvioFallito) + "Avvio non concluso" + entro + ": il desktop non risponde" + dove;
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
            const std::string messaggio = std::string(TestoAvvioFallito)
                + "lettura dei parametri non conclusa entro " + std::to_string(MargineSecondi) + " secondi";
            const TSorvegliante sorvegliante(std::chrono::seconds(MargineSecondi),
                                             [messaggio] { return messaggio; });
            parametri = AnalizzaParametri(testo);
        }
        // A session no backend knows gets nothing written, and says so.
        if (const auto motivo = SessioneSenzaDesktop()) {
            SegnalaAvvisoSilenzioso("Velaturo: " + *motivo);
            TerminaDopoChiusuraConnessioni(0);
        }
        ImpostaAttesaDesktop(std::chrono::seconds(AttesaDesktopSecondi));
        const int limite = parametri.Connessione.AttesaSecondi + MargineSecondi;
        const TSorvegliante sorvegliante(std::chrono::seconds(limite),
                                         [limite] { return MessaggioTempoScaduto(limite); });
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
