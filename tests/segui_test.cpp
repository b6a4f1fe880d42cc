#include "settings/archivio_tabx.h"
#include "settings/eventi_database.h"
#include "tests/support/attesa.h"
#include "tests/support/ambiente.h"
#include "tests/support/desktop_test.h"
#include "tests/support/guasti.h"
#include "tests/support/tabella.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

// The follow mode run as a process, as the logon entry runs it, against the
// test server with the trigger of packaging/tabx-eventi.sql, and the desktop's
// keyfile of this test process (or the X root of a bare X session).
namespace {

const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";

// Waits sized for a cold, loaded machine: a change reaches the desktop in
// well under a second on an idle one.
constexpr auto AttesaPasso = std::chrono::seconds(30);
// A server restart: the follower's tries are at most a minute apart.
constexpr auto AttesaRitorno = std::chrono::seconds(150);
// How long a change that must not be followed is given to show up anyway.
constexpr auto AttesaNulla = std::chrono::seconds(3);

// The trigger's statement as the site's script holds it.
std::string TriggerDelloScript()
{
    std::ifstream file(VELATURO_SOURCE_DIR "/packaging/tabx-eventi.sql");
    std::stringstream testo;
    testo << file.rdbuf();
    const std::string sql = testo.str();
    const auto inizio = sql.find("CREATE OR ALTER TRIGGER");
    const auto fine = sql.find("END^", inizio);
    if (inizio == std::string::npos || fine == std::string::npos)
        throw std::runtime_error("tabx-eventi.sql holds no trigger");
    return sql.substr(inizio, fine + 3 - inizio);
}

// A follower process, ended by SIGKILL if the test leaves it running; with
// no option given, the program's window.
class TSeguace
{
public:
    TSeguace(const std::string &utente, const QProcessEnvironment &ambiente,
             const QStringList &opzioni = {QStringLiteral("--follow")})
    {
        FProcesso.setProcessEnvironment(ambiente);
        FProcesso.start(QString::fromStdString(PercorsoServizio("velaturo")),
                        QStringList{QString::fromStdString(ServerFirebird().Parametri(utente))} + opzioni);
    }
    ~TSeguace()
    {
        if (FProcesso.state() != QProcess::NotRunning) {
            FProcesso.kill();
            FProcesso.waitForFinished(-1);
        }
    }
    TSeguace(const TSeguace &) = delete;
    TSeguace &operator=(const TSeguace &) = delete;

    bool Avviato() { return FProcesso.waitForStarted(-1); }
    bool Finito(std::chrono::seconds limite)
    {
        return FProcesso.state() == QProcess::NotRunning
            || FProcesso.waitForFinished(static_cast<int>(std::chrono::milliseconds(limite).count()));
    }
    bool InCorso() { return FProcesso.state() == QProcess::Running; }
    int Codice() const { return FProcesso.exitStatus() == QProcess::NormalExit ? FProcesso.exitCode() : -1; }
    std::string Errori() { return FProcesso.readAllStandardError().toStdString(); }
    void Segnale(int segnale) { ::kill(static_cast<pid_t>(FProcesso.processId()), segnale); }

private:
    QProcess FProcesso;
};

class SeguiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartellaSessione.isValid());
        tabella.Svuota();
        if (!TriggerEventiPresente(tabella.Database()))
            tabella.Esegui(TriggerDelloScript());
        ScriviKeyfile("#102030");
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), cartellaSessione.path());
        ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    }

    // The user's colour and switch, in one statement and one transaction, as
    // an administrator's SQL may change them.
    void Imposta(int utente, const std::string &colore, const std::string &interruttore)
    {
        tabella.Esegui("UPDATE TABX SET TESTO = IIF(NOME = '" + Colore + "', '" + colore + "', '" + interruttore
                       + "') WHERE NOME IN ('" + Colore + "', '" + Switch + "') AND UTENTE = "
                       + std::to_string(utente));
    }

    // Rows for user 12 (and 13), and a follower of user 12 that has done the
    // logon's sync.
    std::unique_ptr<TSeguace> SeguaceAvviato()
    {
        tabella.Inserisci({1, Colore, "00A0FF", 12});
        tabella.Inserisci({2, Switch, "1", 12});
        tabella.Inserisci({3, Colore, "AA0000", 13});
        tabella.Inserisci({4, Switch, "1", 13});
        auto seguace = std::make_unique<TSeguace>("12", ambiente);
        EXPECT_TRUE(seguace->Avviato()) << "velaturo --follow did not start";
        EXPECT_TRUE(Attendi([] { return ColoreNelKeyfile() == "#00a0ff"; }, AttesaPasso))
            << "the logon's sync did not assign 00A0FF; " << seguace->Errori();
        return seguace;
    }

    QTemporaryDir cartellaSessione;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    TTabellaTest tabella;
};

} // namespace

