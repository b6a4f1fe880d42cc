#include "logon/logon.h"

#include "app/messaggi_avvio.h"
#include "app/vista_muta.h"
#include "logon/avvio_logon.h"
#include "logon/limiti.h"
#include "logon/resoconto.h"
#include "logon/segui.h"
#include "logon/verifica.h"
#include "parameters/parametri.h"
#include "reports/rapporto.h"
#include "sessione/fine_sessione.h"
#include "sessione/sorvegliante.h"
#include "settings/apertura_connessione.h"
#include "settings/archivio_tabx.h"
#include "settings/database.h"
#include "settings/fine_processo.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace {

// What the three modes are given.
struct TImpostazioneLogon {
    TArchivioTABX::TUso uso;
    // The check's reader: the watched store, the dry desktop, its lines.
    bool verifica;
    // What comes after the start-up: the end, or following.
    bool segue;
};

TImpostazioneLogon Impostazione(TModoLogon modo)
{
    switch (modo) {
    case TModoLogon::Verifica:
        return {TArchivioTABX::TUso::Lettura, true, false};
    case TModoLogon::Segui:
        return {TArchivioTABX::TUso::LetturaScrittura, false, true};
    case TModoLogon::Sincronizza:
        break;
    }
    return {TArchivioTABX::TUso::LetturaScrittura, false, false};
}

// An opening of the connection still waiting at its bound: a logon that ends
// after its start-up has nothing else to do, so the failure is reported as
// the start-up's own and the process ends.
[[noreturn]] void FineAperturaScaduta(const std::string &fallimento)
{
    SegnalaFallimento(std::string(TestoAvvioFallito) + std::string(TestoConnessioneFallita) + ": " + fallimento);
    std::_Exit(1);
}

[[noreturn]] void FineAperturaScadutaVerifica(const std::string &fallimento)
{
    RispondiAperturaScaduta(fallimento);
    std::_Exit(1);
}

// The process's set-up for the logon, before any thread starts.
void PreparaProcesso(const TImpostazioneLogon &impostazione)
{
    // A logon that ends after its start-up ends at an opening's bound; the
    // follower opens again and again, and must outlive a slow one.
    if (!impostazione.segue)
        ImpostaFineAperturaScaduta(impostazione.verifica ? FineAperturaScadutaVerifica : FineAperturaScaduta);
    // Before any thread starts (the time limits' keeper): under Wine a library
    // loaded just after a thread starts costs tens of milliseconds.
    CaricaClientDatabase();
}

// The parameters, within a bound of their own: the system's user database
// (the login's name) may be on the network.
TParametri LeggiParametri(const std::optional<std::string> &testo, const TResoconto &resoconto)
{
    const TSorvegliante sorvegliante(std::chrono::seconds(MargineSecondi), MessaggioParametriNonLetti,
                                     resoconto.RapportoScadenza());
    return AnalizzaParametri(testo);
}

// Connect, read the desktop and the settings, assign: the one start-up, on
// the store and the desktop the mode gives it, then what the reader is told
// of it, within the logon's bound: now that the connection's own wait is
// known, a logon never hangs.
std::optional<TRisultatoLogon> AvviaERiferisci(const TImpostazioneLogon &impostazione, const TParametri &parametri,
                                               TArchivioImpostazioni &archivio, TDesktop &desktop,
                                               TStatoMain &stato, TResoconto &resoconto)
{
    const int limite = parametri.Connessione.AttesaSecondi + MargineSecondi;
    const TSorvegliante sorvegliante(
        std::chrono::seconds(limite), [limite] { return MessaggioTempoScaduto(limite); },
        resoconto.RapportoScadenza());
    std::optional<TRisultatoLogon> risultato;
    std::string fallimento;
    try {
        risultato = EseguiAvvioAlLogon(archivio, desktop, stato, impostazione.verifica);
    } catch (const std::exception &errore) {
        fallimento = errore.what();
    }
    resoconto.Esito(risultato, parametri, fallimento);
    return risultato;
}

} // namespace

// The logon, top to bottom. What runs before it, in the entry: the password
// hidden and the process made non-dumpable before any library starts, the
// desktop's process settings and the signals before any thread.
void EseguiLogon(TModoLogon modo, const std::optional<std::string> &testo, TDesktop &desktopReale)
{
    const TImpostazioneLogon impostazione = Impostazione(modo);
    const std::unique_ptr<TResoconto> resoconto = impostazione.verifica ? ResocontoVerifica() : ResocontoNeiRegistri();
    const std::unique_ptr<TIstanzaUnica> istanza = impostazione.segue ? IstanzaDellaSessione(*resoconto) : nullptr;
    PreparaProcesso(impostazione);
    try {
        const TParametri parametri = LeggiParametri(testo, *resoconto);
        // Before anything can fail, so that a notice is never lost.
        resoconto->ParametriLetti(parametri);

        TArchivioTABX reale(parametri.Connessione, parametri.CodiceUtente, impostazione.uso);
        TArchivioImpostazioni &archivio = resoconto->Archivio(reale);
        TDesktop &desktop = resoconto->Desktop(desktopReale);
        desktop.ImpostaMantieniImmagini(parametri.MantieniImmagine);
        TVistaMuta vista;
        TStatoMain stato(vista, desktop);
        // At the end of the session the follower ends at once, whatever it is
        // doing: the session must not wait for the server, which sees the
        // connections drop. A desktop write is atomic; reads write nothing.
        // Watched from before the start-up: a session that ends while it runs
        // is not missed.
        std::optional<TFineSessione> fineSessione;
        if (impostazione.segue)
            fineSessione.emplace([] { TerminaDopoChiusuraConnessioni(0); });

        const auto risultato = AvviaERiferisci(impostazione, parametri, archivio, desktop, stato, *resoconto);
        // A session no backend knows has nothing to follow.
        if (impostazione.segue && risultato && risultato->Esito != TEsitoAvvio::SenzaDesktop)
            SeguiDopoIlLogon(parametri, stato, desktop, *resoconto);
    } catch (const std::exception &errore) {
        resoconto->Fallimento(errore.what());
    }
    // Once the connection is closed (with the store): the work is done.
    TerminaDopoChiusuraConnessioni(resoconto->CodiceUscita());
}
