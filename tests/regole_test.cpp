// The start-up's rules and the check's dry run, as tables against a store in
// memory and a recording desktop: no server, no desktop.
#include "logon/avvio_logon.h"
#include "ui_comune/comandi_main.h"
#include "app/stato_main.h"
#include "colours/colore.h"
#include "logon/desktop_in_prova.h"
#include "tests/support/archivio_memoria.h"
#include "tests/support/desktop_registrato.h"
#include "tests/support/vista_registrata.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The same colour as the stored text "00A0FF", so a case that assigns it also proves the text was
// parsed.
constexpr TColor Azzurro = RGBColore(0x00, 0xA0, 0xFF);
// The colour the desktop shows unless a case says otherwise, "102030" as text. It must differ from
// Azzurro, or the cases that expect an assignment would find the colour already equal.
constexpr TColor Mostrato = RGBColore(0x10, 0x20, 0x30);
const std::string Immagine = "un'immagine copre il colore: picture-uri 'file:///x.png', picture-options 'zoom'";

// The desktop draws a picture over the colour `dietro`, unknown unless the
// site keeps its pictures.
void ConImmagine(TDesktopRegistrato &desktop, std::optional<TColor> dietro, bool mantieni)
{
    desktop.ImpostaMantieniImmagini(mantieni);
    // In order: the colour, the reason it is unknown, the picture. The reason is filled in when
    // `dietro` is empty, while the picture is named either way. The whole of Mostrato is replaced,
    // so this has to run after any other set-up of the shown colour.
    desktop.Mostrato = {dietro, dietro ? "" : Immagine, Immagine};
}

// The starting point of one case, turned into the two fakes by Prepara. Both settings are raw text
// as stored, so malformed values can be given too.
struct TDesk {
    std::string colore;      // TESTO of ColoreFondoCorvida
    std::string interruttore; // TESTO of the switch
    // Empty stands for a desktop that has no colour set, which is different from black.
    std::optional<TColor> desktop = Mostrato;
    // Changes the fakes after the plain values are in place, to add a fault or a picture. Left
    // empty, it is skipped.
    std::function<void(TArchivioMemoria &, TDesktopRegistrato &)> guasto = {};
};

// One row: a starting point and what must come of it. An empty `esito` means the start-up must
// throw, and then `fallimento` is compared instead.
struct TCaso {
    const char *nome;
    TDesk desk;
    // What the start-up did, or the start of its failure.
    std::optional<TEsitoAvvio> esito;
    // Compared as a prefix, so the tail of a message may vary. A row that expects a failure must
    // fill it in, since an empty prefix matches any message.
    std::string fallimento = {};
    // The single colour that must reach the desktop. Empty means that no write may happen at all.
    std::optional<TColor> assegnato = {};
};

