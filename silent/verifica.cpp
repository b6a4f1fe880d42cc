/*
 * Runs the logon's start-up dry and prints, one labelled line at a time, what it found and what a
 * real run would do. Controlla reads the parameters, then hands EseguiAvvioAlLogon two wrappers,
 * one around the settings store and one around the desktop. The wrappers remember what the run
 * saw, and the answers are written from them afterwards, so that they tell of that same run. The
 * last line is the verdict, and the exit code is 1 where the start-up would fail.
 */
#include "silent/verifica.h"

#include "app/avvio_logon.h"
#include "app/testo_avvio.h"
#include "colours/colore_hex.h"
#include "colours/testo_colore.h"
#include "common/testo.h"
#include "parameters/parametri.h"
#include "reports/rapporto.h"
#include "settings/archivio_tabx.h"
#include "settings/fine_processo.h"
#include "silent/desktop_in_prova.h"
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
    // The last part ends at size(), which puts inizio past it and stops the loop. "a\n\nb" gives
    // the ends 1, 2 and 4, hence the parts "a", "" and "b"; the empty one is dropped and the line
    // reads "a b".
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
    // Called on the thread that keeps the time limit, which ends the process with code 1 as soon
    // as this returns. The prefix goes because "fallirebbe" already says that the start-up fails.
    if (messaggio.starts_with(TestoAvvioFallito))
        messaggio.remove_prefix(TestoAvvioFallito.size());
    Riga("--sync adesso", "fallirebbe: " + std::string(messaggio));
}

// The cast drops the fraction: 1999 microseconds read as "1 ms".
std::string Millisecondi(std::chrono::steady_clock::duration durata)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(durata).count()) + " ms";
}

// A stored text as the start-up takes it.
std::string DescriviTesto(const std::string &testo)
{
    return testo.empty() ? std::string("nessuno") : "\"" + testo + "\"";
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
    // Reached only by a source with no case above.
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
        // Only the password is masked, so another parameter with a secret value would need its own
        // test here. The string_view makes this a comparison of text, nome being a bare pointer.
        const std::string mostrato = std::string_view(nome) == ParametroPassword ? "(non mostrata)" : *valore;
        Riga(std::string("parametro ") + nome, mostrato + ", " + Da(*origine));
    };
    for (const char *nome : NomiParametri)
        riga(nome);
    for (const char *nome : NomiParametriFacoltativi)
        riga(nome);
    // The lambda prints nothing for a parameter without a value, so these two are told here with
    // their defaults. The wait comes from the parsed parameters, but the 0 below is written out
    // and has to follow the parser's default.
    if (!parametri.Lista.Contiene(ParametroAttesa))
        Riga(std::string("parametro ") + ParametroAttesa,
             std::to_string(parametri.Connessione.AttesaSecondi) + ", il valore predefinito");
    if (!parametri.Lista.Contiene(ParametroMantieniImmagine))
        Riga(std::string("parametro ") + ParametroMantieniImmagine, "0, il valore predefinito");
    const TOrigine *codice = parametri.Origine(ParametroCodiceUtente);
    Riga("codice utente", std::to_string(parametri.CodiceUtente) + (codice ? ", " + Da(*codice) : ""));
    for (const std::string &avviso : parametri.Avvisi)
        Riga("avviso", avviso);
}

// The settings store as the check watches it: the real one, which only
// reads, with the time its opening took and where it failed.
class TArchivioOsservato : public TArchivioImpostazioni
{
public:
    // Keeps a reference alone: the real store must outlive this object.
    explicit TArchivioOsservato(TArchivioImpostazioni &reale) : FReale(reale) {}