TEST_F(SeguiTest, FollowsChangesOfTheColourAndOfTheSwitch)
{
    const auto seguace = SeguaceAvviato();

    Imposta(12, "112233", "1");
    EXPECT_TRUE(Attendi([] { return ColoreNelKeyfile() == "#112233"; }, AttesaPasso))
        << "a new colour did not reach the desktop";

    // With the switch off nothing is assigned, whatever the colour.
    Imposta(12, "445566", "0");
    std::this_thread::sleep_for(AttesaNulla);
    EXPECT_EQ(ColoreNelKeyfile(), "#112233") << "a change with the switch off was assigned";

    // The switch turned on again assigns the colour stored meanwhile.
    Imposta(12, "445566", "1");
    EXPECT_TRUE(Attendi([] { return ColoreNelKeyfile() == "#445566"; }, AttesaPasso))
        << "turning the switch on did not assign the stored colour";

    // A deleted colour row leaves the desktop as it is; a new one is followed.
    tabella.Esegui("DELETE FROM TABX WHERE CODICE = 1");
    tabella.Inserisci({5, Colore, "778899", 12});
    EXPECT_TRUE(Attendi([] { return ColoreNelKeyfile() == "#778899"; }, AttesaPasso))
        << "a colour row inserted again was not followed";
    EXPECT_TRUE(seguace->InCorso()) << seguace->Errori();
}

TEST_F(SeguiTest, IgnoresAnotherUsersChange)
{
    const auto seguace = SeguaceAvviato();

    Imposta(13, "334455", "1");
    std::this_thread::sleep_for(AttesaNulla);
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff") << "user 13's colour reached user 12's desktop";
    // Still following its own user.
    Imposta(12, "556677", "1");
    EXPECT_TRUE(Attendi([] { return ColoreNelKeyfile() == "#556677"; }, AttesaPasso))
        << "the user's own change after another user's was not followed";
}

TEST_F(SeguiTest, FollowsTheRootWindowOfABareXSession)
{
    ASSERT_TRUE(DisplayDisponibile());
    NuovaSessioneX11();
    ambiente.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    const auto seguace = SeguaceAvviato();
    ASSERT_TRUE(Attendi([] { return PixelRadice() == 0xFFA000; }, AttesaPasso))
        << "the logon's sync did not paint the root window";

    Imposta(12, "112233", "1");
    EXPECT_TRUE(Attendi([] { return PixelRadice() == 0x332211; }, AttesaPasso))
        << "a new colour did not reach the root window";
}

TEST_F(SeguiTest, ReconnectsAfterARestartAndAppliesWhatChangedMeanwhile)
{
    const auto seguace = SeguaceAvviato();

    UccidiServerFirebird();
    RiavviaServerFirebird();
    TTabellaTest dopo; // the old connection went with the server
    dopo.Esegui("UPDATE TABX SET TESTO = '998877' WHERE CODICE = 1");
    EXPECT_TRUE(Attendi([] { return ColoreNelKeyfile() == "#998877"; }, AttesaRitorno))
        << "the change made while the server was away did not reach the desktop; " << seguace->Errori();

    // Registered again: the next change comes by event.
    dopo.Esegui("UPDATE TABX SET TESTO = '123456' WHERE CODICE = 1");
    EXPECT_TRUE(Attendi([] { return ColoreNelKeyfile() == "#123456"; }, AttesaPasso))
        << "a change after the reconnection was not followed";
    EXPECT_TRUE(seguace->InCorso()) << seguace->Errori();
}

// The window, opened as a user opens it on the session's display, follows
// the same event while it is open: with the switch on, a colour stored
// elsewhere reaches the desktop.
TEST_F(SeguiTest, TheOpenWindowFollowsTheSameEvent)
{
    ASSERT_TRUE(DisplayDisponibile());
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    TSeguace finestra("12", ambiente, {});
    ASSERT_TRUE(finestra.Avviato()) << "velaturo did not start";
    ASSERT_TRUE(Attendi([] { return ColoreNelKeyfile() == "#00a0ff"; }, AttesaPasso))
        << "the window's start-up did not assign 00A0FF; " << finestra.Errori();

    Imposta(12, "112233", "1");
    EXPECT_TRUE(Attendi([] { return ColoreNelKeyfile() == "#112233"; }, AttesaPasso))
        << "a colour stored elsewhere did not reach the desktop through the open window; " << finestra.Errori();
    EXPECT_TRUE(finestra.InCorso()) << finestra.Errori();
}

