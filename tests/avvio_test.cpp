/*
 * Runs the start-up and the commands after it against the test Firebird server and the desktop's
 * real setting, then checks the events the view recorded, the primary colour and the rows of TABX.
 * A start-up shows the desktop's colour, then the Corvida colour, then the switch if it is on, and
 * the desktop again if it was assigned; a failure cuts this sequence short. Commands need a
 * successful start-up before them, which OperazioniTest does in its SetUp. Events pile up in the
 * view, so a test that looks at one command clears them first.
 */
#include "app/stato_main.h"
#include "tests/support/stato_reale.h"
#include "tests/support/ambiente.h"
#include "tests/support/desktop_test.h"
#include "tests/support/tabella.h"
#include "tests/support/vista_registrata.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Eventi = std::vector<std::string>;
const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";

class AvvioTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tabella.Svuota();
        ImpostaPrimaryColor("#102030");
    }

    // Turns a failure into its message, so that a test can compare it; an empty text means the
    // start-up succeeded.
    std::string Avvia(const std::string &parametri)
    {
        try {
            frmMain.Avvia(parametri);
        } catch (const std::exception &errore) {
            return errore.what();
        }
        return "";
    }

    TTabellaTest tabella;
    // Declared before frmMain, which is built with a reference to it: members are initialised in
    // the order of their declaration.
    TVistaRegistrata vista;
    TStatoReale frmMain{vista};
};

} // namespace

TEST_F(AvvioTest, SwitchOnWithDifferentColoursAssignsTheDesktop)
{
    tabella.Inserisci({1, Colore, "#00ff80", 12});
    tabella.Inserisci({2, Switch, "1", 12});

    EXPECT_EQ(Avvia(ServerFirebird().Parametri("12")), "");

    // The stored #00ff80 is shown as 00FF80: the view gets six upper-case digits without the sign,
    // whatever the stored form. The second Desktop event is the assignment.
    EXPECT_EQ(vista.Eventi, (Eventi{"Desktop 102030", "Corvida 00FF80", "Switch on", "Desktop 00FF80"}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
    EXPECT_EQ(frmMain->ColoreDesktop(), RGBColore(0x00, 0xFF, 0x80));
    // Nothing is written: the switch already reads "1".
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "#00ff80", 12}, {2, Switch, "1", 12}}));
}