    std::string Descrizione() const override { return FReale.Descrizione(); }
    void Apri() override
    {
        const auto inizio = std::chrono::steady_clock::now();
        // Cleared first, so that a failed second opening does not leave the store marked as open.
        // The time is taken on both paths, and the error is thrown on, so that the start-up meets
        // the same failure as without the wrapper.
        FAperto = false;
        try {
            FReale.Apri();
        } catch (const std::exception &errore) {
            FDurata = std::chrono::steady_clock::now() - inizio;
            FErroreApertura = errore.what();
            throw;
        }
        FDurata = std::chrono::steady_clock::now() - inizio;
        FAperto = true;
    }
    TImpostazioniLette Leggi() override
    {
        try {
            // Kept as well as returned: the lines on the settings and the search for double rows
            // use this copy after the run.
            FLette = FReale.Leggi();
        } catch (const std::exception &errore) {
            FErroreLettura = errore.what();
            throw;
        }
        return *FLette;
    }
    void SalvaColoreCorvida(const std::string &testo) override { FReale.SalvaColoreCorvida(testo); }
    void SalvaAssegnazioneAutomatica(const std::string &testo) override
    {
        FReale.SalvaAssegnazioneAutomatica(testo);
    }

    // False only while no opening has ended, well or badly; Controlla then makes one itself.
    bool Provato() const { return FAperto || FErroreApertura; }
    bool Aperto() const { return FAperto; }
    std::chrono::steady_clock::duration Durata() const { return FDurata; }
    const std::optional<std::string> &ErroreApertura() const { return FErroreApertura; }
    const std::optional<std::string> &ErroreLettura() const { return FErroreLettura; }
    const std::optional<TImpostazioniLette> &Lette() const { return FLette; }

private:
    TArchivioImpostazioni &FReale;
    bool FAperto = false;
    std::chrono::steady_clock::duration FDurata{};
    std::optional<std::string> FErroreApertura;
    std::optional<std::string> FErroreLettura;
    std::optional<TImpostazioniLette> FLette;
};

// The connection and the two settings, as the run found them.
void RispondiArchivio(const TArchivioOsservato &archivio, const TParametriConnessione &connessione)
{
    const std::string dove = "server " + connessione.Server + ", alias " + connessione.Alias + ", utente "
        + connessione.Utente;
    if (const auto &errore = archivio.ErroreApertura()) {
        // The message names the database already.
        std::string_view messaggio = *errore;
        // A message "X: refused" from a store described as "X" is cut to "refused", since the line
        // already says where. The view points into the text held by archivio, which outlives it.
        if (const std::string nome = archivio.Descrizione() + ": "; messaggio.starts_with(nome))
            messaggio.remove_prefix(nome.size());
        Riga("connessione", dove + ": errore dopo " + Millisecondi(archivio.Durata()) + ": " + std::string(messaggio));
        return;
    }
    // No opening error means an opening that worked, because Controlla has made sure that one was
    // tried.
    Riga("connessione", dove + ": raggiunta in " + Millisecondi(archivio.Durata()));
    if (const auto &errore = archivio.ErroreLettura()) {
        Riga("impostazioni", "errore: " + *errore);
        return;
    }
    if (const auto &lette = archivio.Lette()) {
        const auto corvida = HexToColor(lette->ColoreCorvida);
        // A text that parses is printed in ColorToHex's own form, which may differ from the stored
        // one. One that does not is quoted and marked, while an empty one reads just "nessuno".
        Riga("colore Corvida salvato", corvida ? ColorToHex(*corvida)
                                               : DescriviTesto(lette->ColoreCorvida)
                                                   + (lette->ColoreCorvida.empty() ? "" : ", non è un colore"));
        Riga("assegnazione automatica salvata", DescriviTesto(lette->AssegnazioneAutomatica)
                                                    + (InterruttoreAcceso(lette->AssegnazioneAutomatica)
                                                           ? ", accesa"
                                                           : ", spenta"));
    }
}

