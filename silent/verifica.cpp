#include "silent/verifica.h"

#include "app/stato_main.h"
#include "app/testo_avvio.h"
#include "colours/colore_hex.h"
#include "colours/sessione_desktop.h"
#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "common/testo.h"
#include "parameters/parametri.h"
#include "reports/rapporto.h"
#include "settings/database.h"
#include "settings/fine_processo.h"
#include "settings/impostazioni.h"
#include "silent/limiti_silenziosi.h"
#include "silent/sorvegliante.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One line of the answer: a message of several lines (the database
// client's) is joined into one.
void Riga(const std::string &etichetta, std::string_view testo)
{
    std::string riga;
    std::size_t inizio = 0;
    while (inizio <= testo.size()) {
        const std::size_t fine = std::min(testo.find('\n', inizio), testo.size());
        const std::string parte = TogliSpazi(testo.substr(inizio, fine - inizio));
        if (!parte.empty())
            riga += (riga.empty() ? "" : " ") + parte;
        inizio = fine + 1;
    }
    ScriviRisposta(etichetta + ": " + riga + "\n");
}

// At the time limit the check says so on its own output, and nothing goes
// to the system's log.
void RispondiTempoScaduto(std::string_view messaggio)
{
    if (messaggio.starts_with(TestoAvvioFallito))
        messaggio.remove_prefix(TestoAvvioFallito.size());
    Riga("--sync adesso", "fallirebbe: " + std::string(messaggio));
}

std::string Millisecondi(std::chrono::steady_clock::duration durata)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(durata).count()) + " ms";
}

// A stored text as the start-up takes it.
std::string DescriviTesto(const std::string &testo)
{
    return testo.empty() ? std::string("nessuno") : "\"" + testo + "\"";
}

// What the sync's start-up does with what was read (TStatoMain::Avvia): a
// colour that is not stored leaves the desktop alone; with the switch on,
// a colour that differs from the desktop's, or a desktop whose colour is
// not known, is assigned.
std::string Verdetto(const std::optional<TColor> &corvida, bool assegnazione, const std::optional<TColor> &desktop,
                     std::int32_t utente, const std::string &database)
{
    if (!corvida) {
        return "niente da fare: " + AvvisoColoreMancante(utente, database);
    }
    if (!assegnazione)
        return "niente da fare: l'assegnazione automatica è spenta";
    if (desktop && *desktop == *corvida)
        return "niente da fare: il desktop mostra già " + ColorToHex(*corvida);
    return "assegnerebbe " + ColorToHex(*corvida);
}

std::string Da(const TOrigine &origine)
{
    using TFonte = TOrigine::TFonte;
    switch (origine.Fonte) {
    case TFonte::RigaDiComando:
        return "dalla riga di comando";
    case TFonte::FileParametri:
        return "dal file dei parametri " + origine.Descrizione();
    case TFonte::FileUtenti:
        return "dal file dei codici utente " + origine.Descrizione();
    case TFonte::FilePassword:
        return "dal file della password " + origine.Descrizione();
    case TFonte::Ambiente:
        return "dalla " + origine.Descrizione();
    }
    return {};
}

// Where each parameter came from, with its value but for the password's;
// then the user code as read, and the notices of the parameter files.
void RispondiOrigini(const TParametri &parametri)
{
    const auto riga = [&](const char *nome) {
        const std::optional<std::string> valore = parametri.Lista.Valore(nome);
        const TOrigine *origine = parametri.Origine(nome);
        if (!valore || origine == nullptr)
            return;
        const std::string mostrato = std::string_view(nome) == ParametroPassword ? "(non mostrata)" : *valore;
        Riga(std::string("parametro ") + nome, mostrato + ", " + Da(*origine));
    };
    for (const char *nome : NomiParametri)
        riga(nome);
    for (const char *nome : NomiParametriFacoltativi)
        riga(nome);
    if (!parametri.Lista.Contiene(ParametroAttesa))
        Riga(std::string("parametro ") + ParametroAttesa,
             std::to_string(parametri.Connessione.AttesaSecondi) + ", il valore predefinito");
    const TOrigine *codice = parametri.Origine(ParametroCodiceUtente);
    Riga("codice utente", std::to_string(parametri.CodiceUtente) + (codice ? ", " + Da(*codice) : ""));
    for (const std::string &avviso : parametri.Avvisi)
        Riga("avviso", avviso);
}