// Rows name only what departs from the defaults. For example LowerCaseAndHash stores "#00a0ff" and
// " 1 ", and must still assign 00A0FF: letter case, the leading hash and blanks around the switch
// do not matter. "si" does not count as on, and "FFF" is not widened to six digits.
const std::vector<TCaso> Casi = {
    {"ColourDiffers", {"00A0FF", "1"}, TEsitoAvvio::Assegnato, {}, Azzurro},
    {"LowerCaseAndHash", {"#00a0ff", " 1 "}, TEsitoAvvio::Assegnato, {}, Azzurro},
    {"ColourTheSame", {"00A0FF", "1", Azzurro}, TEsitoAvvio::GiaUguale},
    {"SwitchOff", {"00A0FF", "0"}, TEsitoAvvio::AssegnazioneSpenta},
    {"NoSwitchRow", {"00A0FF", ""}, TEsitoAvvio::AssegnazioneSpenta},
    {"SwitchNotOne", {"00A0FF", "si"}, TEsitoAvvio::AssegnazioneSpenta},
    {"NoColourStored", {"", "1"}, TEsitoAvvio::NessunColore},
    {"ShortText", {"FFF", "1"}, TEsitoAvvio::NessunColore},
    {"NotHex", {"zzzzzz", "1"}, TEsitoAvvio::NessunColore},
    {"LongText", {std::string(255, 'A'), "1"}, TEsitoAvvio::NessunColore},
    {"NoColourAndUnknownDesktop", {"", "1", std::nullopt}, TEsitoAvvio::NessunColore},
    // A desktop that keeps no colour of its own differs from every colour,
    // black among them.
    {"UnknownDesktopColour", {"000000", "1", std::nullopt}, TEsitoAvvio::Assegnato, {}, 0},
    // A picture over the colour is what the screen shows: the colour is
    // assigned and the picture goes, unless the site keeps its pictures and
    // the colour behind it is already the Corvida colour.
    {"PictureCoversTheColour",
     {"00A0FF", "1", Mostrato, [](TArchivioMemoria &, TDesktopRegistrato &d) { ConImmagine(d, std::nullopt, false); }},
     TEsitoAvvio::Assegnato, {}, Azzurro},
    {"PictureKeptOverTheSameColour",
     {"00A0FF", "1", Mostrato, [](TArchivioMemoria &, TDesktopRegistrato &d) { ConImmagine(d, Azzurro, true); }},
     TEsitoAvvio::GiaUguale},
    {"PictureKeptOverAnotherColour",
     {"00A0FF", "1", Mostrato, [](TArchivioMemoria &, TDesktopRegistrato &d) { ConImmagine(d, Mostrato, true); }},
     TEsitoAvvio::Assegnato, {}, Azzurro},
    {"NoBackendKnowsTheSession",
     {"00A0FF", "1", Mostrato, [](TArchivioMemoria &, TDesktopRegistrato &d) { d.SenzaSessione = "nessun desktop"; }},
     TEsitoAvvio::SenzaDesktop},
    {"NoBackendAndServerDown",
     {"00A0FF", "1", Mostrato,
      [](TArchivioMemoria &a, TDesktopRegistrato &d) {
          // Both faults are set at once: SenzaDesktop must win, so a session without a desktop
          // ends quietly even when the server is down.
          d.SenzaSessione = "nessun desktop";
          a.GuastoApertura = "server irraggiungibile";
      }},
     TEsitoAvvio::SenzaDesktop},
    {"ServerDown",
     {"00A0FF", "1", Mostrato, [](TArchivioMemoria &a, TDesktopRegistrato &) { a.GuastoApertura = "irraggiungibile"; }},
     std::nullopt, "Impossibile connettersi al database: Database prova:impostazioni, utente VELATURO: irraggiungibile"},
    {"ReadRefused",
     {"00A0FF", "1", Mostrato, [](TArchivioMemoria &a, TDesktopRegistrato &) { a.GuastoLettura = "niente diritti"; }},
     std::nullopt, "Impossibile leggere le impostazioni: Database prova:impostazioni"},
    {"DesktopReadFails",
     {"00A0FF", "1", Mostrato, [](TArchivioMemoria &, TDesktopRegistrato &d) { d.GuastoLettura = "rotto"; }},
     std::nullopt, "Impossibile leggere il colore del desktop: rotto"},
    {"DesktopRefusesTheColour",
     {"00A0FF", "1", Mostrato,
      [](TArchivioMemoria &, TDesktopRegistrato &d) { d.GuastoScrittura = "il file è una cartella"; }},
     std::nullopt, "Impossibile assegnare il colore al desktop: il file è una cartella"},
    // The desktop is not written, so it cannot refuse.
    {"RefusingDesktopWithSwitchOff",
     {"00A0FF", "0", Mostrato,
      [](TArchivioMemoria &, TDesktopRegistrato &d) { d.GuastoScrittura = "il file è una cartella"; }},
     TEsitoAvvio::AssegnazioneSpenta},
};