// A setting the user has in more than one row: the rows, and the one the
// start-up takes (the choice stays the reads' own).
void RispondiRigheDoppie(TArchivioTABX &reale, const TArchivioOsservato &archivio)
{
    if (!archivio.Lette())
        return;
    for (const char *nome : {ImpostazioneColoreCorvida, ImpostazioneAssegnazioneAutomatica}) {
        // Inside the loop, so that a failed query for one setting becomes a notice and the other
        // is still looked up; the exit code does not change.
        try {
            const std::vector<std::int32_t> codici = reale.CodiciRighe(nome);
            if (codici.size() < 2)
                continue;
            std::string elenco;
            for (const std::int32_t codice : codici)
                elenco += (elenco.empty() ? "" : ", ") + std::to_string(codice);
            // Counts on CodiciRighe listing first the row that the start-up reads. With codes 12
            // and 40 the line says 2 rows, "12, 40", and names 12 as the one used.
            Riga("avviso", std::to_string(codici.size()) + " righe di " + nome + " per questo utente (CODICE "
                               + elenco + "): l'avvio usa quella con CODICE " + std::to_string(codici.front()));
        } catch (const std::exception &errore) {
            Riga("avviso", std::string("righe di ") + nome + " non elencate: " + errore.what());
        }
    }
}

// Whether --follow can hear of changes: the trigger that posts them.
void RispondiTriggerEventi(TArchivioTABX &reale, const TArchivioOsservato &archivio)
{
    // An open connection is enough here: the trigger is looked for even when reading the settings
    // failed.
    if (!archivio.Aperto())
        return;
    try {
        Riga("trigger degli eventi", reale.TriggerEventi()
                                         ? "presente: --follow segue le modifiche di TABX"
                                         : "assente: --follow sincronizza una volta sola (tabx-eventi.sql lo crea)");
    } catch (const std::exception &errore) {
        Riga("trigger degli eventi", std::string("non verificato: ") + errore.what());
    }
}

// The colour and what the screen shows of it: a picture kept over it is said.
std::string DescriviColoreDesktop(const TColoreDesktop &letto)
{
    if (!letto.Colore)
        return "sconosciuto: " + letto.Motivo;
    return ColorToHex(*letto.Colore) + (letto.Immagine.empty() ? "" : ", " + letto.Immagine);
}

// The desktop and its colour: as the run read it, else read now.
void RispondiDesktop(TDesktopInProva &desktop)
{
    Riga("desktop", desktop.Descrizione());
    // What the run read comes first, so that this line agrees with the verdict; the screen may
    // have changed since. A new reading is made only when the run has none.
    std::optional<TColoreDesktop> letto = desktop.Letto();
    if (!letto) {
        try {
            letto = desktop.LeggiColore();
        } catch (const std::exception &lettura) {
            // The failure takes the shape of a reading without a colour, so that it is printed as
            // "sconosciuto" and the check goes on to its verdict.
            letto = TColoreDesktop{std::nullopt, lettura.what()};
        }
    }
    Riga("colore del desktop", DescriviColoreDesktop(*letto));
}

// What the logon's start-up did, said as what a --sync would do now.
std::string Verdetto(const TRisultatoLogon &risultato, std::int32_t utente)
{
    // Each outcome but Assegnato returns from its case; the code after the switch deals with that
    // one alone.
    switch (risultato.Esito) {
    case TEsitoAvvio::SenzaDesktop:
        return "niente da fare: " + risultato.MotivoSenzaDesktop;
    case TEsitoAvvio::NessunColore:
        return "niente da fare: " + AvvisoColoreMancante(utente, risultato);
    case TEsitoAvvio::AssegnazioneSpenta:
        return "niente da fare: l'assegnazione automatica è spenta";
    case TEsitoAvvio::GiaUguale:
        if (!risultato.ImmagineRimasta.empty())
            return "niente da fare: il colore " + ColorToHex(risultato.ColoreCorvida) + " è già impostato; "
                + risultato.ImmagineRimasta;
        return "niente da fare: il desktop mostra già " + ColorToHex(risultato.ColoreCorvida);
    case TEsitoAvvio::Assegnato:
        break;
    }
    const std::string colore = ColorToHex(risultato.ColoreCorvida);
    // Tested before the desktop's own picture: when this is set the picture stays, and the next
    // branch would announce its removal.
    if (!risultato.ImmagineRimasta.empty())
        return "assegnerebbe " + colore + " dietro l'immagine, che resta: " + risultato.ImmagineRimasta;
    if (!risultato.Desktop.Immagine.empty())
        return "assegnerebbe " + colore + " e toglierebbe l'immagine (ora " + risultato.Desktop.Immagine + ")";
    return "assegnerebbe " + colore;
}

