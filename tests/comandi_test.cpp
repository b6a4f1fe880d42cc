// The window's commands (TComandiMain) on the real server and desktop, with
// a view that records what they ask the window to show: the behaviour both
// windows share. The windows' own tests check that their toolkit's events
// reach these calls.
#include "ui_comune/comandi_main.h"
#include "app/stato_main.h"
#include "tests/support/stato_reale.h"
#include "tests/support/ambiente.h"
#include "tests/support/desktop_test.h"
#include "tests/support/inoltro.h"
#include "tests/support/server_firebird.h"
#include "tests/support/tabella.h"
#include "tests/support/vista_registrata.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Eventi = std::vector<std::string>;
using Righe = std::vector<TRiga>;
const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";
const TRiga RigaColore{1, Colore, "00FF80", 12};
const TRiga RigaSwitch{2, Switch, "1", 12};

class ComandiTest : public testing::Test
{
protected:
    // The user 12 has the Corvida colour 00FF80; the desktop is 102030.
    void SetUp() override { Avvia({RigaColore}, "#102030"); }

    void Avvia(const Righe &righe, const std::string &desktop)
    {
        tabella.Svuota();
        for (const TRiga &riga : righe)
            tabella.Inserisci(riga);
        ImpostaPrimaryColor(desktop);
        FComandi.reset();
        FStato = std::make_unique<TStatoReale>(vista);
        FComandi = std::make_unique<TComandiMain>(FStato->Stato(), vista);
        FStato->Avvia(ServerFirebird().Parametri("12"));
        ASSERT_TRUE(FComandi->ConcludiAvvio(nullptr));
        vista.Eventi.clear();
    }

    TTabellaTest tabella;
    TVistaRegistrata vista;
    std::unique_ptr<TStatoReale> FStato;
    std::unique_ptr<TComandiMain> FComandi;
    // What the window calls.
    TComandiMain &comandi() { return *FComandi; }
};

// What the user typed in the Corvida box, and what leaving it does.
struct TTesto
{
    const char *nome;
    const char *testo;
    Eventi eventi;
    std::string memorizzato;
    friend void PrintTo(const TTesto &caso, std::ostream *os) { *os << caso.nome; }
};

const TTesto TestiScritti[] = {
    // Stored as six upper-case digits; the box shows the stored form.
    {"NewColour", "#00a0ff", {"Corvida 00A0FF"}, "00A0FF"},
    // The box gives way to the held colour; nothing is stored.
    {"NotAColour", "12345", {"Corvida 00FF80"}, "00FF80"},
    {"NotAColourAnyMore", "#00a0f", {"Corvida 00FF80"}, "00FF80"},
    // The held colour written otherwise: nothing stored, the text stays.
    {"SameColour", "#00ff80", {}, "00FF80"},
};

class LeavingTheBox : public ComandiTest, public testing::WithParamInterface<TTesto>
{
};

TEST_P(LeavingTheBox, OrEnterStoresANewColourAndPutsBackTheHeldOneForAnythingElse)
{
    const TTesto &caso = GetParam();
    for (const bool invio : {false, true}) {
        SCOPED_TRACE(invio ? "Enter" : "leaving");
        Avvia({RigaColore}, "#102030");
        if (invio)
            EXPECT_TRUE(comandi().edtColoreFondoCorvidaKeyDown(TTasto::Invio, caso.testo));
        else
            comandi().edtColoreFondoCorvidaExit(caso.testo);
        EXPECT_EQ(vista.Eventi, caso.eventi);
        EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, caso.memorizzato, 12}}));
        EXPECT_EQ(LeggiPrimaryColor(), "#102030"); // the switch is off
    }
}

// However the window is closed, a valid colour typed in the box is stored
// first, as leaving the box would; the window then closes.
TEST_P(LeavingTheBox, AsClosingTheWindowDoesBeforeItCloses)
{
    const TTesto &caso = GetParam();
    EXPECT_TRUE(comandi().FormCloseQuery(caso.testo));
    EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, caso.memorizzato, 12}}));
}

INSTANTIATE_TEST_SUITE_P(Testi, LeavingTheBox, testing::ValuesIn(TestiScritti),
                         [](const testing::TestParamInfo<TTesto> &info) { return info.param.nome; });

