// The Linux window on real widgets: its layout and look, and each of Qt's
// events reaching the window's commands, whose behaviour comandi_test.cpp
// tests once for both windows.
#include "ui_comune/avvio_parallelo.h"
#include "tests/support/stato_reale.h"
#include "ui_comune/disposizione_main.h"
#include "desktop/sfondo_desktop.h"
#include "ui/frmMain.h"
#include "ui/rapporto_errori.h"
#include "ui/riquadro_colore.h"
#include "tests/support/ambiente.h"
#include "tests/support/desktop_test.h"
#include "tests/support/guasti.h"
#include "tests/support/inoltro.h"
#include "tests/support/risposta_dialogo.h"
#include "tests/support/tabella.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";
using Righe = std::vector<TRiga>;

// The stored Corvida colour, written so that storing it again shows ("00FF80").
const TRiga RigaColore{1, Colore, "#00ff80", 12};
const TRiga RigaSwitch{2, Switch, "1", 12};

class FinestraTest : public testing::Test
{
protected:
    // The user 12 has the Corvida colour 00FF80; the desktop is 102030.
    void SetUp() override { Prepara({RigaColore}, "#102030"); }

    void Prepara(const Righe &righe, const std::string &desktop)
    {
        finestra.reset();
        avvio.reset();
        tabella.Svuota();
        for (const TRiga &riga : righe)
            tabella.Inserisci(riga);
        ImpostaPrimaryColor(desktop);
    }

    // Starts the program's window as its entry does (the start-up on its
    // own thread, the window built meanwhile), then shows it and makes it
    // active: the focus events of the offscreen platform need both.
    void Apri(const std::string &parametri = ServerFirebird().Parametri("12"))
    {
        finestra.reset();
        avvio = std::make_unique<TAvvioParallelo>(parametri, DesktopReale(), ArchivioTABX);
        finestra = std::make_unique<TfrmMain>(*avvio);
        ASSERT_TRUE(finestra->AvvioRiuscito());
        finestra->show();
        QApplication::setActiveWindow(finestra.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
    }

    template<typename T>
    T *Controllo(const char *nome) const
    {
        T *controllo = finestra->findChild<T *>(QString::fromLatin1(nome));
        if (controllo == nullptr)
            throw std::runtime_error(std::string("no control ") + nome);
        return controllo;
    }
    QLineEdit *EdtWindows() const { return Controllo<QLineEdit>("edtColoreFondoWindows"); }
    QLineEdit *EdtCorvida() const { return Controllo<QLineEdit>("edtColoreFondoCorvida"); }
    QColor ShpWindows() const { return Controllo<TRiquadroColore>("shpColoreFondoWindows")->Riempimento(); }
    QColor ShpCorvida() const { return Controllo<TRiquadroColore>("shpColoreFondoCorvida")->Riempimento(); }
    QCheckBox *Chk() const { return Controllo<QCheckBox>("chkAssegnaAutomaticamente"); }

    // As a user does: Tab from the first control into the Corvida box, which
    // selects its text, then the keys.
    void Digita(const QString &testo)
    {
        ASSERT_EQ(QApplication::focusWidget(), EdtWindows());
        QTest::keyClick(EdtWindows(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), EdtCorvida());
        QTest::keyClicks(EdtCorvida(), testo);
    }
    void Esci() { QTest::keyClick(EdtCorvida(), Qt::Key_Tab); }

    void CliccaCasella()
    {
        QStyleOptionButton opzione;
        opzione.initFrom(Chk());
        const QRect casella = Chk()->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opzione, Chk());
        QTest::mouseClick(Chk(), Qt::LeftButton, {}, casella.center());
    }

    void Clicca(const char *pulsante) { QTest::mouseClick(Controllo<QPushButton>(pulsante), Qt::LeftButton); }

    // The user goes to another program, then back to the window.
    void Ritorna()
    {
        QApplication::setActiveWindow(nullptr);
        ASSERT_FALSE(finestra->isActiveWindow());
        QApplication::setActiveWindow(finestra.get());
    }

    TTabellaTest tabella;
    std::unique_ptr<TAvvioParallelo> avvio;
    std::unique_ptr<TfrmMain> finestra; // destroyed before its start-up
};

// What an error dialog showed.
struct TErroreVisto {
    QString titolo;
    QString testo;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    QMessageBox::StandardButtons pulsanti;
    Qt::TextFormat formato = Qt::AutoText;
};

TRispostaDialogo<QMessageBox>::TRisposta AnnotaEChiudi(TErroreVisto &visto)
{
    return [&visto](QMessageBox &dialogo) {
        visto = {dialogo.windowTitle(), dialogo.text(), dialogo.icon(), dialogo.standardButtons(),
                 dialogo.textFormat()};
        return dialogo.button(QMessageBox::Ok);
    };
}

} // namespace

// ---- Layout ----

// The Qt class that shows each kind of control.
const char *ClasseQt(TTipoControllo tipo)
{
    switch (tipo) {
    case TTipoControllo::Etichetta:
        return "QLabel";
    case TTipoControllo::Casella:
        return "QLineEdit";
    case TTipoControllo::Riquadro:
        return "TRiquadroColore";
    case TTipoControllo::Pulsante:
        return "QPushButton";
    case TTipoControllo::CasellaDiSpunta:
        return "QCheckBox";
    }
    return "";
}