int Controlla(const std::optional<std::string> &testo, TDesktop &desktopReale)
{
    TParametri parametri;
    try {
        // The time limit is one for the whole process: a new keeper replaces it and the end of a
        // keeper clears it. This one must therefore be gone before the next is made, which is why
        // it lives in the try block and parametri outside it.
        const TSorvegliante sorvegliante(std::chrono::seconds(MargineSecondi), MessaggioParametriNonLetti,
                                         RispondiTempoScaduto);
        parametri = AnalizzaParametri(testo);
    } catch (const std::exception &errore) {
        Riga("parametri", errore.what());
        Riga("--sync adesso", std::string("fallirebbe: ") + errore.what());
        return 1;
    }
    RispondiOrigini(parametri);
    // Set before the run, as Sincronizza does, so that the check judges a picture on the screen by
    // the same rule.
    desktopReale.ImpostaMantieniImmagini(parametri.MantieniImmagine);

    // The same sum as in Sincronizza, so that the check gives up when the logon would: a wait of
    // 10 seconds and the margin of 30 make 40. This keeper lasts until the function returns, so
    // the queries made for the answers fall under the limit too.
    const int limite = parametri.Connessione.AttesaSecondi + MargineSecondi;
    const TSorvegliante sorvegliante(
        std::chrono::seconds(limite), [limite] { return MessaggioTempoScaduto(limite); }, RispondiTempoScaduto);

    // The very start-up of --sync, on the settings opened read-only and on
    // the desktop run dry.
    TArchivioTABX reale(parametri.Connessione, parametri.CodiceUtente, TArchivioTABX::TUso::Lettura);
    // Declared after what they wrap, so that they are destroyed before it.
    TArchivioOsservato archivio(reale);
    TDesktopInProva desktop(desktopReale);
    std::optional<TRisultatoLogon> risultato;
    std::optional<std::string> errore;
    try {
        risultato = EseguiAvvioAlLogon(archivio, desktop);
    } catch (const std::exception &fallimento) {
        // Kept rather than returned at once, so that the lines on the connection and the desktop
        // still come before the verdict. Either risultato or errore is set, which makes the use of
        // *risultato at the end valid.
        errore = fallimento.what();
    }
    // In a session no backend knows the start-up stops before the settings:
    // the administrator still learns whether they can be reached.
    if (!archivio.Provato()) {
        try {
            archivio.Apri();
            // The value is dropped because the wrapper has kept it. A failure here leaves errore
            // empty: the verdict stays that of the run, and so does the exit code.
            archivio.Leggi();
        } catch (const std::exception &) {
            // Told by RispondiArchivio.
        }
    }

    RispondiArchivio(archivio, parametri.Connessione);
    RispondiRigheDoppie(reale, archivio);
    RispondiTriggerEventi(reale, archivio);
    RispondiDesktop(desktop);
    if (errore) {
        Riga("--sync adesso", "fallirebbe: " + *errore);
        return 1;
    }
    // "Niente da fare" counts as success too, as it does for --sync.
    Riga("--sync adesso", Verdetto(*risultato, parametri.CodiceUtente));
    return 0;
}

} // namespace

// Controlla is a function apart so that its store is destroyed when it returns, before
// TerminaDopoChiusuraConnessioni is entered. With its body moved in here, the store would still be
// alive at that call.
void Verifica(const std::optional<std::string> &testo, TDesktop &desktop)
{
    // The connection is closed by now.
    TerminaDopoChiusuraConnessioni(Controlla(testo, desktop));
}