TEST_F(ComandiTest, WithTheSwitchOnTheDesktopFollowsTheStoredColour)
{
    Avvia({RigaColore, RigaSwitch}, "#00FF80");
    comandi().edtColoreFondoCorvidaExit("#00a0ff");
    EXPECT_EQ(vista.Eventi, (Eventi{"Corvida 00A0FF", "Desktop 00A0FF"}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00a0ff");
}

TEST_F(ComandiTest, TheBoxPreviewsWhatIsAColourAndEscapePutsBackTheHeldOne)
{
    comandi().edtColoreFondoCorvidaChange("#00a0f");
    comandi().edtColoreFondoCorvidaChange("#00a0ff");
    EXPECT_EQ(vista.Eventi, (Eventi{"Preview 00A0FF"}));

    EXPECT_FALSE(comandi().edtColoreFondoCorvidaKeyDown(TTasto::Altro, "#00a0ff"));
    EXPECT_TRUE(comandi().edtColoreFondoCorvidaKeyDown(TTasto::Esc, "#00a0ff"));
    EXPECT_EQ(vista.Eventi, (Eventi{"Preview 00A0FF", "Corvida 00FF80"}));
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
}

TEST_F(ComandiTest, TheColourDialogStartsAtTheHeldColourAndStoresWhatIsConfirmedEvenTheSame)
{
    struct TCaso {
        const char *nome;
        std::optional<TColor> scelta;
        Eventi eventi;
        std::string memorizzato;
    };
    const TCaso casi[] = {
        {"new colour", RGBColore(0x00, 0xA0, 0xFF), {"Colour dialog 00FF80", "Corvida 00A0FF", "Desktop 00A0FF"},
         "00A0FF"},
        // Stored and assigned again.
        {"same colour", RGBColore(0x00, 0xFF, 0x80), {"Colour dialog 00FF80", "Corvida 00FF80", "Desktop 00FF80"},
         "00FF80"},
        {"cancelled", std::nullopt, {"Colour dialog 00FF80"}, "#00ff80"},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Avvia({{1, Colore, "#00ff80", 12}, RigaSwitch}, "#00FF80");
        vista.Scelta = caso.scelta;
        comandi().btnAssegnaNuovoColoreCorvidaClick();
        EXPECT_EQ(vista.Eventi, caso.eventi);
        EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, caso.memorizzato, 12}, RigaSwitch}));
    }
}

TEST_F(ComandiTest, TheButtonAssignsAndTheCheckBoxStoresTheSwitch)
{
    comandi().btnAssegnaFondoCorvidaAWindowsClick();
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
    comandi().chkAssegnaAutomaticamenteClick(true);
    EXPECT_EQ(vista.Eventi, (Eventi{"Desktop 00FF80", "Switch on"}));
    EXPECT_EQ(tabella.Righe(), (Righe{RigaColore, RigaSwitch}));
}

// A failed command is reported in the window's error box with the store's
// message, and the window shows what is stored.
TEST_F(ComandiTest, AFailedCommandIsReportedAndShowsWhatIsStored)
{
    const TVincoloTesto rifiuto(tabella, "ABCDEF");
    comandi().edtColoreFondoCorvidaExit("abcdef");
    EXPECT_EQ(vista.Eventi, (Eventi{"Corvida ABCDEF", "Corvida 00FF80", "Error box"}));
    ASSERT_EQ(vista.Messaggi.size(), 1u);
    EXPECT_NE(vista.Messaggi[0].find("TABX_TESTO_RIFIUTATO"), std::string::npos) << vista.Messaggi[0];
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
}

// Closing with a colour that cannot be stored: reported, the window stays
// open showing the stored colour; closing again with what it shows closes.
TEST_F(ComandiTest, AFailedStoreOnClosingKeepsTheWindowOpenOnce)
{
    const TVincoloTesto rifiuto(tabella, "ABCDEF");
    EXPECT_FALSE(comandi().FormCloseQuery("abcdef"));
    EXPECT_EQ(vista.Eventi, (Eventi{"Corvida ABCDEF", "Corvida 00FF80", "Error box"}));
    EXPECT_TRUE(comandi().FormCloseQuery("00FF80"));
    EXPECT_EQ(vista.Eventi.size(), 3u);
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
}

