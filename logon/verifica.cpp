/*
 * Answers what a sync would do by letting the same start-up run on two wrappers, one round the
 * store and one round the desktop, which pass the calls on and keep what came of them.
 * TResocontoVerifica hands the wrappers out through Archivio and Desktop; after the run, Esito
 * reads back what they kept and tells it line by line, the verdict last. Both must have been
 * called before Esito, which dereferences what they built.
 */
#include "logon/verifica.h"

#include "logon/desktop_in_prova.h"

#include "logon/avvio_logon.h"
#include "app/messaggi_avvio.h"
#include "desktop/colore_hex.h"
#include "colours/testo_colore.h"
#include "common/testo.h"
#include "parameters/parametri.h"
#include "reports/rapporto.h"
#include "settings/archivio_tabx.h"
#include "settings/fine_processo.h"
#include "logon/limiti.h"
#include "sessione/sorvegliante.h"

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
    // Each round takes the text up to the next newline, or to the end when there is none, and
    // drops pieces left empty: "a\n\n b" becomes "a b". At the last piece `inizio` goes to size +
    // 1, which ends the loop; an empty text makes one round and leaves the label alone.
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
    // The line has its own "fallirebbe", so the common opening is dropped; a message without it is
    // told whole.
    if (messaggio.starts_with(TestoAvvioFallito))
        messaggio.remove_prefix(TestoAvvioFallito.size());
    Riga("--sync adesso", "fallirebbe: " + std::string(messaggio));
}

std::string Millisecondi(std::chrono::steady_clock::duration durata)
{
    // The cast cuts and does not round: 1.9 ms is told as "1 ms".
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
    // With no default, a compiler can warn when a new source has no case here; a value outside the
    // list gives an empty string.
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
        // The string_view makes this a comparison of text, not of addresses. It is what keeps the
        // password's value out of the answer, so it must come before any use of `valore` in a
        // line.
        const std::string mostrato = std::string_view(nome) == ParametroPassword ? "(non mostrata)" : *valore;
        Riga(std::string("parametro ") + nome, mostrato + ", " + Da(*origine));
    };
    for (const char *nome : NomiParametri)
        riga(nome);
    for (const char *nome : NomiParametriFacoltativi)
        riga(nome);
    // `riga` says nothing of a parameter missing from the list, so the wait in force is told here,
    // taken from the connection's parameters.
    if (!parametri.Lista.Contiene(ParametroAttesa))
        Riga(std::string("parametro ") + ParametroAttesa,
             std::to_string(parametri.Connessione.AttesaSecondi) + ", il valore predefinito");
    if (!parametri.Lista.Contiene(ParametroMantieniImmagine))
        Riga(std::string("parametro ") + ParametroMantieniImmagine, "0, il valore predefinito");
    const TOrigine *codice = parametri.Origine(ParametroCodiceUtente);
    Riga("codice utente", std::to_string(parametri.CodiceUtente) + (codice ? ", " + Da(*codice) : ""));
    for (const std::string &avviso : parametri.RigheScartate)
        Riga("avviso", avviso);
}

// The settings store as the check watches it: the real one, which only
// reads, with the time its opening took and where it failed.
class TArchivioOsservato : public TArchivioImpostazioni
{
public:
    // Holds a reference only: the real store must outlive every call made through this object.
    explicit TArchivioOsservato(TArchivioImpostazioni &reale) : FReale(reale) {}