// GoogleTest finds this through the namespace of TCaso and prints the case's name in a failure,
// instead of the raw bytes of the struct.
void PrintTo(const TCaso &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

// Holds the outcome of one run: `risultato` if the start-up returned, or else the text of what it
// threw. This lets a real run and a dry run be compared field by field.
struct TEsecuzione {
    std::optional<TRisultatoLogon> risultato;
    std::string fallimento;
};

// Takes the interfaces and not the fakes, so the same start-up can run on the recording desktop
// and on the dry one around it.
TEsecuzione Esegui(TArchivioImpostazioni &archivio, TDesktop &desktop)
{
    try {
        return {EseguiAvvioAlLogon(archivio, desktop), {}};
    } catch (const std::exception &errore) {
        return {std::nullopt, errore.what()};
    }
}

// `guasto` comes last because it may overwrite what is set here, as ConImmagine does with
// Mostrato.
void Prepara(const TDesk &desk, TArchivioMemoria &archivio, TDesktopRegistrato &desktop)
{
    archivio.Salvate = {desk.colore, desk.interruttore};
    desktop.Mostrato = {desk.desktop, desk.desktop ? "" : "nessun colore impostato"};
    if (desk.guasto)
        desk.guasto(archivio, desktop);
}

class RegoleAvvio : public testing::TestWithParam<TCaso>
{
};

// Runs each row twice, on separate fakes: first for real against the table, then dry against the
// real run.
TEST_P(RegoleAvvio, TheLogonFollowsTheRulesAndTheCheckAgreesWithIt)
{
    const TCaso &caso = GetParam();

    TArchivioMemoria archivio;
    TDesktopRegistrato desktop;
    Prepara(caso.desk, archivio, desktop);
    const TEsecuzione reale = Esegui(archivio, desktop);

    if (caso.esito) {
        // ASSERT and not EXPECT: the next line dereferences the result, so the test has to stop
        // here if there is none.
        ASSERT_TRUE(reale.risultato) << reale.fallimento;
        EXPECT_EQ(reale.risultato->Esito, *caso.esito);
    } else {
        EXPECT_FALSE(reale.risultato);
        EXPECT_TRUE(reale.fallimento.starts_with(caso.fallimento)) << reale.fallimento;
    }
    // Comparing whole vectors checks the count as well as the colour: the same colour assigned
    // twice fails.
    EXPECT_EQ(desktop.Assegnati, caso.assegnato ? std::vector<TColor>{*caso.assegnato} : std::vector<TColor>{});
    // The start-up never writes the settings: a login that may only read
    // gets its colour too.
    EXPECT_TRUE(archivio.Scritture.empty());

    // The check: the same start-up, on the desktop run dry.
    TArchivioMemoria archivioProva;
    // Fresh fakes are needed because the first run may have changed its desktop. Reusing it after
    // an assignment would give GiaUguale and not Assegnato.
    TDesktopRegistrato desktopProva;
    Prepara(caso.desk, archivioProva, desktopProva);
    TDesktopInProva inProva(desktopProva);
    const TEsecuzione prova = Esegui(archivioProva, inProva);

    EXPECT_EQ(prova.risultato.has_value(), reale.risultato.has_value());
    // Holds for DesktopRefusesTheColour too: the dry run must report the same refusal although it
    // writes nothing.
    EXPECT_EQ(prova.fallimento, reale.fallimento);
    // The checks above do not stop the test, so both results are tested before they are
    // dereferenced.
    if (prova.risultato && reale.risultato) {
        EXPECT_EQ(prova.risultato->Esito, reale.risultato->Esito);
    }
    // The dry desktop keeps the colour it would have written, and it must be the one the table
    // expects of the real run.
    EXPECT_EQ(inProva.Assegnato(), caso.assegnato);
    // A picture kept stays over the colour the check would assign.
    if (prova.risultato && reale.risultato) {
        EXPECT_EQ(prova.risultato->ImmagineRimasta, reale.risultato->ImmagineRimasta);
    }
    EXPECT_TRUE(desktopProva.Assegnati.empty());
    EXPECT_TRUE(archivioProva.Scritture.empty());
}

// The names become part of the test names, so each `nome` must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casi, RegoleAvvio, testing::ValuesIn(Casi),
                         [](const testing::TestParamInfo<TCaso> &info) { return std::string(info.param.nome); });

// The notice needs both an assignment and a picture still there. With no picture named, or with
// the colour already equal, there is nothing to say.
TEST(AvvisoImmagineRimasta, SaysAColourWentBehindAPictureThatStays)
{
    EXPECT_EQ(AvvisoImmagineRimasta(TEsitoAvvio::Assegnato, Azzurro, Immagine),
              "colore Corvida 00A0FF assegnato dietro l'immagine dello sfondo, che resta (mantieni_immagine 1): "
                  + Immagine);
    EXPECT_FALSE(AvvisoImmagineRimasta(TEsitoAvvio::Assegnato, Azzurro, ""));
    EXPECT_FALSE(AvvisoImmagineRimasta(TEsitoAvvio::GiaUguale, Azzurro, Immagine));
}