TEST_F(AvvioTest, SwitchOnWithEqualColoursLeavesTheDesktop)
{
    ImpostaPrimaryColor("#00FF80"); // an assignment would rewrite it in lower case
    tabella.Inserisci({1, Colore, "00FF80", 12});
    tabella.Inserisci({5, Switch, "1", 12});
    tabella.Esegui("UPDATE TABX SET TESTO = '1' WHERE CODICE = 5");

    EXPECT_EQ(Avvia(ServerFirebird().Parametri("12")), "");
    // No second Desktop event: the colours are compared as values, so the # and the letter case
    // make no difference.
    EXPECT_EQ(vista.Eventi, (Eventi{"Desktop 00FF80", "Corvida 00FF80", "Switch on"}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00FF80");
    EXPECT_TRUE(frmMain->AssegnazioneAutomatica());
}

namespace {

// The start-up of a user with the colour 00FF80 and the switch's text stored.
void AvviaConSwitch(TTabellaTest &tabella, TStatoReale &frm, const std::string &testo)
{
    // Called in loops that use the same row numbers each time, so the rows of the case before must
    // go first.
    tabella.Svuota();
    tabella.Inserisci({1, Colore, "00FF80", 12});
    tabella.Inserisci({2, Switch, testo, 12});
    frm.Avvia(ServerFirebird().Parametri("12"));
}

} // namespace

TEST_F(AvvioTest, SwitchOneWithBlanksAroundIsOnAndWritesNothing)
{
    // CHAR padding, or a tool that wrote a blank or a line end.
    for (const std::string testo : {" 1", "1 ", "1   ", "\t1\r\n"}) {
        // A new view and state for each case, so that neither events nor a switch already on carry
        // over.
        TVistaRegistrata vistaCaso;
        TStatoReale frm(vistaCaso);
        AvviaConSwitch(tabella, frm, testo);
        EXPECT_TRUE(frm->AssegnazioneAutomatica()) << testo;
        EXPECT_EQ(frm->ColoreDesktop(), RGBColore(0x00, 0xFF, 0x80)) << testo;
        // The text comes back with its blanks: they are ignored when read, not tidied up in the
        // table.
        EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00FF80", 12}, {2, Switch, testo, 12}}));
        // The case just run assigned 00FF80. Without this the next one would find the colours
        // equal and its check of the desktop would prove nothing.
        ImpostaPrimaryColor("#102030");
    }
}

TEST_F(AvvioTest, AnyOtherSwitchTextLeavesItOffAndWritesNothing)
{
    // 11 and 1x show that the whole text must be 1, not just its beginning; the last one is a
    // lower-case letter L.
    for (const std::string testo : {"true", "0", "", "11", "1x", "l"}) {
        TVistaRegistrata vistaCaso;
        TStatoReale frm(vistaCaso);
        AvviaConSwitch(tabella, frm, testo);
        EXPECT_FALSE(frm->AssegnazioneAutomatica()) << testo;
        // When the switch is off the start-up sends no Switch event at all, so a view must begin
        // as off.
        EXPECT_EQ(vistaCaso.Eventi, (Eventi{"Desktop 102030", "Corvida 00FF80"})) << testo;
        EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00FF80", 12}, {2, Switch, testo, 12}}));
    }
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
}

TEST_F(AvvioTest, UnreadableOrMissingColourFallsBackToTheDesktopsAndStoresNothing)
{
    // One digit short, then no hexadecimal colour at all.
    for (const std::string testo : {"00FF8", "blue"}) {
        tabella.Svuota();
        tabella.Inserisci({1, Colore, testo, 12});
        TVistaRegistrata vistaCaso;
        TStatoReale frm(vistaCaso);
        frm.Avvia(ServerFirebird().Parametri("12"));
        // The desktop's 102030 takes the place of the colour that could not be read, and the row
        // count below shows that it is not added to the table.
        EXPECT_EQ(frm->ColoreCorvida(), RGBColore(0x10, 0x20, 0x30)) << testo;
        EXPECT_EQ(tabella.Righe().size(), 1u);
    }
    tabella.Svuota();
    EXPECT_EQ(Avvia(ServerFirebird().Parametri("12")), "");
    // The same fallback with no row at all: both colours are equal, and the table stays empty.
    EXPECT_EQ(vista.Eventi, (Eventi{"Desktop 102030", "Corvida 102030"}));
    EXPECT_TRUE(tabella.Righe().empty());
}

TEST_F(AvvioTest, UserCodeZeroOrLessUsesTheRowsOfNoUserAndOneThatIsNotANumberIsRefused)
{
    tabella.Inserisci({1, Colore, "AAAAAA", 12});
    // std::nullopt is a row without a user. User 12 has another colour, so the result tells which
    // row was taken.
    tabella.Inserisci({2, Colore, "BBBBBB", std::nullopt});
    tabella.Inserisci({3, Switch, "1", std::nullopt});

    // Before the connection: nothing read, nothing shown, nothing written.
    EXPECT_EQ(Avvia(ServerFirebird().Parametri("abc")),
              "Parametro codice_utente non valido: \"abc\" (un numero intero, da -2147483648 a 2147483647)");
    EXPECT_TRUE(vista.Eventi.empty());
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");

    // Both are valid numbers, unlike abc, and both must pick BBBBBB over the AAAAAA of user 12.
    for (const char *testo : {"0", "-5"}) {
        TVistaRegistrata vistaCaso;
        TStatoReale frm(vistaCaso);
        frm.Avvia(ServerFirebird().Parametri(testo));
        EXPECT_EQ(frm->ColoreCorvida(), RGBColore(0xBB, 0xBB, 0xBB)) << testo;
    }
    // The switch too was read from the row without a user: it is on, so the desktop followed.
    EXPECT_EQ(LeggiPrimaryColor(), "#bbbbbb");
}

TEST_F(AvvioTest, ALoginThatMayOnlyReadGetsItsColour)
{
    tabella.Inserisci({1, Colore, "00FF80", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    const TServerFirebird &server = ServerFirebird();

    // A start-up only reads the table, even when it assigns the desktop, so the right to select is
    // enough.
    EXPECT_EQ(Avvia(server.Parametri("12", server.utenteSolaLettura, server.passwordSolaLettura)), "");
    EXPECT_EQ(vista.Eventi, (Eventi{"Desktop 102030", "Corvida 00FF80", "Switch on", "Desktop 00FF80"}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
}

TEST_F(AvvioTest, FailuresStopTheStartUpWhereTheyHappen)
{
    const TServerFirebird &server = ServerFirebird();
    // Connected, but the database has no TABX: the desktop colour was read
    // and shown, nothing after it.
    std::string parametri = server.Parametri("12") + " DBalias " + server.aliasVuoto;
    const std::string errore = Avvia(parametri);
    EXPECT_NE(errore.find("TABX"), std::string::npos) << errore;
    EXPECT_EQ(vista.Eventi, (Eventi{"Desktop 102030"}));

    TVistaRegistrata vistaSenzaServer;
    TStatoReale senzaServer(vistaSenzaServer);
    EXPECT_THROW(senzaServer.Avvia(server.Parametri("12", server.utente, "sbagliata")),
                 std::runtime_error);
    // With a wrong password not even the desktop's colour is shown: the connection comes before
    // the first event.
    EXPECT_TRUE(vistaSenzaServer.Eventi.empty());
}

// What failed, then where, then why: an Italian sentence from the client's
// error code and the client's own text after it.
TEST_F(AvvioTest, FailuresSayWhatFailedThenWhereAndWhy)
{
    const TServerFirebird &server = ServerFirebird();
    // Builds the middle part of the messages, the same for each failure: server, alias and user,
    // as given in the parameters.
    const auto dove = [](const std::string &nomeServer, const std::string &alias, const std::string &utente) {
        return "Database " + nomeServer + ":" + alias + ", utente " + utente + ": ";
    };
    struct TCaso {
        std::string parametri;
        std::string inizio;
    };
    const TCaso casi[] = {
        {server.Parametri("12", server.utente, "sbagliata"),
         "Impossibile connettersi al database: " + dove(server.server, server.alias, server.utente)
             + "utente o password del database errati (Your user name and password are not defined"},
        {server.Parametri("12") + " DBalias inesistente",
         "Impossibile connettersi al database: " + dove(server.server, "inesistente", server.utente)
             + "database non trovato sul server (I/O error during \"open\" operation"},
        {server.Parametri("12") + " DBServer 127.0.0.1/1",
         "Impossibile connettersi al database: " + dove("127.0.0.1/1", server.alias, server.utente)
             + "server del database non raggiungibile (Unable to complete network request"},
        {server.Parametri("12") + " DBalias " + server.aliasVuoto,
         "Impossibile leggere le impostazioni: " + dove(server.server, server.aliasVuoto, server.utente)
             + "la tabella TABX non esiste nel database (Dynamic SQL Error"},
    };
    for (const TCaso &caso : casi) {
        TVistaRegistrata vistaCaso;
        TStatoReale stato(vistaCaso);
        try {
            stato.Avvia(caso.parametri);
            ADD_FAILURE() << caso.parametri;
        } catch (const std::exception &errore) {
            // rfind from position 0 can match only at the beginning, so 0 means the message starts
            // with the expected text. What the client adds after it is left open.
            EXPECT_EQ(std::string(errore.what()).rfind(caso.inizio, 0), 0u) << errore.what();
        }
    }

    // A command of a login that may only read.
    tabella.Inserisci({1, Colore, "00FF80", 12});
    // The start-up must succeed with this login, so that the refusal below comes from the store
    // alone.
    ASSERT_EQ(Avvia(server.Parametri("12", server.utenteSolaLettura, server.passwordSolaLettura)), "");
    try {
        frmMain->ImpostaColoreCorvida(RGBColore(0xAB, 0xCD, 0xEF));
        ADD_FAILURE() << "the store was not refused";
    } catch (const std::exception &errore) {
        EXPECT_EQ(std::string(errore.what())
                      .rfind("Impossibile salvare il colore Corvida: "
                                 + dove(server.server, server.alias, server.utenteSolaLettura)
                                 + "l'utente del database non ha i permessi necessari sulla tabella TABX (no "
                                   "permission for ",
                             0),
                  0u)
            << errore.what();
    }
}

class OperazioniTest : public AvvioTest
{
protected:
    // The base class empties the table and sets the desktop to 102030 before the colour is stored.
    // No switch row is written, so each test begins with the switch off and the desktop still at
    // 102030. The start-up's events are cleared so that a test sees only those of its own
    // commands.
    void SetUp() override
    {
        AvvioTest::SetUp();
        tabella.Inserisci({1, Colore, "00FF80", 12});
        ASSERT_EQ(Avvia(ServerFirebird().Parametri("12")), "");
        vista.Eventi.clear();
    }
};

TEST_F(OperazioniTest, NewCorvidaColourIsStoredAndFollowedByTheDesktopWhenTheSwitchIsOn)
{
    // With the switch off the colour is shown and stored, but the desktop stays as it was.
    frmMain->ImpostaColoreCorvida(RGBColore(0x00, 0xA0, 0xFF));
    EXPECT_EQ(vista.Eventi, (Eventi{"Corvida 00A0FF"}));
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00A0FF", 12}}));
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");

    // Switching on assigns at once, without waiting for the next change of colour. It also creates
    // the switch's row, which did not exist until now.
    frmMain->CambiaAssegnazioneAutomatica(true);
    EXPECT_EQ(LeggiPrimaryColor(), "#00a0ff");
    vista.Eventi.clear();

    frmMain->ImpostaColoreCorvida(RGBColore(0x00, 0xA0, 0xFF)); // the same colour: written again
    EXPECT_EQ(vista.Eventi, (Eventi{"Corvida 00A0FF", "Desktop 00A0FF"}));
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}}));
}

TEST_F(OperazioniTest, SwitchingOffStoresZeroAndChangesNoColour)
{
    frmMain->CambiaAssegnazioneAutomatica(true);
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
    // Moves the desktop away from the stored colour by hand, so that an assignment made by mistake
    // while switching off would show.
    ImpostaPrimaryColor("#102030");
    vista.Eventi.clear();

    frmMain->CambiaAssegnazioneAutomatica(false);
    frmMain->CambiaAssegnazioneAutomatica(false); // no change of state: nothing runs
    // One event for two calls: the second finds the switch already off and returns before it shows
    // anything.
    EXPECT_EQ(vista.Eventi, (Eventi{"Switch off"}));
    EXPECT_EQ(tabella.Righe().back(), (TRiga{2, Switch, "0", 12}));
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
}

TEST_F(OperazioniTest, AssigningAlwaysWritesEvenWithEqualColours)
{
    frmMain->AssegnaFondoCorvidaAlDesktop();
    // The same colour in upper case. Finding it in lower case afterwards proves that the second
    // call wrote, although the values were equal.
    ImpostaPrimaryColor("#00FF80");
    frmMain->AssegnaFondoCorvidaAlDesktop();
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
    EXPECT_EQ(vista.Eventi, (Eventi{"Desktop 00FF80", "Desktop 00FF80"}));
}

TEST_F(OperazioniTest, AFailedStoreLeavesTheWindowShowingWhatIsStored)
{
    // A command, the text whose storing is refused while it runs, and the events the view must
    // get.
    struct Caso {
        std::function<void(TStatoMain &)> comando;
        const char *rifiutato; // the text a CHECK constraint refuses
        Eventi attesi;
    };
    // The new value is shown before it is stored, so a refusal gives two events: the new value,
    // then the old one again. For the colour that is ABCDEF, then 00FF80.
    const Caso casi[] = {
        {[](TStatoMain &frm) { frm.ImpostaColoreCorvida(RGBColore(0xAB, 0xCD, 0xEF)); }, "ABCDEF",
         {"Corvida ABCDEF", "Corvida 00FF80"}},
        {[](TStatoMain &frm) { frm.CambiaAssegnazioneAutomatica(true); }, "1", {"Switch on", "Switch off"}},
    };
    for (const Caso &caso : casi) {
        vista.Eventi.clear();
        {
            // The constraint holds only inside this block. It must be gone before the next case
            // and before the switch is really turned on further down.
            const TVincoloTesto vincolo(tabella, caso.rifiutato);
            EXPECT_THROW(caso.comando(frmMain.Stato()), std::runtime_error);
        }
        EXPECT_EQ(vista.Eventi, caso.attesi);
    }
    // Not only the view but the state too is back to the old values, and no row for the switch was
    // left behind.
    EXPECT_EQ(frmMain->ColoreCorvida(), RGBColore(0x00, 0xFF, 0x80));
    EXPECT_FALSE(frmMain->AssegnazioneAutomatica());
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00FF80", 12}}));
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");

    // Switching off again, refused, leaves the switch on.
    frmMain->CambiaAssegnazioneAutomatica(true);
    {
        // The other direction: the text 0 is refused, so the row keeps its 1 and the state must go
        // back to on.
        const TVincoloTesto vincolo(tabella, "0");
        EXPECT_THROW(frmMain->CambiaAssegnazioneAutomatica(false), std::runtime_error);
    }
    EXPECT_TRUE(frmMain->AssegnazioneAutomatica());
}