TEST_F(FinestraTest, ControlsAreWhereTheLayoutPutsThem)
{
    Apri();
    for (const TDescrizioneControllo &atteso : ControlliMain) {
        SCOPED_TRACE(atteso.nome);
        const QWidget *controllo = Controllo<QWidget>(atteso.nome);
        const QRect geometria(atteso.x, atteso.y, atteso.larghezza, atteso.altezza);
        const QString testo = QString::fromUtf8(DidascaliaDesktop(atteso));
        EXPECT_STREQ(controllo->metaObject()->className(), ClasseQt(atteso.tipo));
        EXPECT_EQ(controllo->focusPolicy() != Qt::NoFocus, PrendeIlFuoco(atteso));
        if (const auto *etichetta = qobject_cast<const QLabel *>(controllo)) {
            // A label grows to its caption when the font is wider than Segoe UI.
            EXPECT_EQ(etichetta->pos(), geometria.topLeft());
            EXPECT_EQ(etichetta->height(), geometria.height());
            EXPECT_GE(etichetta->width(), geometria.width());
            EXPECT_GE(etichetta->width(), etichetta->fontMetrics().horizontalAdvance(etichetta->text()));
            EXPECT_EQ(etichetta->text(), testo);
        } else {
            EXPECT_EQ(controllo->geometry(), geometria);
        }
        if (const auto *pulsante = qobject_cast<const QAbstractButton *>(controllo)) {
            EXPECT_EQ(pulsante->text(), testo);
        }
        if (const auto *casella = qobject_cast<const QLineEdit *>(controllo)) {
            EXPECT_EQ(casella->maxLength(), atteso.lunghezzaMassima);
            EXPECT_EQ(casella->isReadOnly(), atteso.solaLettura);
        }
    }
    // The boxes hold the colours.
    EXPECT_EQ(EdtWindows()->text(), "102030");
    EXPECT_EQ(EdtCorvida()->text(), "00FF80");
    EXPECT_FALSE(Chk()->isChecked());
}

TEST_F(FinestraTest, WindowIsAFixedCentredDialogFrameWithOnlyTheCloseBox)
{
    Apri();
    const QSize client(LarghezzaClient, AltezzaClient);
    EXPECT_EQ(finestra->windowTitle(), TitoloFinestra);
    EXPECT_EQ(finestra->size(), client);
    EXPECT_EQ(finestra->minimumSize(), client);
    EXPECT_EQ(finestra->maximumSize(), client);

    const Qt::WindowFlags bandiere = finestra->windowFlags();
    EXPECT_EQ(finestra->windowType(), Qt::Window);
    EXPECT_TRUE(bandiere.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_FALSE(bandiere & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const QRect schermo = finestra->screen()->availableGeometry();
    const QRect area = finestra->geometry();
    EXPECT_NEAR(area.left() - schermo.left(), schermo.right() - area.right(), 1);
    EXPECT_NEAR(area.top() - schermo.top(), schermo.bottom() - area.bottom(), 1);

    const QString famiglia = QFontDatabase::hasFamily("Segoe UI")
        ? QStringLiteral("Segoe UI")
        : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const QWidget *controllo : {static_cast<QWidget *>(finestra.get()), static_cast<QWidget *>(EdtCorvida())}) {
        EXPECT_EQ(controllo->font().family(), famiglia);
        EXPECT_EQ(controllo->font().pointSize(), 9);
    }

    // The background, seen between the controls, is the button face.
    const QImage immagine = finestra->grab().toImage();
    EXPECT_EQ(immagine.pixelColor(5, 5), finestra->palette().color(QPalette::Button));
    EXPECT_EQ(immagine.pixelColor(240, 185), finestra->palette().color(QPalette::Button));
}

TEST_F(FinestraTest, FocusStartsOnTheDesktopBoxAndTabFollowsTheDesignsOrder)
{
    Apri();
    std::vector<const char *> ordine;
    for (const TDescrizioneControllo &controllo : ControlliMain)
        if (PrendeIlFuoco(controllo))
            ordine.push_back(controllo.nome);
    ASSERT_EQ(ordine.size(), 6u);
    ordine.push_back(ordine.front()); // and round again
    for (const char *nome : ordine) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), nome);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
}

