#include "silent/sincronizza.h"

#include "app/avvio_logon.h"
#include "app/testo_avvio.h"
#include "parameters/parametri.h"
#include "parameters/rapporto_silenzioso.h"
#include "settings/apertura_connessione.h"
#include "settings/database.h"
#include "settings/fine_processo.h"
#include "settings/archivio_tabx.h"
#include "silent/limiti_silenziosi.h"
#include "silent/sorvegliante.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

namespace {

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

void Sincronizza(const std::optional<std::string> &testo, TDesktop &desktop)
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
        const int limite = parametri.Connessione.AttesaSecondi + MargineSecondi;
        const TSorvegliante sorvegliante(std::chrono::seconds(limite),
                                         [limite] { return MessaggioTempoScaduto(limite); });
        TArchivioTABX archivio(std::move(parametri.Connessione), parametri.CodiceUtente,
                               TArchivioTABX::TUso::LetturaScrittura);
        const TRisultatoLogon risultato = EseguiAvvioAlLogon(archivio, desktop);
        // A session no backend knows gets nothing written, and says so.
        if (risultato.Esito == TEsitoAvvio::SenzaDesktop && !risultato.MotivoSenzaDesktop.empty())
            SegnalaAvvisoSilenzioso("Velaturo: " + risultato.MotivoSenzaDesktop);
        if (risultato.Esito == TEsitoAvvio::NessunColore)
            SegnalaAvvisoSilenzioso("Velaturo: " + AvvisoColoreMancante(parametri.CodiceUtente, risultato));
    } catch (const std::exception &errore) {
        SegnalaFallimentoSilenzioso(std::string(TestoAvvioFallito) + errore.what());
        esito = 1;
    }
    // The connection closed with the store; the work is done.
    TerminaDopoChiusuraConnessioni(esito);
}
