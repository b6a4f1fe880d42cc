#include "silent/sincronizza.h"

#include "app/stato_main.h"
#include "app/testo_avvio.h"
#include "colours/sessione_desktop.h"
#include "parameters/parametri.h"
#include "reports/rapporto.h"
#include "settings/apertura_connessione.h"
#include "settings/database.h"
#include "settings/fine_processo.h"
#include "settings/impostazioni.h"
#include "silent/limiti_silenziosi.h"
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

// At logon the desktop may come up after this program starts (Plasma's
// shell): reading and assigning the colour wait for it this long at most,
// well within the start-up's time limit.
constexpr int AttesaDesktopSecondi = 15;

// An opening of the connection still waiting at its bound: there is nothing
// else to do at logon, so the failure is reported as the start-up's own and
// the process ends.
[[noreturn]] void FineAperturaScaduta(const std::string &fallimento)
{
    SegnalaFallimentoSilenzioso(std::string(TestoAvvioFallito) + std::string(TestoConnessioneFallita) + ": "
                                + fallimento);
    std::_Exit(1);
}

} // namespace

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

std::string MessaggioParametriNonLetti()
{
    return std::string(TestoAvvioFallito) + "lettura dei parametri non conclusa entro "
        + std::to_string(MargineSecondi) + " secondi";
}

std::string AvvisoColoreMancante(std::int32_t utente, const std::string &database)
{
    return "nessun colore Corvida valido per il codice utente " + std::to_string(utente) + " ("
        + database + ")";
}

void Sincronizza(const std::optional<std::string> &testo)
{
    int esito = 0;
    ImpostaFineAperturaScaduta(FineAperturaScaduta);
    // Before the time limit starts the process's thread for limits.
    CaricaClientDatabase();
    try {
        TParametri parametri;
        {
            const TSorvegliante sorvegliante(std::chrono::seconds(MargineSecondi), MessaggioParametriNonLetti);
            parametri = AnalizzaParametri(testo);
        }
        for (const std::string &avviso : parametri.Avvisi)
            SegnalaAvvisoSilenzioso("Velaturo: " + avviso);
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
            SegnalaAvvisoSilenzioso("Velaturo: " + AvvisoColoreMancante(stato.Utente(), stato.DescrizioneDatabase()));
    } catch (const std::exception &errore) {
        SegnalaFallimentoSilenzioso(std::string(TestoAvvioFallito) + errore.what());
        esito = 1;
    }
    // The connection closed with the state; the work is done.
    TerminaDopoChiusuraConnessioni(esito);
}