TEST_F(FinestraTest, ShowsBothColoursAsTextAndOutlinedSwatches)
{
    Apri();
    EXPECT_EQ(EdtWindows()->text(), "102030");
    EXPECT_EQ(ShpWindows(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(EdtCorvida()->text(), "00FF80");
    EXPECT_EQ(ShpCorvida(), QColor(0x00, 0xFF, 0x80));

    // Filled with the colour inside a one-pixel outline in the window-frame colour.
    const QColor cornice(0x64, 0x64, 0x64);
    const QImage riquadro = Controllo<TRiquadroColore>("shpColoreFondoCorvida")->grab().toImage();
    EXPECT_EQ(riquadro.pixelColor(0, 0), cornice);
    EXPECT_EQ(riquadro.pixelColor(29, 20), cornice);
    EXPECT_EQ(riquadro.pixelColor(1, 1), QColor(0x00, 0xFF, 0x80));
    EXPECT_EQ(riquadro.pixelColor(15, 10), QColor(0x00, 0xFF, 0x80));
}

// A session no desktop backend knows (a Wayland compositor with no settings
// service and no X): the desktop box shows the colour as unknown, the reason
// as its tooltip, and the swatch no colour; the assign command says why.
// Back in a session that has a desktop, the colour read shows normally, black
// too (the colour the state held while it knew none).
TEST_F(FinestraTest, ASessionNoBackendKnowsShowsTheDesktopColourAsUnknownUntilOneIsRead)
{
    const std::string motivo = "nessun desktop noto in questa sessione (XDG_CURRENT_DESKTOP=sway, "
                               "XDG_SESSION_TYPE=wayland, nessun display X): il colore di sfondo non si può "
                               "leggere né assegnare";
    const QColor cornice(0x64, 0x64, 0x64);
    for (const char *desktopDopo : {"#102030", "#000000"}) {
        SCOPED_TRACE(desktopDopo);
        Prepara({RigaColore}, "#102030");
        {
            const TVariabileAmbiente display("DISPLAY", std::nullopt);
            const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", "sway");
            const TVariabileAmbiente tipo("XDG_SESSION_TYPE", "wayland");
            Apri();
            EXPECT_EQ(EdtWindows()->text(), "?");
            EXPECT_EQ(EdtWindows()->toolTip().toStdString(), motivo);
            EXPECT_FALSE(ShpWindows().isValid());
            // The button face inside the outline, crossed by a diagonal.
            const QImage riquadro = Controllo<TRiquadroColore>("shpColoreFondoWindows")->grab().toImage();
            EXPECT_EQ(riquadro.pixelColor(0, 0), cornice);
            EXPECT_EQ(riquadro.pixelColor(4, 4), finestra->palette().color(QPalette::Button));
            int diagonale = 0;
            for (int x = 1; x < riquadro.width() - 1; ++x)
                for (int y = 1; y < riquadro.height() - 1; ++y)
                    diagonale += riquadro.pixelColor(x, y) == cornice;
            EXPECT_GE(diagonale, riquadro.height());

            TErroreVisto visto;
            TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
            Clicca("btnAssegnaFondoCorvidaAWindows");
            ASSERT_TRUE(risposta.Visto());
            EXPECT_EQ(visto.testo.toStdString(), "Impossibile assegnare il colore al desktop: " + motivo);
            // The window manager gives the focus back from the report.
            QApplication::setActiveWindow(finestra.get());
            EXPECT_EQ(EdtWindows()->text(), "?");
            EXPECT_EQ(LeggiPrimaryColor(), "#102030");
        }
        ImpostaPrimaryColor(desktopDopo);
        Ritorna();
        EXPECT_EQ(EdtWindows()->text(), QString::fromLatin1(desktopDopo + 1).toUpper());
        EXPECT_TRUE(EdtWindows()->toolTip().isEmpty());
        EXPECT_EQ(ShpWindows(), QColor(QString::fromLatin1(desktopDopo)));
    }
}

// ---- Start-up ----

TEST_F(FinestraTest, StartUpWithTheSwitchOnChecksTheBoxAndRunsItsCommand)
{
    struct TCaso {
        const char *desktop;
        const char *desktopDopo; // an assignment writes lower case
        QString edtWindows;
    };
    for (const TCaso &caso : {TCaso{"#102030", "#00ff80", "00FF80"}, TCaso{"#00FF80", "#00FF80", "00FF80"}}) {
        SCOPED_TRACE(caso.desktop);
        Prepara({RigaColore, RigaSwitch}, caso.desktop);
        Apri();
        EXPECT_TRUE(Chk()->isChecked());
        EXPECT_EQ(LeggiPrimaryColor(), caso.desktopDopo);
        EXPECT_EQ(EdtWindows()->text(), caso.edtWindows);
        EXPECT_EQ(ShpWindows(), QColor(0x00, 0xFF, 0x80));
        EXPECT_EQ(tabella.Righe(), (Righe{RigaColore, RigaSwitch}));
    }
}

TEST_F(FinestraTest, StartUpFailureShowsTheErrorDialogAndEndsTheEventLoop)
{
    const TServerFirebird &server = ServerFirebird();
    struct TCaso {
        std::optional<std::string> parametri;
        QStringList righe;    // the lines shown, or the first ones
        QString ultimaRiga;   // text that the last line holds
    };
    const std::vector<TCaso> casi = {
        {std::nullopt,
         {"Impossibile inizializzare Velaturo:", "Parametri mancanti.", "Utilizzo:",
          "  velaturo \"Codice_utente 1 DBServer <ip> DBalias <alias> DBuser <utente> DBpassword <pwd>\" [--sync]"},
         "DBpassword <pwd>"},
        // A refused login: where, then the client's text.
        {server.Parametri("12", server.utente, "sbagliata"),
         {"Impossibile inizializzare Velaturo:"},
         QString::fromStdString("Impossibile connettersi al database: Database " + server.server + ":" + server.alias
                                + ", utente " + server.utente
                                + ": utente o password del database errati (Your user name and password")},
        // A user code that is not a number would select the rows of no user.
        {server.Parametri("7O"),
         {"Impossibile inizializzare Velaturo:",
          "Parametro codice_utente non valido: \"7O\" (un numero intero, da -2147483648 a 2147483647)"},
         "7O"},
    };
    Prepara({RigaColore, RigaSwitch}, "#102030");
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.righe.join('|').toStdString());
        TErroreVisto visto;
        TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
        TAvvioParallelo avvio(caso.parametri, DesktopReale(), ArchivioTABX);
        TfrmMain fallita(avvio);
        ASSERT_TRUE(risposta.Visto());
        EXPECT_FALSE(fallita.AvvioRiuscito());
        EXPECT_EQ(visto.titolo, "Error");
        EXPECT_EQ(visto.icona, QMessageBox::Critical);
        EXPECT_EQ(visto.pulsanti, QMessageBox::Ok);
        EXPECT_EQ(visto.formato, Qt::PlainText);
        // Line breaks, not CR characters that a label would show as glyphs.
        EXPECT_FALSE(visto.testo.contains('\r'));
        const QStringList righe = visto.testo.split('\n');
        EXPECT_EQ(righe.mid(0, caso.righe.size()), caso.righe);
        EXPECT_TRUE(righe.last().contains(caso.ultimaRiga)) << visto.testo.toStdString();

        // As the program's entry does: show the window and run the loop,
        // which the queued termination request ends at once.
        fallita.show();
        EXPECT_EQ(QApplication::exec(), 0);
    }
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
    EXPECT_EQ(tabella.Righe(), (Righe{RigaColore, RigaSwitch}));
}

// ---- The Corvida edit box ----

