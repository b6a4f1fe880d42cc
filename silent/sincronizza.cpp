#include "silent/sincronizza.h"

#include "app/avvio_logon.h"
#include "app/testo_avvio.h"
#include "parameters/parametri.h"
#include "reports/rapporto.h"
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
    SegnalaFallimento(std::string(TestoAvvioFallito) + std::string(TestoConnessioneFallita) + ": "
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

namespace {

// The parameters, within a bound of their own: the system's user database
// (the login's name) may be on the network.
TParametri LeggiParametri(const std::optional<std::string> &testo)
{
    const TSorvegliante sorvegliante(std::chrono::seconds(MargineSecondi), MessaggioParametriNonLetti);
    return AnalizzaParametri(testo);
}

// What the logon did that an administrator looks for in the logs.
void SegnalaEsito(const TRisultatoLogon &risultato, std::int32_t utente)
{
    if (risultato.Esito == TEsitoAvvio::SenzaDesktop)
        SegnalaAvviso("Velaturo: " + risultato.MotivoSenzaDesktop);
    if (risultato.Esito == TEsitoAvvio::NessunColore)
        SegnalaAvviso("Velaturo: " + AvvisoColoreMancante(utente, risultato));
    if (const auto avviso = AvvisoImmagineRimasta(risultato.Esito, risultato.ColoreCorvida, risultato.ImmagineRimasta))
        SegnalaAvviso("Velaturo: " + *avviso);
}

} // namespace

// The logon, top to bottom. What runs before it, in the entry: the password
// hidden and the process made non-dumpable before any library starts, the
// desktop's process settings and the signals before any thread.
void Sincronizza(const std::optional<std::string> &testo, TDesktop &desktop)
{
    // Before the first opening: one still waiting at its bound ends the logon
    // with the failure the window would show.
    ImpostaFineAperturaScaduta(FineAperturaScaduta);
    // Before any thread starts (the time limits' keeper): under Wine a library
    // loaded just after a thread starts costs tens of milliseconds.
    CaricaClientDatabase();
    int esito = 0;
    try {
        TParametri parametri = LeggiParametri(testo);
        // Before anything can fail, so that a notice is never lost.
        for (const std::string &avviso : parametri.Avvisi)
            SegnalaAvviso("Velaturo: " + avviso);
        desktop.ImpostaMantieniImmagini(parametri.MantieniImmagine);
        // Now that the connection's own wait is known: a logon never hangs.
        const int limite = parametri.Connessione.AttesaSecondi + MargineSecondi;
        const TSorvegliante sorvegliante(std::chrono::seconds(limite),
                                         [limite] { return MessaggioTempoScaduto(limite); });
        // Connect, read the desktop and the settings, assign: the one
        // start-up, which --check runs dry.
        TArchivioTABX archivio(parametri.Connessione, parametri.CodiceUtente,
                               TArchivioTABX::TUso::LetturaScrittura);
        SegnalaEsito(EseguiAvvioAlLogon(archivio, desktop), parametri.CodiceUtente);
    } catch (const std::exception &errore) {
        SegnalaFallimento(std::string(TestoAvvioFallito) + errore.what());
        esito = 1;
    }
    // Once the connection is closed (with the store): the work is done.
    TerminaDopoChiusuraConnessioni(esito);
}
