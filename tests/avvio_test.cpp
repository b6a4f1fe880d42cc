#include "app/stato_main.h"
#include "tests/support/ambiente.h"
#include "tests/support/desktop_test.h"
#include "tests/support/tabella.h"
#include "tests/support/vista_registrata.h"

#include <gtest/gtest.h>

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

    std::string Avvia(const std::string &parametri)
    {
        try {
            frmMain.FormCreate(parametri);
        } catch (const std::exception &errore) {
            return errore.what();
        }
        return "";
    }

    TTabellaTest tabella;
    TVistaRegistrata vista;
    TStatoMain frmMain{vista};
};

} // namespace

TEST_F(AvvioTest, SwitchOnWithDifferentColoursAssignsTheDesktop)
{
    tabella.Inserisci({1, Colore, "#00ff80", 12});
    tabella.Inserisci({2, Switch, "1", 12});

    EXPECT_EQ(Avvia(ServerFirebird().Parametri("12")), "");

    EXPECT_EQ(vista.Eventi, (Eventi{"Windows 102030", "Corvida 00FF80", "Switch on", "Windows 00FF80"}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
    EXPECT_EQ(PixelRadice(), RGBColore(0x00, 0xFF, 0x80));
    EXPECT_EQ(frmMain.ColoreWindows(), RGBColore(0x00, 0xFF, 0x80));
    // The switch is written back as it was; the colour is not rewritten.
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "#00ff80", 12}, {2, Switch, "1", 12}}));
}

TEST_F(AvvioTest, SwitchOnWithEqualColoursStoresTheSwitchAndLeavesTheDesktop)
{
    ImpostaPrimaryColor("#00FF80"); // an assignment would rewrite it in lower case
    tabella.Inserisci({1, Colore, "00FF80", 12});
    tabella.Inserisci({5, Switch, "1", 12});
    tabella.Esegui(QStringLiteral("UPDATE TABX SET TESTO = '1' WHERE CODICE = 5"));

    EXPECT_EQ(Avvia(ServerFirebird().Parametri("12")), "");
    EXPECT_EQ(vista.Eventi, (Eventi{"Windows 00FF80", "Corvida 00FF80", "Switch on"}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00FF80");
    EXPECT_TRUE(frmMain.AssegnazioneAutomatica());
}

TEST_F(AvvioTest, AnyOtherSwitchTextLeavesItOffAndWritesNothing)
{
    for (const std::string testo : {" 1", "true", "0", "1 ", ""}) {
        tabella.Svuota();
        tabella.Inserisci({1, Colore, "00FF80", 12});
        tabella.Inserisci({2, Switch, testo, 12});
        TVistaRegistrata vistaCaso;
        TStatoMain frm(vistaCaso);
        frm.FormCreate(ServerFirebird().Parametri("12"));
        EXPECT_FALSE(frm.AssegnazioneAutomatica()) << testo;
        EXPECT_EQ(vistaCaso.Eventi, (Eventi{"Windows 102030", "Corvida 00FF80"})) << testo;
        EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00FF80", 12}, {2, Switch, testo, 12}}));
    }
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
}

TEST_F(AvvioTest, UnreadableOrMissingColourFallsBackToTheDesktopsAndStoresNothing)
{
    for (const std::string testo : {"00FF8", "blue"}) {
        tabella.Svuota();
        tabella.Inserisci({1, Colore, testo, 12});
        TVistaRegistrata vistaCaso;
        TStatoMain frm(vistaCaso);
        frm.FormCreate(ServerFirebird().Parametri("12"));
        EXPECT_EQ(frm.ColoreCorvida(), RGBColore(0x10, 0x20, 0x30)) << testo;
        EXPECT_EQ(tabella.Righe().size(), 1u);
    }
    tabella.Svuota();
    EXPECT_EQ(Avvia(ServerFirebird().Parametri("12")), "");
    EXPECT_EQ(vista.Eventi, (Eventi{"Windows 102030", "Corvida 102030"}));
    EXPECT_TRUE(tabella.Righe().empty());
}

TEST_F(AvvioTest, UserCodeThatIsNotANumberUsesTheRowsOfNoUser)
{
    tabella.Inserisci({1, Colore, "AAAAAA", 12});
    tabella.Inserisci({2, Colore, "BBBBBB", std::nullopt});
    tabella.Inserisci({3, Switch, "1", std::nullopt});

    EXPECT_EQ(Avvia(ServerFirebird().Parametri("abc")), "");
    EXPECT_EQ(frmMain.Utente(), 0);
    EXPECT_EQ(frmMain.ColoreCorvida(), RGBColore(0xBB, 0xBB, 0xBB));
    EXPECT_EQ(LeggiPrimaryColor(), "#bbbbbb");
}

TEST_F(AvvioTest, FailuresStopTheStartUpWhereTheyHappen)
{
    tabella.Inserisci({1, Colore, "00FF80", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    const TServerFirebird &server = ServerFirebird();

    // A user that may read but not write fails on the write-back of "1",
    // after the colours were read and shown, and before any assignment.
    const std::string errore = Avvia(server.Parametri("12", server.utenteSolaLettura, server.passwordSolaLettura));
    EXPECT_NE(errore.find("no permission"), std::string::npos) << errore;
    EXPECT_EQ(vista.Eventi, (Eventi{"Windows 102030", "Corvida 00FF80", "Switch on"}));
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");

    TVistaRegistrata vistaSenzaServer;
    TStatoMain senzaServer(vistaSenzaServer);
    EXPECT_THROW(senzaServer.FormCreate(server.Parametri("12", server.utente, "sbagliata")),
                 std::runtime_error);
    EXPECT_TRUE(vistaSenzaServer.Eventi.empty());
}

class OperazioniTest : public AvvioTest
{
protected:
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
    frmMain.ImpostaColoreCorvida(RGBColore(0x00, 0xA0, 0xFF));
    EXPECT_EQ(vista.Eventi, (Eventi{"Corvida 00A0FF"}));
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00A0FF", 12}}));
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");

    frmMain.CambiaAssegnazioneAutomatica(true);
    EXPECT_EQ(LeggiPrimaryColor(), "#00a0ff");
    vista.Eventi.clear();

    frmMain.ImpostaColoreCorvida(RGBColore(0x00, 0xA0, 0xFF)); // the same colour: written again
    EXPECT_EQ(vista.Eventi, (Eventi{"Corvida 00A0FF", "Windows 00A0FF"}));
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}}));
}