int Controlla(const std::optional<std::string> &testo)
{
    TParametri parametri;
    try {
        const TSorvegliante sorvegliante(std::chrono::seconds(MargineSecondi), MessaggioParametriNonLetti,
                                         RispondiTempoScaduto);
        parametri = AnalizzaParametri(testo);
    } catch (const std::exception &errore) {
        Riga("parametri", errore.what());
        Riga("--sync adesso", std::string("fallirebbe: ") + errore.what());
        return 1;
    }
    RispondiOrigini(parametri);

    const int limite = parametri.Connessione.AttesaSecondi + MargineSecondi;
    const TSorvegliante sorvegliante(
        std::chrono::seconds(limite), [limite] { return MessaggioTempoScaduto(limite); }, RispondiTempoScaduto);

    const TParametriConnessione &connessione = parametri.Connessione;
    const std::string dove = "server " + connessione.Server + ", alias " + connessione.Alias + ", utente "
        + connessione.Utente;
    TDatabase database;
    std::optional<std::string> errore;
    std::optional<TColor> corvida;
    bool assegnazione = false;
    const auto inizio = std::chrono::steady_clock::now();
    try {
        ConnettiDatabase(database, connessione);
        Riga("connessione", dove + ": raggiunta in " + Millisecondi(std::chrono::steady_clock::now() - inizio));
        try {
            // A read-only transaction: nothing is written, and a login that
            // may only read is checked as the sync uses it.
            const std::vector<std::string> testi = LeggiImpostazioni(
                database, {ImpostazioneColoreCorvida, ImpostazioneAssegnazioneAutomatica}, parametri.CodiceUtente);
            corvida = HexToColor(testi[0]);
            assegnazione = InterruttoreAcceso(testi[1]);
            if (corvida)
                Riga("colore Corvida salvato", ColorToHex(*corvida));
            else
                Riga("colore Corvida salvato",
                     DescriviTesto(testi[0]) + (testi[0].empty() ? "" : ", non è un colore"));
            Riga("assegnazione automatica salvata",
                 DescriviTesto(testi[1]) + (assegnazione ? ", accesa" : ", spenta"));
        } catch (const std::exception &lettura) {
            errore = lettura.what();
            Riga("impostazioni", std::string("errore: ") + lettura.what());
        }
    } catch (const std::exception &apertura) {
        errore = apertura.what();
        // The message names the database already.
        std::string_view messaggio = apertura.what();
        if (const std::string nome = database.Descrizione() + ": "; messaggio.starts_with(nome))
            messaggio.remove_prefix(nome.size());
        Riga("connessione", dove + ": errore dopo " + Millisecondi(std::chrono::steady_clock::now() - inizio) + ": "
                                + std::string(messaggio));
    }

    const TDesktopSessione desktop = DescriviDesktopSessione();
    std::optional<TColor> mostrato;
    std::string motivo = desktop.MotivoSenzaColore;
    try {
        mostrato = LeggiColoreFondoSessione();
    } catch (const std::exception &lettura) {
        motivo = lettura.what();
    }
    Riga("desktop", desktop.Nome);
    Riga("colore del desktop", mostrato ? ColorToHex(*mostrato) : "sconosciuto: " + motivo);

    if (database.Connesso())
        database.Chiudi();
    // In a session no backend knows, the sync stops before the database
    // and writes nothing.
    if (const auto senzaDesktop = SessioneSenzaDesktop()) {
        Riga("--sync adesso", "niente da fare: " + *senzaDesktop);
        return 0;
    }
    if (errore) {
        Riga("--sync adesso", "fallirebbe: " + *errore);
        return 1;
    }
    Riga("--sync adesso", Verdetto(corvida, assegnazione, mostrato, parametri.CodiceUtente, database.Descrizione()));
    return 0;
}

} // namespace

void Verifica(const std::optional<std::string> &testo)
{
    // The connection is closed by now.
    TerminaDopoChiusuraConnessioni(Controlla(testo));
}