TEST_F(FinestraTest, TypedColourIsPreviewedThenStoredOnLeavingAndFollowedByTheDesktopWhenTheSwitchIsOn)
{
    struct TCaso {
        bool switchAcceso;
        const char *desktopDopo;
        QString edtWindowsDopo;
    };
    for (const TCaso &caso : {TCaso{false, "#102030", "102030"}, TCaso{true, "#00a0ff", "00A0FF"}}) {
        SCOPED_TRACE(caso.switchAcceso ? "switch on" : "switch off");
        Prepara(caso.switchAcceso ? Righe{RigaColore, RigaSwitch} : Righe{RigaColore}, "#102030");
        Apri();
        const Righe prima = tabella.Righe();

        Digita("#00a0f");
        EXPECT_EQ(ShpCorvida(), QColor(0x00, 0xFF, 0x80));
        QTest::keyClicks(EdtCorvida(), "f");
        EXPECT_EQ(ShpCorvida(), QColor(0x00, 0xA0, 0xFF)); // a preview only
        EXPECT_EQ(tabella.Righe(), prima);

        Esci();
        EXPECT_EQ(EdtCorvida()->text(), "00A0FF");
        EXPECT_EQ(ShpCorvida(), QColor(0x00, 0xA0, 0xFF));
        EXPECT_EQ(tabella.Righe().front(), (TRiga{1, Colore, "00A0FF", 12}));
        EXPECT_EQ(LeggiPrimaryColor(), caso.desktopDopo);
        EXPECT_EQ(EdtWindows()->text(), caso.edtWindowsDopo);
        if (caso.switchAcceso) {
            EXPECT_EQ(ShpWindows(), QColor(0x00, 0xA0, 0xFF));
        }
    }
}

TEST_F(FinestraTest, TypedColourIsStoredBeforeChiudiClosesTheWindow)
{
    Apri();
    Digita("#00a0ff");
    Clicca("btnChiudi");
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, "00A0FF", 12}}));
}

// ---- Buttons and the check box ----

TEST_F(FinestraTest, ColourDialogStoresWhatIsConfirmedAndNothingWhenCancelled)
{
    // The switch is on and the desktop already has the colour, written in
    // upper case, so that an assignment shows.
    struct TCaso {
        const char *nome;
        std::optional<QColor> scelta;
        QDialogButtonBox::StandardButton pulsante;
        std::string rigaDopo;
        QString edtDopo;
        const char *desktopDopo;
    };
    const std::vector<TCaso> casi = {
        {"new colour", QColor(0x00, 0xA0, 0xFF), QDialogButtonBox::Ok, "00A0FF", "00A0FF", "#00a0ff"},
        {"cancelled", QColor(0x00, 0xA0, 0xFF), QDialogButtonBox::Cancel, "#00ff80", "00FF80", "#00FF80"},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Prepara({RigaColore, RigaSwitch}, "#00FF80");
        Apri();
        QColor preimpostato;
        bool nativo = true;
        TRispostaDialogo<QColorDialog> risposta([&](QColorDialog &dialogo) {
            preimpostato = dialogo.currentColor();
            nativo = !dialogo.testOption(QColorDialog::DontUseNativeDialog);
            if (caso.scelta)
                dialogo.setCurrentColor(*caso.scelta);
            return dialogo.findChild<QDialogButtonBox *>()->button(caso.pulsante);
        });
        Clicca("btnAssegnaNuovoColoreCorvida");
        ASSERT_TRUE(risposta.Visto());
        EXPECT_EQ(preimpostato, QColor(0x00, 0xFF, 0x80));
        EXPECT_FALSE(nativo);
        EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, caso.rigaDopo, 12}, RigaSwitch}));
        EXPECT_EQ(EdtCorvida()->text(), caso.edtDopo);
        EXPECT_EQ(LeggiPrimaryColor(), caso.desktopDopo);
    }
}

TEST_F(FinestraTest, AssignButtonAssignsTheCorvidaColourEvenWhenTheDesktopHasIt)
{
    for (const char *desktop : {"#102030", "#00FF80"}) {
        SCOPED_TRACE(desktop);
        Prepara({RigaColore}, desktop);
        Apri();
        Clicca("btnAssegnaFondoCorvidaAWindows");
        EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
        EXPECT_EQ(EdtWindows()->text(), "00FF80");
        EXPECT_EQ(ShpWindows(), QColor(0x00, 0xFF, 0x80));
        EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
    }
}

TEST_F(FinestraTest, CheckBoxStoresTheSwitchAndAssignsOnlyWhenSwitchedOnWithDifferentColours)
{
    struct TCaso {
        const char *nome;
        Righe righe;
        const char *desktop;
        bool acceso;
        const char *desktopDopo;
        QString edtWindowsDopo;
    };
    const std::vector<TCaso> casi = {
        {"unchecking", {RigaColore, RigaSwitch}, "#00FF80", false, "#00FF80", "00FF80"},
        {"checking, equal colours", {RigaColore}, "#00FF80", true, "#00FF80", "00FF80"},
        {"checking, different colours", {RigaColore}, "#102030", true, "#00ff80", "00FF80"},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Prepara(caso.righe, caso.desktop);
        Apri();
        CliccaCasella();
        EXPECT_EQ(Chk()->isChecked(), caso.acceso);
        EXPECT_EQ(tabella.Righe(), (Righe{RigaColore, {2, Switch, caso.acceso ? "1" : "0", 12}}));
        EXPECT_EQ(LeggiPrimaryColor(), caso.desktopDopo);
        EXPECT_EQ(EdtWindows()->text(), caso.edtWindowsDopo);
        EXPECT_EQ(EdtCorvida()->text(), "00FF80");
    }
}

// ---- Coming back to the window ----

// Another desk's window of the same user: a process of its own that writes
// TABX and commits.
void ScriveAltroProcesso(const std::string &sql)
{
    QProcess isql;
    isql.start(QStringLiteral(VELATURO_SOURCE_DIR "/scripts/firebird-server"),
               {QStringLiteral("sql"), QString::fromStdString(PercorsoServizio("firebird"))});
    ASSERT_TRUE(isql.waitForStarted());
    isql.write(QByteArray::fromStdString(sql + "\nCOMMIT;\n"));
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished());
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAllStandardError().toStdString();
}