TEST_F(OperazioniTest, SwitchingOffStoresZeroAndChangesNoColour)
{
    frmMain.CambiaAssegnazioneAutomatica(true);
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
    ImpostaPrimaryColor("#102030");
    vista.Eventi.clear();

    frmMain.CambiaAssegnazioneAutomatica(false);
    frmMain.CambiaAssegnazioneAutomatica(false); // no change of state: nothing runs
    EXPECT_EQ(vista.Eventi, (Eventi{"Switch off"}));
    EXPECT_EQ(tabella.Righe().back(), (TRiga{2, Switch, "0", 12}));
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
}

TEST_F(OperazioniTest, AssigningAlwaysWritesEvenWithEqualColours)
{
    frmMain.AssegnaFondoCorvidaAWindows();
    ImpostaPrimaryColor("#00FF80");
    frmMain.AssegnaFondoCorvidaAWindows();
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
    EXPECT_EQ(vista.Eventi, (Eventi{"Windows 00FF80", "Windows 00FF80"}));
}

TEST_F(OperazioniTest, FailedStoreKeepsTheNewColourShownButNotStoredNorAssigned)
{
    frmMain.CambiaAssegnazioneAutomatica(true);
    vista.Eventi.clear();
    tabella.Esegui(QStringLiteral("ALTER TABLE TABX ADD CONSTRAINT TABX_TESTO_CORTO CHECK (TESTO <> 'ABCDEF')"));
    EXPECT_THROW(frmMain.ImpostaColoreCorvida(RGBColore(0xAB, 0xCD, 0xEF)), std::runtime_error);
    tabella.Esegui(QStringLiteral("ALTER TABLE TABX DROP CONSTRAINT TABX_TESTO_CORTO"));

    EXPECT_EQ(frmMain.ColoreCorvida(), RGBColore(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(vista.Eventi, (Eventi{"Corvida ABCDEF"}));
    EXPECT_EQ(tabella.Righe().front(), (TRiga{1, Colore, "00FF80", 12}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
}