TEST_F(ComandiTest, AFailedStartUpIsReportedAndItsWindowStoresAndReadsNothing)
{
    TVistaRegistrata vistaFallita;
    TStatoReale statoFallito(vistaFallita);
    TComandiMain fallita(statoFallito.Stato(), vistaFallita);
    EXPECT_FALSE(fallita.ConcludiAvvio(std::make_exception_ptr(std::runtime_error("Parametri mancanti."))));
    EXPECT_FALSE(fallita.AvvioRiuscito());
    EXPECT_EQ(vistaFallita.Eventi, Eventi{"Start-up box"});
    EXPECT_EQ(vistaFallita.Messaggi, Eventi{"Impossibile inizializzare Velaturo:\r\nParametri mancanti."});

    EXPECT_TRUE(fallita.FormCloseQuery("#00a0ff"));
    fallita.FormDeactivate(true);
    fallita.FormActivate();
    fallita.ImpostazioniCambiate();
    EXPECT_EQ(vistaFallita.Eventi, Eventi{"Start-up box"});
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
}

// Another window or desk of the same user stores a new colour and the
// switch meanwhile, and another program paints the desktop.
TEST_F(ComandiTest, ComingBackFromAnotherProgramReadsWhatIsStoredAndShownAndFromItsOwnBoxesNothing)
{
    tabella.Esegui("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1");
    tabella.Inserisci(RigaSwitch);
    ImpostaPrimaryColor("#A0B0C0");

    comandi().FormActivate(); // the first activation, after the start-up
    comandi().FormDeactivate(false);
    comandi().FormActivate(); // back from a box of its own
    EXPECT_TRUE(vista.Eventi.empty());

    comandi().FormDeactivate(true);
    comandi().FormActivate();
    // Both colours as they are now; the switch is shown, its command does
    // not run.
    EXPECT_EQ(vista.Eventi, (Eventi{"Desktop A0B0C0", "Corvida 00A0FF", "Switch on"}));
    EXPECT_EQ(LeggiPrimaryColor(), "#A0B0C0");
    EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, "00A0FF", 12}, RigaSwitch}));

    // What the window assigns is what is stored now.
    comandi().btnAssegnaFondoCorvidaAWindowsClick();
    EXPECT_EQ(LeggiPrimaryColor(), "#00a0ff");
}

// In a session no desktop backend knows the desktop colour is shown as
// unknown and the assign command says why; the next read that succeeds shows
// the colour, black too, which the state held while it knew none.
TEST_F(ComandiTest, AColourUnknownInASessionNoBackendKnowsIsShownAgainWhenARereadSucceeds)
{
    const std::string motivo = "nessun desktop noto in questa sessione (XDG_CURRENT_DESKTOP=sway, "
                               "XDG_SESSION_TYPE=wayland, nessun display X): il colore di sfondo non si può "
                               "leggere né assegnare";
    ImpostaPrimaryColor("#000000");
    {
        const TVariabileAmbiente display("DISPLAY", std::nullopt);
        const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", "sway");
        const TVariabileAmbiente tipo("XDG_SESSION_TYPE", "wayland");
        FStato->Stato().AggiornaColoreDesktop();
        comandi().btnAssegnaFondoCorvidaAWindowsClick();
        EXPECT_EQ(vista.Eventi, (Eventi{"Desktop ignoto: " + motivo, "Error box"}));
        EXPECT_EQ(vista.Messaggi, std::vector<std::string>{"Impossibile assegnare il colore al desktop: " + motivo});
        // Coming back while the session is still unknown shows nothing new.
        vista.Eventi.clear();
        comandi().FormDeactivate(true);
        comandi().FormActivate();
        EXPECT_TRUE(vista.Eventi.empty());
    }
    comandi().FormDeactivate(true);
    comandi().FormActivate();
    EXPECT_EQ(vista.Eventi, Eventi{"Desktop 000000"});
    EXPECT_EQ(LeggiPrimaryColor(), "#000000");
}