TEST_F(FinestraTest, ComingBackFromAnotherProgramShowsWhatIsStoredWithoutStoringOrAssigning)
{
    Apri();
    ScriveAltroProcesso("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1;\n"
                        "INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES (2, '" + Switch + "', '1', 12);");
    const Righe scritte{{1, Colore, "00A0FF", 12}, RigaSwitch};
    EXPECT_EQ(EdtCorvida()->text(), "00FF80"); // read when the window comes back, not before

    Ritorna();
    EXPECT_EQ(EdtCorvida()->text(), "00A0FF");
    EXPECT_EQ(ShpCorvida(), QColor(0x00, 0xA0, 0xFF));
    // The switch is shown, its command does not run: the desktop keeps its colour.
    EXPECT_TRUE(Chk()->isChecked());
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
    EXPECT_EQ(EdtWindows()->text(), "102030");
    EXPECT_EQ(tabella.Righe(), scritte);

    // What the window assigns is what is stored now.
    Clicca("btnAssegnaFondoCorvidaAWindows");
    EXPECT_EQ(LeggiPrimaryColor(), "#00a0ff");

    // Switched off elsewhere: a new colour is stored and not assigned.
    ScriveAltroProcesso("UPDATE TABX SET TESTO = '0' WHERE CODICE = 2;");
    Ritorna();
    EXPECT_FALSE(Chk()->isChecked());
    EdtCorvida()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(EdtCorvida(), "#123456");
    Esci();
    EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, "123456", 12}, {2, Switch, "0", 12}}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00a0ff");

    // Another program paints the desktop: the window shows the colour it
    // shows now.
    ImpostaPrimaryColor("#A0B0C0");
    Ritorna();
    EXPECT_EQ(EdtWindows()->text(), "A0B0C0");
    EXPECT_EQ(ShpWindows(), QColor(0xA0, 0xB0, 0xC0));
    EXPECT_EQ(EdtCorvida()->text(), "123456");
    EXPECT_EQ(LeggiPrimaryColor(), "#A0B0C0");
}

// One box at a time: with an error box open, the user clicks the window
// under it, goes to another program and comes back to the window. Nothing
// is read (a read that failed would open a second box), the box stays the
// one modal window, and closing it reads nothing either.
TEST_F(FinestraTest, WhileAnErrorBoxIsOpenComingBackReadsNothing)
{
    Apri();
    const TVincoloTesto vincolo(tabella, "ABCDEF");
    ScriveAltroProcesso("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1;");
    ImpostaPrimaryColor("#A0B0C0");
    QStringList mostrato;
    int boxAperti = 0;
    bool modale = false;
    TRispostaDialogo<QMessageBox> risposta([&](QMessageBox &box) {
        QApplication::setActiveWindow(finestra.get());
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(finestra.get());
        QApplication::processEvents();
        for (const QWidget *aperto : QApplication::topLevelWidgets())
            boxAperti += qobject_cast<const QMessageBox *>(aperto) != nullptr && aperto->isVisible();
        modale = QGuiApplication::modalWindow() == box.windowHandle();
        mostrato = {EdtWindows()->text(), EdtCorvida()->text()};
        return box.button(QMessageBox::Ok);
    });
    Digita("abcdef");
    Esci();
    ASSERT_TRUE(risposta.Visto());
    EXPECT_EQ(boxAperti, 1);
    EXPECT_TRUE(modale);
    EXPECT_EQ(mostrato, (QStringList{"102030", "00FF80"}));
    QApplication::setActiveWindow(finestra.get());
    EXPECT_EQ(EdtWindows()->text(), "102030");
    EXPECT_EQ(EdtCorvida()->text(), "00FF80");

    // With no box open, coming back reads both colours.
    Ritorna();
    EXPECT_EQ(EdtWindows()->text(), "A0B0C0");
    EXPECT_EQ(EdtCorvida()->text(), "00A0FF");
}

TEST_F(FinestraTest, ComingBackKeepsATypedColourWhenNothingStoredChangedAndDialogsReadNothing)
{
    Apri();
    // A colour typed, not yet stored, while the user looks at another program.
    Digita("#123456");
    Ritorna();
    EXPECT_EQ(EdtCorvida()->text(), "#123456");
    EXPECT_EQ(QApplication::focusWidget(), EdtCorvida());
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});

    // Back from the window's own colour dialog nothing is read: the colour
    // stored meanwhile shows at the next return from another program.
    QTest::keyClick(EdtCorvida(), Qt::Key_Escape);
    ScriveAltroProcesso("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1;");
    TRispostaDialogo<QColorDialog> annulla([](QColorDialog &dialogo) {
        return dialogo.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
    });
    Clicca("btnAssegnaNuovoColoreCorvida");
    ASSERT_TRUE(annulla.Visto());
    QApplication::setActiveWindow(finestra.get()); // as the window manager does
    EXPECT_EQ(EdtCorvida()->text(), "00FF80");
    Ritorna();
    EXPECT_EQ(EdtCorvida()->text(), "00A0FF");
}

TEST_F(FinestraTest, AFailedReadOnComingBackIsReportedOnceAndChangesNothing)
{
    Prepara({RigaColore, RigaSwitch}, "#00FF80");
    Apri();
    UccidiServerFirebird();
    {
        // A second report would be a dialog that nobody answers.
        TErroreVisto visto;
        TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
        Ritorna();
        ASSERT_TRUE(risposta.Visto());
        EXPECT_EQ(visto.titolo, "Velaturo");
        EXPECT_TRUE(visto.testo.startsWith(
            QString::fromStdString("Impossibile leggere le impostazioni: Database " + ServerFirebird().server)))
            << visto.testo.toStdString();
    }
    // The window manager gives the focus back from the report: no new read.
    QApplication::setActiveWindow(finestra.get());
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(EdtCorvida()->text(), "00FF80");
    EXPECT_TRUE(Chk()->isChecked());

    RiavviaServerFirebird();
    ScriveAltroProcesso("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1;");
    Ritorna();
    EXPECT_EQ(EdtCorvida()->text(), "00A0FF");
    EXPECT_EQ(LeggiPrimaryColor(), "#00FF80");
}

