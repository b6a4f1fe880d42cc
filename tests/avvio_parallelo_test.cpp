/*
 * Builds a TAvvioParallelo and then a TfrmMain from it, and compares the window's controls with
 * the desktop's colour and the rows of the table. The start-up object is declared first in each
 * test, so it outlives the window that refers to it. The fixture stores the colour 00ff80 with the
 * switch on over a desktop at 102030: a start-up that succeeds must change the desktop, one that
 * fails must leave it. A failure is told in a message box before the window's constructor returns,
 * so whatever answers the box has to be in place earlier.
 */
#include "ui_comune/avvio_parallelo.h"
#include "tests/support/stato_reale.h"
#include "ui/frmMain.h"
#include "tests/support/ambiente.h"
#include "tests/support/desktop_test.h"
#include "tests/support/inoltro.h"
#include "tests/support/risposta_dialogo.h"
#include "tests/support/tabella.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The program's window mode: the start-up runs on its own thread while the
// window is built, then the window shows what the start-up showed and works
// on the same state.
namespace {

const TRiga RigaColore{1, "ColoreFondoCorvida", "#00ff80", 12};
const TRiga RigaSwitch{2, "ColoreFondoAssegnaAutomaticamenteFondoCorvida", "1", 12};

class AvvioParalleloTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tabella.Svuota();
        tabella.Inserisci(RigaColore);
        tabella.Inserisci(RigaSwitch);
        // Different from RigaColore, so that reading 00ff80 later proves an assignment and reading
        // 102030 proves there was none.
        ImpostaPrimaryColor("#102030");
    }

    template<typename T>
    static T *Controllo(QWidget &finestra, const char *nome)
    {
        // Looks by type and object name through all the window's descendants, so a control renamed
        // in the form is reported here under the name the test expected.
        T *controllo = finestra.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_NE(controllo, nullptr) << nome;
        return controllo;
    }

    TTabellaTest tabella;
};

} // namespace

TEST_F(AvvioParalleloTest, TheWindowShowsWhatTheStartUpDidAndItsCommandsUseTheSameState)
{
    TAvvioParallelo avvio(ServerFirebird().Parametri("12"), DesktopReale(), ArchivioTABX);
    TfrmMain finestra(avvio);
    // Stops the test here on failure, since the checks below rely on the colours and on a
    // connection that works.
    ASSERT_TRUE(finestra.AvvioRiuscito());

    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80"); // assigned by the start-up
    EXPECT_EQ(Controllo<QLineEdit>(finestra, "edtColoreFondoWindows")->text(), "00FF80");
    EXPECT_EQ(Controllo<QLineEdit>(finestra, "edtColoreFondoCorvida")->text(), "00FF80");
    QCheckBox *casella = Controllo<QCheckBox>(finestra, "chkAssegnaAutomaticamente");
    ASSERT_TRUE(casella->isChecked());
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{RigaColore, RigaSwitch})); // nothing written

    // The box's command stores through the connection the start-up made.
    casella->setChecked(false);
    TRiga spento = RigaSwitch;
    // The same row with only its text changed from 1 to 0: the command must update the row that is
    // there and not add a second one.
    spento.testo = "0";
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{RigaColore, spento}));
}

TEST_F(AvvioParalleloTest, AFailedStartUpIsReportedAndShowsOnlyWhatItReached)
{
    const TServerFirebird &server = ServerFirebird();
    // No parameter text at all, then one whose password is wrong: the first fails without a server
    // to ask, the second when connecting.
    for (const std::optional<std::string> &parametri :
         {std::optional<std::string>(), std::optional<std::string>(server.Parametri("12", server.utente, "sbagliata"))}) {
        SCOPED_TRACE(parametri.value_or("(none)"));
        QString testo;
        // Keeps the text while the box is open, then names the button to press. It must exist
        // before the start-up, or the box would wait for a user.
        TRispostaDialogo<QMessageBox> risposta([&](QMessageBox &dialogo) {
            testo = dialogo.text();
            return dialogo.button(QMessageBox::Ok);
        });
        TAvvioParallelo avvio(parametri, DesktopReale(), ArchivioTABX);
        TfrmMain finestra(avvio);
        ASSERT_TRUE(risposta.Visto());
        EXPECT_FALSE(finestra.AvvioRiuscito());
        EXPECT_TRUE(testo.startsWith("Impossibile inizializzare Velaturo:\n")) << testo.toStdString();
        // The start-up stopped before it read any colour: nothing shown.
        EXPECT_EQ(Controllo<QLineEdit>(finestra, "edtColoreFondoWindows")->text(), "");
        EXPECT_EQ(Controllo<QLineEdit>(finestra, "edtColoreFondoCorvida")->text(), "");
    }
    // Checked once after both cases, since neither may touch the desktop and nothing sets it back
    // in between.
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
}

TEST_F(AvvioParalleloTest, ANetworkThatGoesSilentOnceConnectedEndsTheStartUpWithTheErrorDialog)
{
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro;
    // Set before the start-up begins: the connection is let through and the silence falls on what
    // comes after it.
    inoltro.SilenziaDopoLApertura();
    QString testo;
    TRispostaDialogo<QMessageBox> risposta([&](QMessageBox &dialogo) {
        testo = dialogo.text();
        return dialogo.button(QMessageBox::Ok);
    });
    // DBServer is the forwarder's address, so all the traffic passes through it; the other values
    // are the real server's, so that the login itself succeeds.
    TAvvioParallelo avvio("Codice_utente 12 DBServer " + inoltro.Server() + " DBalias " + server.alias + " DBuser "
                          + server.utente + " DBpassword " + server.password + " dbtimeout 1",
                          DesktopReale(), ArchivioTABX);
    TfrmMain finestra(avvio);
    ASSERT_TRUE(risposta.Visto());
    EXPECT_FALSE(finestra.AvvioRiuscito());
    // The text speaks of reading the settings, not of connecting, which shows how far the start-up
    // got. It names the forwarder's address, the one given in the parameters. Only the beginning
    // is compared.
    EXPECT_TRUE(testo.startsWith(QString::fromStdString("Impossibile inizializzare Velaturo:\nImpossibile leggere le impostazioni: Database "
                                                        + inoltro.Server() + ":" + server.alias + ", utente "
                                                        + server.utente + ": nessuna risposta dal server entro 9 secondi")))
        << testo.toStdString();
    // The switch and a different colour are stored, yet they were never read, so no assignment may
    // follow.
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{RigaColore, RigaSwitch}));
}