TEST(AvvisoColoreMancante, NamesWhatIsStoredSoThatATypoReadsApartFromNoColour)
{
    TRisultatoLogon risultato;
    risultato.Database = "Database s:a, utente U";
    const std::string inizio = "nessun colore Corvida valido per il codice utente 7 (Database s:a, utente U): ";
    // Control characters are shown as hex, so a tab reads \x09 and the message stays on one line.
    // Long text is cut to at most 40 bytes and its full length given. In the last row 39 letters
    // and two characters of two bytes make 43 bytes; byte 40 would split the first "è", so the cut
    // falls at 39.
    const struct {
        std::string salvato;
        std::string detto;
    } casi[] = {
        {"", "nessun colore salvato"},
        {"FFF", "il testo salvato \"FFF\" non è un colore"},
        {"zz\tz\n", "il testo salvato \"zz\\x09z\\x0A\" non è un colore"},
        {std::string(255, 'A'), "il testo salvato \"" + std::string(40, 'A') + "…\" (255 byte) non è un colore"},
        // Not cut inside a character of two bytes.
        {std::string(39, 'A') + "èè", "il testo salvato \"" + std::string(39, 'A') + "…\" (43 byte) non è un colore"},
    };
    for (const auto &caso : casi) {
        risultato.Lette.ColoreCorvida = caso.salvato;
        EXPECT_EQ(AvvisoColoreMancante(7, risultato), inizio + caso.detto);
    }
}