// ---- Failures in commands ----

TEST_F(FinestraTest, FailedStoreIsReportedAndTheWindowStaysOpenShowingWhatIsStored)
{
    const TServerFirebird &server = ServerFirebird();

    // A new colour refused by the table: reported, then the stored colour is
    // shown again, and nothing is assigned although the switch is on.
    Prepara({RigaColore, RigaSwitch}, "#00FF80");
    Apri();
    {
        const TVincoloTesto vincolo(tabella, "ABCDEF");
        TErroreVisto visto;
        TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
        Digita("abcdef");
        Esci();
        ASSERT_TRUE(risposta.Visto());
        EXPECT_EQ(visto.titolo, "Velaturo");
        EXPECT_EQ(visto.icona, QMessageBox::Critical);
        EXPECT_TRUE(visto.testo.startsWith(QString::fromStdString("Impossibile salvare il colore Corvida: Database "
                                                                  + server.server + ":" + server.alias + ", utente "
                                                                  + server.utente + ": ")))
            << visto.testo.toStdString();
        EXPECT_TRUE(visto.testo.contains("TABX_TESTO_RIFIUTATO")) << visto.testo.toStdString();
    }
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(EdtCorvida()->text(), "00FF80");
    EXPECT_EQ(ShpCorvida(), QColor(0x00, 0xFF, 0x80));
    EXPECT_EQ(tabella.Righe(), (Righe{RigaColore, RigaSwitch}));
    EXPECT_EQ(LeggiPrimaryColor(), "#00FF80");

    // The switch checked by a user that may only read: the box is unticked
    // again, the desktop is not assigned.
    Prepara({RigaColore}, "#102030");
    Apri(server.Parametri("12", server.utenteSolaLettura, server.passwordSolaLettura));
    {
        TErroreVisto visto;
        TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
        CliccaCasella();
        ASSERT_TRUE(risposta.Visto());
        EXPECT_TRUE(visto.testo.contains("no permission")) << visto.testo.toStdString();
    }
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_FALSE(Chk()->isChecked());
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
    EXPECT_EQ(EdtWindows()->text(), "102030");
}

// ---- Enter, Escape and closing; Qt's own texts ----

TEST_F(FinestraTest, EnterStoresTheTypedColourAsLeavingTheBoxDoes)
{
    struct TCaso {
        const char *nome;
        Qt::Key tasto;
        QString testo;
        QString edtDopo;
        Righe righeDopo;
    };
    const std::vector<TCaso> casi = {
        {"Return", Qt::Key_Return, "#00a0ff", "00A0FF", {{1, Colore, "00A0FF", 12}, RigaSwitch}},
        {"keypad Enter", Qt::Key_Enter, "#00a0ff", "00A0FF", {{1, Colore, "00A0FF", 12}, RigaSwitch}},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Prepara({RigaColore, RigaSwitch}, "#00FF80");
        Apri();
        Digita(caso.testo);
        QTest::keyClick(EdtCorvida(), caso.tasto);
        EXPECT_EQ(EdtCorvida()->text(), caso.edtDopo);
        EXPECT_EQ(tabella.Righe(), caso.righeDopo);
        // With the switch on the desktop follows; the focus stays in the box.
        EXPECT_EQ(EdtWindows()->text(), caso.edtDopo);
        EXPECT_EQ(QApplication::focusWidget(), EdtCorvida());
        EXPECT_TRUE(finestra->isVisible());
    }
}

TEST_F(FinestraTest, EscapePutsBackTheStoredColourAndKeepsTheWindowOpen)
{
    Apri();
    Digita("#00a0ff");
    EXPECT_EQ(ShpCorvida(), QColor(0x00, 0xA0, 0xFF));
    QTest::keyClick(EdtCorvida(), Qt::Key_Escape);
    EXPECT_EQ(EdtCorvida()->text(), "00FF80");
    EXPECT_EQ(ShpCorvida(), QColor(0x00, 0xFF, 0x80));
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), EdtCorvida());

    Esci();
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");
}

// Escape from any control but the Corvida box closes the window by the
// path «Chiudi» takes: a valid colour still typed in the box is stored
// first. (The key is sent to each control while the box keeps the focus,
// so the box's own leaving stores nothing before.)
TEST_F(FinestraTest, EscapeOutsideTheCorvidaBoxClosesTheWindowAsChiudiDoes)
{
    for (const char *nome : {"edtColoreFondoWindows", "btnAssegnaNuovoColoreCorvida", "btnAssegnaFondoCorvidaAWindows",
                             "chkAssegnaAutomaticamente", "btnChiudi"}) {
        SCOPED_TRACE(nome);
        Prepara({RigaColore}, "#102030");
        Apri();
        Digita("#00a0ff");
        ASSERT_EQ(tabella.Righe(), Righe{RigaColore});
        QTest::keyClick(Controllo<QWidget>(nome), Qt::Key_Escape);
        EXPECT_FALSE(finestra->isVisible());
        EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, "00A0FF", 12}}));
    }
}

TEST_F(FinestraTest, ClosingTheWindowAnyWayStoresAValidTypedColourFirst)
{
    struct TCaso {
        const char *nome;
        void (*chiudi)(QWidget &);
        QString testo;
        Righe righeDopo;
    };
    const std::vector<TCaso> casi = {
        // What the title bar's close box and Alt+F4 send through the window system.
        {"window system", [](QWidget &f) { f.windowHandle()->close(); }, "#00a0ff", {{1, Colore, "00A0FF", 12}}},
        {"close()", [](QWidget &f) { f.close(); }, "#00a0ff", {{1, Colore, "00A0FF", 12}}},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Prepara({RigaColore}, "#102030");
        Apri();
        Digita(caso.testo);
        ASSERT_EQ(QApplication::focusWidget(), EdtCorvida());
        caso.chiudi(*finestra);
        EXPECT_FALSE(finestra->isVisible());
        EXPECT_EQ(tabella.Righe(), caso.righeDopo);
    }
}