TEST_F(SeguiTest, ASecondFollowerOfTheSessionSaysSoAndExitsZero)
{
    const auto primo = SeguaceAvviato();

    TSeguace secondo("12", ambiente);
    ASSERT_TRUE(secondo.Avviato());
    ASSERT_TRUE(secondo.Finito(AttesaPasso)) << "the second follower did not end";
    EXPECT_EQ(secondo.Codice(), 0);
    EXPECT_NE(secondo.Errori().find("un altro velaturo --follow segue già questa sessione"), std::string::npos);
    EXPECT_TRUE(primo->InCorso());
}

TEST_F(SeguiTest, EndsAtSigtermAndSighup)
{
    for (const int segnale : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(segnale);
        ScriviKeyfile("#102030");
        tabella.Svuota();
        const auto seguace = SeguaceAvviato();
        seguace->Segnale(segnale);
        EXPECT_TRUE(seguace->Finito(AttesaPasso)) << "the follower outlived the signal";
    }
}

TEST_F(SeguiTest, EndsWhenItsXDisplayGoesAway)
{
    QTemporaryDir cartellaX;
    ASSERT_TRUE(cartellaX.isValid());
    const std::string script = VELATURO_SOURCE_DIR "/scripts/xvfb-server";
    const std::string cartella = cartellaX.path().toStdString();
    ASSERT_EQ(std::system(("'" + script + "' start '" + cartella + "' >/dev/null").c_str()), 0)
        << "the session's own X server did not start";
    const auto display = LeggiFileAmbiente(cartella + "/env").at("DISPLAY");
    ambiente.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(TAmbienteDesktop::NessunBus()));
    const auto seguace = SeguaceAvviato();

    ASSERT_EQ(std::system(("'" + script + "' stop '" + cartella + "' >/dev/null").c_str()), 0);
    EXPECT_TRUE(seguace->Finito(AttesaPasso)) << "the follower outlived its X display";
    EXPECT_EQ(seguace->Codice(), 0) << seguace->Errori();
}

TEST_F(SeguiTest, EndsWhenItsSessionBusGoesAway)
{
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(-1)) << "dbus-daemon did not start";
    ASSERT_TRUE(bus.waitForReadyRead(30000)) << "dbus-daemon gave no address";
    const QString indirizzo = QString::fromUtf8(bus.readLine()).trimmed();
    ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), indirizzo);
    ambiente.remove(QStringLiteral("DISPLAY"));
    const auto seguace = SeguaceAvviato();

    bus.kill();
    bus.waitForFinished(-1);
    EXPECT_TRUE(seguace->Finito(AttesaPasso)) << "the follower outlived its session bus";
    EXPECT_EQ(seguace->Codice(), 0) << seguace->Errori();
}

// What --check asks: the desks' logins, with their rights only, read the
// system tables.
TEST_F(SeguiTest, TheDesksLoginsSeeWhetherTheTriggerIsThere)
{
    const TServerFirebird &server = ServerFirebird();
    const auto presente = [&server](const std::string &utente, const std::string &password) {
        TArchivioTABX archivio({server.server, server.alias, utente, password}, 12, TArchivioTABX::TUso::Lettura);
        archivio.Apri();
        return archivio.TriggerEventi();
    };
    EXPECT_TRUE(presente(server.utente, server.password));
    EXPECT_TRUE(presente(server.utenteSolaLettura, server.passwordSolaLettura));
    tabella.Esegui("ALTER TRIGGER " + std::string(NomeTriggerEventi) + " INACTIVE");
    EXPECT_FALSE(presente(server.utente, server.password)) << "an inactive trigger counts";
    tabella.Esegui(std::string("DROP TRIGGER ") + NomeTriggerEventi);
    EXPECT_FALSE(presente(server.utenteSolaLettura, server.passwordSolaLettura));
    tabella.Esegui(TriggerDelloScript());
}

TEST_F(SeguiTest, WithoutTheTriggerItSyncsOnceSaysSoAndExitsZero)
{
    tabella.Esegui(std::string("DROP TRIGGER ") + NomeTriggerEventi);
    const auto seguace = SeguaceAvviato();

    ASSERT_TRUE(seguace->Finito(AttesaPasso)) << "the follower without a trigger did not end";
    EXPECT_EQ(seguace->Codice(), 0);
    const std::string errori = seguace->Errori();
    EXPECT_NE(errori.find("manca il trigger TABX_EVENTI_VELATURO (tabx-eventi.sql); il colore resta quello "
                          "assegnato all'accesso\n"),
              std::string::npos)
        << errori;
    EXPECT_EQ(errori.find('\n'), errori.size() - 1) << "more than one line: " << errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
    // The database as the fixture made it, for whoever uses it next.
    tabella.Esegui(TriggerDelloScript());
}