// The window's commands on the same fakes: what a failure leaves shown.
class RegoleComandi : public testing::Test
{
protected:
    void SetUp() override
    {
        // The switch starts off, so the start assigns nothing and each test begins with an empty
        // `Assegnati`.
        archivio.Salvate = {"00A0FF", "0"};
        ASSERT_TRUE(comandi.ConcludiAvvio(Avvia()));
        // Drops what the start showed, so the tests compare the events of their own commands
        // alone.
        vista.Eventi.clear();
    }
    // Hands a failed start over as a pointer, the form ConcludiAvvio takes. Null means the start
    // succeeded.
    std::exception_ptr Avvia()
    {
        try {
            stato.Avvia(archivio);
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    TArchivioMemoria archivio;
    TDesktopRegistrato desktop;
    TVistaRegistrata vista;
    // Built on the fakes declared above it, and `comandi` on this in turn. Members are constructed
    // in order of declaration, so the order must stay.
    TStatoMain stato{vista, desktop};
    TComandiMain comandi{stato, vista};
};

TEST_F(RegoleComandi, ACommandThatFailsLeavesWhatIsStoredShownAndWritesNothing)
{
    archivio.GuastoScrittura = "connessione interrotta";
    comandi.edtColoreFondoCorvidaExit("4080C0");
    // The new colour is shown first, then put back to the stored one, and the error box comes
    // last. The order is part of the check.
    EXPECT_EQ(vista.Eventi, (std::vector<std::string>{"Corvida 4080C0", "Corvida 00A0FF", "Error box"}));
    EXPECT_EQ(vista.Messaggi.back(), "Impossibile salvare il colore Corvida: Database prova:impostazioni, utente "
                                     "VELATURO: connessione interrotta");
    EXPECT_EQ(stato.ColoreCorvida(), Azzurro);

    vista.Eventi.clear();
    comandi.chkAssegnaAutomaticamenteClick(true);
    EXPECT_EQ(vista.Eventi, (std::vector<std::string>{"Switch on", "Switch off", "Error box"}));
    EXPECT_FALSE(stato.AssegnazioneAutomatica());
    // The switch could not be saved, so turning it on must not have assigned the colour either.
    EXPECT_TRUE(desktop.Assegnati.empty());
}

TEST_F(RegoleComandi, TheSwitchTurnedOnAssignsByTheStartUpsRules)
{
    comandi.chkAssegnaAutomaticamenteClick(true);
    EXPECT_EQ(archivio.Scritture, std::vector<std::string>{"assegnazione 1"});
    EXPECT_EQ(desktop.Assegnati, std::vector<TColor>{Azzurro});

    // Stored elsewhere, then read again as a follower would: assigned once.
    archivio.Salvate.ColoreCorvida = "102030";
    // The desktop shows 00A0FF and the store now says 102030, so the first call assigns. The
    // second finds them equal and writes nothing.
    EXPECT_EQ(stato.Riallinea(), TEsitoAvvio::Assegnato);
    EXPECT_EQ(stato.Riallinea(), TEsitoAvvio::GiaUguale);
    EXPECT_EQ(desktop.Assegnati, (std::vector<TColor>{Azzurro, RGBColore(0x10, 0x20, 0x30)}));

    archivio.Salvate.AssegnazioneAutomatica = "0";
    archivio.Salvate.ColoreCorvida = "00A0FF";
    // The stored colour differs from the desktop's again, but the switch is off and that decides:
    // the count stays at two.
    EXPECT_EQ(stato.Riallinea(), TEsitoAvvio::AssegnazioneSpenta);
    EXPECT_EQ(desktop.Assegnati.size(), 2u);
}

// What the window shows of a picture: a colour not known under it, or the
// colour kept behind it with the picture named; and after an assignment.
TEST(RegoleImmagine, TheWindowShowsWhatTheScreenShows)
{
    const struct {
        const char *nome;
        bool mantieni;
        std::optional<TColor> dietro;
        std::vector<std::string> avvio;
        std::vector<std::string> dopoAssegnazione;
    } casi[] = {
        {"picture removed", false, std::nullopt, {"Desktop ignoto: " + Immagine}, {"Desktop 00A0FF"}},
        {"picture kept", true, Mostrato, {"Desktop 102030", "Picture: " + Immagine},
         {"Desktop 00A0FF", "Picture: " + Immagine}},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        TArchivioMemoria archivio;
        // With the switch off the start leaves the picture alone, so the explicit assignment below
        // is what changes the desktop.
        archivio.Salvate = {"00A0FF", "0"};
        TDesktopRegistrato desktop;
        ConImmagine(desktop, caso.dietro, caso.mantieni);
        TVistaRegistrata vista;
        TStatoMain stato(vista, desktop);
        stato.Avvia(archivio);
        // The last event of the start is left out of the comparison. There must be at least one
        // event, or `end() - 1` is not valid.
        EXPECT_EQ(std::vector<std::string>(vista.Eventi.begin(), vista.Eventi.end() - 1), caso.avvio);

        vista.Eventi.clear();
        stato.AssegnaFondoCorvidaAlDesktop();
        EXPECT_EQ(vista.Eventi, caso.dopoAssegnazione);
        // Read again, nothing changed: nothing shown again.
        vista.Eventi.clear();
        stato.RileggiImpostazioni();
        EXPECT_EQ(vista.Eventi, std::vector<std::string>{});
    }
}

TEST(RegoleImmagine, APictureTurnedOnLaterIsSeenAtTheNextRead)
{
    TArchivioMemoria archivio;
    archivio.Salvate = {"00A0FF", "1"};
    TDesktopRegistrato desktop;
    TVistaRegistrata vista;
    TStatoMain stato(vista, desktop);
    EXPECT_EQ(stato.Avvia(archivio), TEsitoAvvio::Assegnato);

    // The picture arrives after the start has assigned its colour, so what the state last read is
    // out of date.
    ConImmagine(desktop, std::nullopt, false);
    vista.Eventi.clear();
    stato.RileggiImpostazioni();
    EXPECT_EQ(vista.Eventi, std::vector<std::string>{"Desktop ignoto: " + Immagine});
    // The follower's read brings it in line again.
    EXPECT_EQ(stato.Riallinea(), TEsitoAvvio::Assegnato);
    // One assignment from the start and one from Riallinea. Azzurro is written again because the
    // colour under the picture is unknown, and RileggiImpostazioni between them showed the change
    // without assigning.
    EXPECT_EQ(desktop.Assegnati, (std::vector<TColor>{Azzurro, Azzurro}));
    EXPECT_EQ(desktop.Mostrato.Immagine, "");
}

TEST_F(RegoleComandi, AssigningInASessionNoBackendKnowsSaysWhy)
{
    // Set after the start has gone well, so the click itself has to find that there is no desktop
    // and report the reason.
    desktop.SenzaSessione = "nessun desktop noto in questa sessione";
    comandi.btnAssegnaFondoCorvidaAWindowsClick();
    EXPECT_EQ(vista.Messaggi.back(), "Impossibile assegnare il colore al desktop: nessun desktop noto in questa sessione");
    EXPECT_TRUE(desktop.Assegnati.empty());
}

} // namespace