TEST_F(FinestraTest, FailedStoreOnClosingIsReportedAndTheWindowStaysOpenUntilClosedAgain)
{
    Apri();
    {
        const TVincoloTesto vincolo(tabella, "ABCDEF");
        TErroreVisto visto;
        TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
        Digita("abcdef");
        finestra->windowHandle()->close();
        ASSERT_TRUE(risposta.Visto());
        EXPECT_EQ(visto.titolo, "Velaturo");
        EXPECT_TRUE(visto.testo.contains("TABX_TESTO_RIFIUTATO")) << visto.testo.toStdString();
        EXPECT_TRUE(finestra->isVisible());
        EXPECT_EQ(tabella.Righe(), Righe{RigaColore});

        // Closing again does not try the same store again.
        TErroreVisto ancora;
        TRispostaDialogo<QMessageBox> altra(AnnotaEChiudi(ancora));
        finestra->windowHandle()->close();
        EXPECT_FALSE(altra.Visto());
        EXPECT_FALSE(finestra->isVisible());
    }
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
}

TEST_F(FinestraTest, QtsOwnDialogsSpeakItalian)
{
    Apri();
    QString annulla;
    QStringList etichette;
    TRispostaDialogo<QColorDialog> risposta([&](QColorDialog &dialogo) {
        QDialogButtonBox *pulsanti = dialogo.findChild<QDialogButtonBox *>();
        annulla = pulsanti->button(QDialogButtonBox::Cancel)->text();
        for (const QLabel *etichetta : dialogo.findChildren<QLabel *>())
            etichette << etichetta->text();
        return pulsanti->button(QDialogButtonBox::Cancel);
    });
    Clicca("btnAssegnaNuovoColoreCorvida");
    ASSERT_TRUE(risposta.Visto());
    EXPECT_EQ(annulla, "Annulla");
    EXPECT_TRUE(etichette.contains("Colori di &base")) << etichette.join('|').toStdString();
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
}

TEST_F(FinestraTest, LongErrorTextsWrapInsideTheScreen)
{
    Apri();
    const QString parole = QStringLiteral("lock conflict on no wait transaction ").repeated(60);
    const QString percorso = QStringLiteral("/var/lib/firebird/3.0/data/impostazioni").repeated(20);
    for (const QString &testo : {parole, percorso, parole + '\n' + percorso}) {
        SCOPED_TRACE(testo.left(40).toStdString());
        QRect schermo;
        QRect dialogoVisto;
        QRect etichettaVista;
        int altezzaNecessaria = 0;
        TRispostaDialogo<QMessageBox> risposta([&](QMessageBox &dialogo) {
            schermo = dialogo.screen()->availableGeometry();
            dialogoVisto = dialogo.frameGeometry();
            for (const QLabel *etichetta : dialogo.findChildren<QLabel *>()) {
                if (etichetta->text() == testo) {
                    etichettaVista = QRect(etichetta->mapTo(&dialogo, QPoint(0, 0)), etichetta->size());
                    altezzaNecessaria = etichetta->heightForWidth(etichetta->width());
                }
            }
            return dialogo.button(QMessageBox::Ok);
        });
        MostraErrore(finestra.get(), testo);
        ASSERT_TRUE(risposta.Visto());
        EXPECT_TRUE(schermo.contains(dialogoVisto)) << dialogoVisto.width() << " in " << schermo.width();
        ASSERT_FALSE(etichettaVista.isEmpty());
        // The whole text is inside the dialog: its label is not cut off.
        EXPECT_LE(etichettaVista.right(), dialogoVisto.width());
        EXPECT_GE(etichettaVista.height(), altezzaNecessaria);
    }
}

// ---- Following the server's event ----

// Sized for a cold, loaded machine: an event reaches the window in well
// under a second on an idle one.
constexpr int AttesaEventoMs = 30000;
// How long a change that must not show is given to show up anyway.
constexpr int AttesaNullaMs = 3000;

// Another desk stores a new colour, then turns the switch on: the open
// window shows each as it comes, with no activation, and with the switch on
// the desktop follows, as the follow mode does. The window stores nothing.
TEST_F(FinestraTest, TheOpenWindowShowsAChangeStoredElsewhereAsItComes)
{
    Apri();
    finestra->SeguiCambi(*avvio);
    ScriveAltroProcesso("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1;");
    ASSERT_TRUE(QTest::qWaitFor([this] { return ShpCorvida() == QColor(0x00, 0xA0, 0xFF); }, AttesaEventoMs))
        << "the stored colour did not reach the window";
    EXPECT_EQ(EdtCorvida()->text(), "00A0FF");
    EXPECT_FALSE(Chk()->isChecked());
    EXPECT_EQ(LeggiPrimaryColor(), "#102030"); // the switch is off

    ScriveAltroProcesso("INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES (2, '" + Switch + "', '1', 12);");
    ASSERT_TRUE(QTest::qWaitFor([this] { return EdtWindows()->text() == "00A0FF"; }, AttesaEventoMs))
        << "the switch turned on elsewhere did not bring the desktop in line";
    EXPECT_TRUE(Chk()->isChecked());
    EXPECT_EQ(ShpWindows(), QColor(0x00, 0xA0, 0xFF));
    EXPECT_EQ(LeggiPrimaryColor(), "#00a0ff");
    EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, "00A0FF", 12}, RigaSwitch}));

    // Another user's change does not reach this window.
    ScriveAltroProcesso("INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES (3, '" + Colore + "', 'AA0000', 13);");
    QTest::qWait(AttesaNullaMs);
    EXPECT_EQ(EdtCorvida()->text(), "00A0FF");
}