    std::string Descrizione() const override { return FReale.Descrizione(); }
    void Apri() override
    {
        const auto inizio = std::chrono::steady_clock::now();
        // Cleared first, so that an opening that fails after an earlier good one does not leave
        // the store told as open.
        FAperto = false;
        try {
            FReale.Apri();
        } catch (const std::exception &errore) {
            FDurata = std::chrono::steady_clock::now() - inizio;
            FErroreApertura = errore.what();
            // Thrown on unchanged: the start-up must fail just as it would on the bare store, or
            // the verdict would not be the sync's.
            throw;
        }
        FDurata = std::chrono::steady_clock::now() - inizio;
        FAperto = true;
    }
    TImpostazioniLette Leggi() override
    {
        try {
            // Set only when the read returns; if the first read throws, FLette stays empty and the
            // row check is skipped.
            FLette = FReale.Leggi();
        } catch (const std::exception &errore) {
            FErroreLettura = errore.what();
            throw;
        }
        return *FLette;
    }
    // Writes are passed on, not stopped here: for the check, EseguiLogon makes the store with
    // TUso::Lettura.
    void SalvaColoreCorvida(const std::string &testo) override { FReale.SalvaColoreCorvida(testo); }
    void SalvaAssegnazioneAutomatica(const std::string &testo) override
    {
        FReale.SalvaAssegnazioneAutomatica(testo);
    }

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
        // Drops the store's name when the message opens with it, since the line has already named
        // server and alias. `messaggio` looks into the recorded error, not into `nome`, so it
        // stays valid after this statement.
        if (const std::string nome = archivio.Descrizione() + ": "; messaggio.starts_with(nome))
            messaggio.remove_prefix(nome.size());
        Riga("connessione", dove + ": errore dopo " + Millisecondi(archivio.Durata()) + ": " + std::string(messaggio));
        return;
    }
    Riga("connessione", dove + ": raggiunta in " + Millisecondi(archivio.Durata()));
    if (const auto &errore = archivio.ErroreLettura()) {
        Riga("impostazioni", "errore: " + *errore);
        return;
    }
    if (const auto &lette = archivio.Lette()) {
        // Three outcomes: a text that reads as a colour is told in ColorToHex's form, one that
        // does not is quoted with "non è un colore", and an empty one is just "nessuno".
        const auto corvida = HexToColor(lette->ColoreCorvida);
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
        // Inside the loop, so that a query that fails for one setting is told and the other is
        // still tried. An exception leaving here would also cut Esito short before its verdict.
        try {
            const std::vector<std::int32_t> codici = reale.CodiciRighe(nome);
            if (codici.size() < 2)
                continue;
            std::string elenco;
            for (const std::int32_t codice : codici)
                elenco += (elenco.empty() ? "" : ", ") + std::to_string(codice);
            // The first code is told as the row in use, so CodiciRighe must list the rows in the
            // order by which Leggi chooses. With 3 and 7 the line says 2 rows, "CODICE 3, 7", and
            // that the start-up uses 3.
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
    // Asks for an open store, not for settings read: the trigger is told even when Leggi failed.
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
    // Letto and not LeggiColore: after a trial assignment LeggiColore answers with the colour
    // recorded, while this line must tell the one found on the desktop. It is empty when the
    // start-up stopped before reading the desktop or the read failed.
    std::optional<TColoreDesktop> letto = desktop.Letto();
    if (!letto) {
        try {
            letto = desktop.LeggiColore();
        } catch (const std::exception &lettura) {
            // A failed read becomes a result without a colour, its error as the reason, so the
            // line says "sconosciuto: " and why, and `letto` is never empty below.
            letto = TColoreDesktop{std::nullopt, lettura.what()};
        }
    }
    Riga("colore del desktop", DescriviColoreDesktop(*letto));
}

class TResocontoVerifica : public TResoconto
{
public:
    // A free function that touches no member: the time limit's keeper has a thread of its own, and
    // the logon may be using these fields when it reports.
    TSorvegliante::TRapporto RapportoScadenza() const override { return RispondiTempoScaduto; }
    void ParametriLetti(const TParametri &parametri) override { RispondiOrigini(parametri); }
    void Fallimento(const std::string &messaggio) override
    {
        // Reached from EseguiLogon's outer catch; an exception of the start-up itself is caught in
        // AvviaERiferisci and comes to Esito instead.
        Riga("parametri", messaggio);
        Riga("--sync adesso", "fallirebbe: " + messaggio);
        FCodice = 1;
    }
    TArchivioImpostazioni &Archivio(TArchivioTABX &reale) override
    {
        FReale = &reale;
        // emplace destroys an earlier wrapper, so a second call would leave the reference given by
        // the first one dangling.
        FOsservato.emplace(reale);
        return *FOsservato;
    }
    TDesktop &Desktop(TDesktop &reale) override
    {
        FInProva.emplace(reale);
        return *FInProva;
    }
    void Esito(const std::optional<TRisultatoLogon> &risultato, const TParametri &parametri,
               const std::string &fallimento) override
    {
        // These lines come before the test of `risultato`, so a failed start-up is told with all
        // that was found on the way. The queries and the desktop read they make still count
        // against the start-up's time limit, whose keeper lives until AvviaERiferisci returns.
        RispondiArchivio(*FOsservato, parametri.Connessione);
        RispondiRigheDoppie(*FReale, *FOsservato);
        RispondiTriggerEventi(*FReale, *FOsservato);
        RispondiDesktop(*FInProva);
        if (!risultato) {
            Riga("--sync adesso", "fallirebbe: " + fallimento);
            FCodice = 1;
            return;
        }
        Riga("--sync adesso", DettoDelLogon(*risultato, parametri.CodiceUtente).Verdetto);
    }
    // The check does not follow.
    void Avviso(const std::string &) override {}
    int CodiceUscita() const override { return FCodice; }

private:
    // The store belongs to EseguiLogon's try block and is destroyed before this object. Once that
    // block is left, this pointer and FOsservato's reference are dead; Fallimento and
    // CodiceUscita, called after it, must keep off them.
    TArchivioTABX *FReale = nullptr;
    std::optional<TArchivioOsservato> FOsservato;
    std::optional<TDesktopInProva> FInProva;
    int FCodice = 0;
};

} // namespace

std::unique_ptr<TResoconto> ResocontoVerifica()
{
    return std::make_unique<TResocontoVerifica>();
}

// Needs no TResocontoVerifica, since it is called from a plain function that then ends the process
// with 1: neither FCodice nor Esito has a part in it.
void RispondiAperturaScaduta(const std::string &fallimento)
{
    Riga("--sync adesso", "fallirebbe: " + std::string(TestoConnessioneFallita) + ": " + fallimento);
}