// One box at a time: coming back from another program while a box of the
// window is open reads nothing, so no second box can open over it; closing
// the box reads nothing either.
TEST_F(ComandiTest, NothingIsReadWhileABoxOfTheWindowIsOpen)
{
    const TVincoloTesto rifiuto(tabella, "ABCDEF");
    tabella.Esegui("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1");
    ImpostaPrimaryColor("#A0B0C0");
    vista.MentreIlBoxEAperto = [this] {
        comandi().FormDeactivate(true);
        comandi().FormActivate();
    };
    comandi().edtColoreFondoCorvidaExit("abcdef");
    EXPECT_EQ(vista.Eventi, (Eventi{"Corvida ABCDEF", "Corvida 00FF80", "Error box"}));
    comandi().FormActivate(); // the box closed
    EXPECT_EQ(vista.Eventi.size(), 3u);

    // The colour dialog is a box of the window too.
    vista.Eventi.clear();
    vista.MentreIlBoxEAperto = nullptr;
    vista.DuranteLaScelta = [this] {
        comandi().FormDeactivate(true);
        comandi().FormActivate();
    };
    comandi().btnAssegnaNuovoColoreCorvidaClick();
    EXPECT_EQ(vista.Eventi, Eventi{"Colour dialog 00FF80"});

    // Away and back with no box open: read.
    comandi().FormDeactivate(true);
    comandi().FormActivate();
    EXPECT_EQ(vista.Eventi, (Eventi{"Colour dialog 00FF80", "Desktop A0B0C0", "Corvida 00A0FF"}));
}

// The user's settings changed on the server (the event the window follows):
// read and shown, and with the switch on assigned, as the follow mode does.
// While a box of the window is open the change waits for the box to close.
TEST_F(ComandiTest, AChangeOnTheServerIsShownAndFollowedOnceNoBoxIsOpen)
{
    tabella.Esegui("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1");
    comandi().ImpostazioniCambiate();
    EXPECT_EQ(vista.Eventi, Eventi{"Corvida 00A0FF"});
    EXPECT_EQ(LeggiPrimaryColor(), "#102030"); // the switch is off

    vista.Eventi.clear();
    vista.DuranteLaScelta = [this] {
        tabella.Inserisci(RigaSwitch);
        comandi().ImpostazioniCambiate();
        EXPECT_EQ(vista.Eventi, Eventi{"Colour dialog 00A0FF"}) << "read while the colour dialog was open";
    };
    comandi().btnAssegnaNuovoColoreCorvidaClick(); // cancelled
    EXPECT_EQ(vista.Eventi, (Eventi{"Colour dialog 00A0FF", "Switch on", "Desktop 00A0FF"}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00a0ff");
}

// The server goes away under the open window and then a change is
// notified (as the follower does once it is back, or for whatever reached it
// first): the user did nothing, so the failed read opens no box. It is one
// line for the system's log, naming the database, and the window keeps what
// it showed. The user's next command reports the failure as commands do.
TEST_F(ComandiTest, AChangeThatCannotBeReadOpensNoBoxAndIsLoggedWithWhere)
{
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro;
    TVistaRegistrata vistaSeguita;
    TStatoReale stato(vistaSeguita);
    std::vector<std::string> registro;
    TComandiMain seguiti(stato.Stato(), vistaSeguita, [&](const std::string &riga) { registro.push_back(riga); });
    stato.Avvia("Codice_utente 12 DBServer " + inoltro.Server() + " DBalias " + server.alias + " DBuser "
                + server.utente + " DBpassword " + server.password + " dbtimeout 1");
    ASSERT_TRUE(seguiti.ConcludiAvvio(nullptr));
    vistaSeguita.Eventi.clear();

    inoltro.Ferma();
    seguiti.ImpostazioniCambiate();
    EXPECT_TRUE(vistaSeguita.Eventi.empty());
    ASSERT_EQ(registro.size(), 1u);
    const std::string dove = "Database " + inoltro.Server() + ":" + server.alias + ", utente " + server.utente + ": ";
    EXPECT_EQ(registro[0].rfind("la finestra non ha potuto seguire un cambio delle impostazioni (Impossibile "
                                "leggere le impostazioni: " + dove, 0), 0u)
        << registro[0];
    EXPECT_NE(registro[0].find("): mostra i colori di prima e rilegge quando torna in primo piano"), std::string::npos)
        << registro[0];
    EXPECT_EQ(registro[0].find(server.password), std::string::npos);

    seguiti.btnAssegnaFondoCorvidaAWindowsClick();
    seguiti.chkAssegnaAutomaticamenteClick(true);
    EXPECT_EQ(vistaSeguita.Eventi, (Eventi{"Desktop 00FF80", "Switch on", "Switch off", "Error box"}));
    EXPECT_EQ(registro.size(), 1u);
}

} // namespace