// What the user is typing wins: a colour stored elsewhere meanwhile moves
// the desktop (the switch is on) but not the text in the box, and leaving
// the box stores what was typed.
TEST_F(FinestraTest, AChangeStoredElsewhereWhileTypingLeavesWhatIsTyped)
{
    Prepara({RigaColore, RigaSwitch}, "#102030");
    Apri();
    finestra->SeguiCambi(*avvio);
    Digita("112233");
    ScriveAltroProcesso("UPDATE TABX SET TESTO = '445566' WHERE CODICE = 1;");
    ASSERT_TRUE(QTest::qWaitFor([this] { return EdtWindows()->text() == "445566"; }, AttesaEventoMs))
        << "the change stored elsewhere did not reach the window";
    EXPECT_EQ(EdtCorvida()->text(), "112233");
    EXPECT_EQ(ShpCorvida(), QColor(0x11, 0x22, 0x33));

    Esci();
    EXPECT_EQ(tabella.Righe(), (Righe{{1, Colore, "112233", 12}, RigaSwitch}));
    EXPECT_EQ(EdtWindows()->text(), "112233");
    EXPECT_EQ(LeggiPrimaryColor(), "#112233");
}

// A server with no trigger sends no event: the window says nothing about it
// and works as it does without following (a change shows when the window
// comes back).
TEST_F(FinestraTest, WithoutTheTriggerTheOpenWindowWorksAsWithoutFollowing)
{
    const TTriggerEventiSpento spento(tabella);
    Apri();
    TErroreVisto visto;
    TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
    finestra->SeguiCambi(*avvio);
    ScriveAltroProcesso("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1;");
    QTest::qWait(AttesaNullaMs);
    EXPECT_EQ(EdtCorvida()->text(), "00FF80");
    EXPECT_FALSE(risposta.Visto()) << visto.testo.toStdString();

    Ritorna();
    EXPECT_EQ(EdtCorvida()->text(), "00A0FF");
    EXPECT_FALSE(risposta.Visto()) << visto.testo.toStdString();
}

// A network that goes silent under a following window: closing it does not
// wait for the server on the follower's connection, which is dropped, not
// detached. Without that, its cancel and its detach would each wait out the
// connection's bound (9 s here).
TEST_F(FinestraTest, ClosingAFollowingWindowDoesNotWaitForASilentServer)
{
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro;
    Apri("Codice_utente 12 DBServer " + inoltro.Server() + " DBalias " + server.alias + " DBuser " + server.utente
         + " DBpassword " + server.password + " dbtimeout 1");
    finestra->SeguiCambi(*avvio);
    ScriveAltroProcesso("UPDATE TABX SET TESTO = '00A0FF' WHERE CODICE = 1;");
    ASSERT_TRUE(QTest::qWaitFor([this] { return EdtCorvida()->text() == "00A0FF"; }, AttesaEventoMs))
        << "the window did not follow";
    inoltro.Silenzia();
    const auto inizio = std::chrono::steady_clock::now();
    finestra.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(9))
        << "closing the window waited for the silent server";
}

TEST_F(FinestraTest, AfterTheServerIsKilledAndRestartedTheWindowWorksAgain)
{
    Apri();
    UccidiServerFirebird();
    {
        TErroreVisto visto;
        TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
        CliccaCasella();
        ASSERT_TRUE(risposta.Visto());
        EXPECT_TRUE(visto.testo.startsWith(QString::fromStdString(
            "Impossibile salvare l'assegnazione automatica: Database " + ServerFirebird().server)))
            << visto.testo.toStdString();
    }
    EXPECT_FALSE(Chk()->isChecked());
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");

    RiavviaServerFirebird();
    {
        TErroreVisto visto;
        TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
        CliccaCasella();
        EXPECT_FALSE(risposta.Visto()) << visto.testo.toStdString();
    }
    EXPECT_TRUE(Chk()->isChecked());
    EXPECT_EQ(LeggiPrimaryColor(), "#00ff80");
    TTabellaTest dopo; // the fixture's connection went with the server
    EXPECT_EQ(dopo.Righe(), (Righe{RigaColore, {2, Switch, "1", 12}}));
}

TEST_F(FinestraTest, ANetworkThatGoesSilentBlocksACommandOnlyForTheBoundThenIsReported)
{
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro;
    Apri("Codice_utente 12 DBServer " + inoltro.Server() + " DBalias " + server.alias + " DBuser " + server.utente
         + " DBpassword " + server.password + " dbtimeout 1");
    inoltro.Silenzia();
    const QString dove = QString::fromStdString("Impossibile salvare l'assegnazione automatica: Database "
                                                + inoltro.Server() + ":" + server.alias + ", utente " + server.utente
                                                + ": ");
    {
        TErroreVisto visto;
        TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
        CliccaCasella();
        ASSERT_TRUE(risposta.Visto());
        EXPECT_EQ(visto.titolo, "Velaturo");
        EXPECT_TRUE(visto.testo.startsWith(dove + "nessuna risposta dal server entro 9 secondi"))
            << visto.testo.toStdString();
    }
    EXPECT_FALSE(Chk()->isChecked());
    EXPECT_EQ(LeggiPrimaryColor(), "#102030");

    // The window still answers: the next command opens the connection again,
    // which the silent network refuses within the connection's wait.
    {
        TErroreVisto visto;
        TRispostaDialogo<QMessageBox> risposta(AnnotaEChiudi(visto));
        CliccaCasella();
        ASSERT_TRUE(risposta.Visto());
        EXPECT_TRUE(visto.testo.startsWith(dove + "nessuna risposta dal server entro 1 secondo"))
            << visto.testo.toStdString();
    }
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_FALSE(Chk()->isChecked());
    EXPECT_EQ(tabella.Righe(), Righe{RigaColore});
}
