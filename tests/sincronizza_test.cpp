#include "tests/support/ambiente.h"
#include "tests/support/ambiente_dconf.h"
#include "tests/support/guasti.h"
#include "tests/support/tabella.h"

#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// The silent mode run as a process, the way a logon script runs it. The
// process reads and writes the desktop's keyfile in this test's own folder.
namespace {

const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";

struct TEsito {
    int codice;
    std::string errori;
    std::string uscita;
};

TEsito Sincronizza(const QStringList &argomenti,
                   const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment(),
                   const QString &programma = QString::fromStdString(PercorsoServizio("velaturo")))
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    processo.waitForFinished(-1); // bounded by the test's own timeout
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardError().toStdString(),
            processo.readAllStandardOutput().toStdString()};
}

QStringList Argomenti(const std::string &parametri)
{
    return {QString::fromStdString(parametri), QStringLiteral("--sync")};
}

class SincronizzaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tabella.Svuota();
        ScriviKeyfile("#102030");
    }

    TTabellaTest tabella;
};

} // namespace

TEST_F(SincronizzaTest, AssignsTheStoredColourAndExitsZero)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});

    const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12")));
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(esito.errori, "");
    EXPECT_EQ(esito.uscita, "");
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}}));
}

TEST_F(SincronizzaTest, AUserWithNoValidColourGetsOneLineNamingTheCodeAndExitsZero)
{
    const TServerFirebird &server = ServerFirebird();
    const std::string riga = "Velaturo: nessun colore Corvida valido per il codice utente 12 (Database "
        + server.server + ":" + server.alias + ", utente " + server.utente + ")\n";
    const std::vector<TRiga> casi[] = {
        {},
        {{1, Colore, "00A0FF", 13}, {2, Switch, "1", 13}, {3, Colore, "00A0FF", std::nullopt}},
        {{1, Colore, "", 12}, {2, Switch, "1", 12}},
        {{1, Colore, "verde", 12}, {2, Switch, "1", 12}},
    };
    for (const std::vector<TRiga> &righe : casi) {
        tabella.Svuota();
        for (const TRiga &r : righe)
            tabella.Inserisci(r);

        const TEsito esito = Sincronizza(Argomenti(server.Parametri("12")));
        EXPECT_EQ(esito.codice, 0) << esito.errori;
        EXPECT_EQ(esito.errori, riga);
        EXPECT_EQ(esito.uscita, "");
        EXPECT_EQ(ColoreNelKeyfile(), "#102030");
        EXPECT_EQ(tabella.Righe(), righe);
    }

    // The rows of no user, for a code of 0 or less, are that code's colour.
    tabella.Svuota();
    tabella.Inserisci({1, Colore, "00A0FF", std::nullopt});
    EXPECT_EQ(Sincronizza(Argomenti(server.Parametri("0"))).errori, "");
}

TEST_F(SincronizzaTest, FailuresGoToStandardErrorWithExitCodeOne)
{
    const TServerFirebird &server = ServerFirebird();
    struct Caso {
        QStringList argomenti;
        std::string messaggio;
    };
    const Caso casi[] = {
        {Argomenti(server.Parametri("12") + " dbtimeout 0"),
         "Parametro dbtimeout non valido: \"0\" (secondi di attesa della connessione, da 1 a 300)\n"},
        {{QStringLiteral("Codice_utente"), QStringLiteral("--sync")},
         "Parametri mancanti: codice_utente, dbserver, dbalias, dbuser, dbpassword\n"},
        {Argomenti(server.Parametri("12") + " DBpassword"), "Parametri mancanti: dbpassword\n"},
        // No parameter text and no parameter files: the usage text, its lines ending in LF.
        {{QStringLiteral("--sync")},
         "Parametri mancanti.\nUtilizzo:\n  velaturo \"Codice_utente 1 DBServer <ip> DBalias <alias> DBuser "
         "<utente> DBpassword <pwd>\" [--sync]\n"},
    };
    for (const Caso &caso : casi) {
        const TEsito esito = Sincronizza(caso.argomenti);
        EXPECT_EQ(esito.codice, 1);
        EXPECT_EQ(esito.errori, "Impossibile inizializzare Velaturo:\n" + caso.messaggio);
    }

    const TEsito sbagliata = Sincronizza(Argomenti(server.Parametri("12", server.utente, "sbagliata")));
    EXPECT_EQ(sbagliata.codice, 1);
    EXPECT_EQ(sbagliata.errori.rfind("Impossibile inizializzare Velaturo:\n", 0), 0u) << sbagliata.errori;
    EXPECT_GT(sbagliata.errori.size(), std::string("Impossibile inizializzare Velaturo:\n\n").size());
    EXPECT_EQ(sbagliata.errori.find('\r'), std::string::npos);
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
}

TEST_F(SincronizzaTest, WithoutTheDesktopSchemaReadsBlackAndSkipsTheStore)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/nonexistent"));
    ambiente.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), QStringLiteral("/nonexistent"));
    ambiente.remove(QStringLiteral("DISPLAY"));

    const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12")), ambiente);
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
}

TEST_F(SincronizzaTest, DesktopSettingThatCannotBeCommittedFailsWithExitCodeOne)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    QProcessEnvironment ambiente = AmbienteDconfSenzaBus(casa.path());
    ambiente.remove(QStringLiteral("DISPLAY"));

    const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12")), ambiente);
    EXPECT_EQ(esito.codice, 1);
    EXPECT_NE(esito.errori.find("Impossibile inizializzare Velaturo:\nImpossibile salvare la chiave "
                                "primary-color di org.gnome.desktop.background: "),
              std::string::npos)
        << esito.errori;
}

TEST_F(SincronizzaTest, LockedDesktopSettingFailsBeforeTheSessionChanges)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as an unprivileged user";
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    // An unprivileged user cannot write the keyfile's folder: GSettings
    // reports the key as not writable.
    std::filesystem::permissions(TAmbienteDesktop::CartellaConfigurazione(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::group_read
                                     | std::filesystem::perms::group_exec | std::filesystem::perms::others_read
                                     | std::filesystem::perms::others_exec);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    QStringList argomenti{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                          QStringLiteral("--clear-groups"),
                          QString::fromStdString(PercorsoServizio("velaturo"))};
    argomenti += Argomenti(ServerFirebird().Parametri("12"));

    const TEsito esito = Sincronizza(argomenti, ambiente, QStringLiteral("setpriv"));
    EXPECT_EQ(esito.codice, 1);
    EXPECT_NE(esito.errori.find("primary-color"), std::string::npos) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
}

TEST_F(SincronizzaTest, WithoutParameterTextReadsTheParameterFilesAndThePasswordFile)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    const TServerFirebird &server = ServerFirebird();
    const std::filesystem::path cartella = std::filesystem::path(TAmbienteDesktop::CartellaConfigurazione()) / "velaturo";
    std::filesystem::create_directories(cartella);
    std::ofstream(cartella / "password") << server.password << "\n";
    std::filesystem::permissions(cartella / "password",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ofstream(cartella / "parametri") << "# parametri dell'utente\nCodice_utente 12\nDBServer " << server.server
                                          << "\nDBalias " << server.alias << "\nDBpasswordfile "
                                          << (cartella / "password").string() << "\n";
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), QString::fromStdString(server.utente));
    ambiente.remove(QStringLiteral("ISC_PASSWORD"));

    const TEsito esito = Sincronizza({QStringLiteral("--sync")}, ambiente);
    std::filesystem::remove_all(cartella);
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
}

TEST(SincronizzaOpzioniTest, HelpAndVersionNeedNoDisplayNorDatabase)
{
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    const TEsito aiuto = Sincronizza({QStringLiteral("--help")}, ambiente);
    EXPECT_EQ(aiuto.codice, 0);
    EXPECT_EQ(aiuto.errori, "");
    // The main form keeps the password off the command line.
    EXPECT_EQ(aiuto.uscita.rfind("Utilizzo:\n  velaturo \"Codice_utente <codice> DBServer <host> DBalias <alias> "
                                 "DBuser <utente> DBpasswordfile <file>\" [--sync]\n",
                                 0),
              0u)
        << aiuto.uscita;
    for (const char *nome : {"DBtimeout", "DBpasswordfile", "/etc/velaturo/utenti", "--sync"})
        EXPECT_NE(aiuto.uscita.find(nome), std::string::npos) << nome;

    const TEsito versione = Sincronizza({QStringLiteral("--version")}, ambiente);
    EXPECT_EQ(versione.codice, 0);
    EXPECT_EQ(versione.uscita, "velaturo " VELATURO_VERSIONE "\n");
}

TEST(SincronizzaOpzioniTest, HelpExampleWorksAsWrittenInAFreshHome)
{
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    const std::string aiuto = Sincronizza({QStringLiteral("--help")}, ambiente).uscita;
    // The example's shell lines, up to the program's own.
    const std::string titolo = "Esempio, la password in un file dell'utente:\n";
    const std::size_t inizio = aiuto.find(titolo);
    ASSERT_NE(inizio, std::string::npos) << aiuto;
    std::string comandi;
    std::istringstream righe(aiuto.substr(inizio + titolo.size()));
    for (std::string riga; std::getline(righe, riga) && riga.rfind("  velaturo ", 0) != 0;)
        comandi += riga + "\n";
    ASSERT_NE(comandi.find("mkdir -p"), std::string::npos) << comandi;

    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    ambiente.insert(QStringLiteral("HOME"), casa.path());
    QProcess shell;
    shell.setProcessEnvironment(ambiente);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-ec"), QString::fromStdString(comandi)});
    shell.waitForFinished(-1);
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    const std::filesystem::path password = casa.path().toStdString() + "/.config/velaturo/password";
    std::string letta;
    std::getline(std::ifstream(password), letta);
    EXPECT_EQ(letta, "la password");
    EXPECT_EQ(std::filesystem::status(password).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(SincronizzaPasswordTest, PasswordIsHiddenFromTheProcessList)
{
    // A server that accepts the connection and never answers holds the
    // program after it has read its parameters, long enough to look at it.
    QTcpServer muto;
    ASSERT_TRUE(muto.listen(QHostAddress::LocalHost));
    const std::string inizio = "Codice_utente 1 DBServer 127.0.0.1/" + std::to_string(muto.serverPort())
        + " DBalias a DBuser u DBpassword ";
    const std::pair<std::string, std::string> casi[] = {
        {"Segreto99", "xxxxxxxxx"},
        {"\"S3\"\"cret\" DBalias b", "xxxxxxxxxx DBalias b"},
        {"due parole", "xxxxxxxxxx"},
    };
    for (const auto &[password, mascherata] : casi) {
        QProcess processo;
        processo.start(QString::fromStdString(PercorsoServizio("velaturo")), Argomenti(inizio + password));
        ASSERT_TRUE(processo.waitForStarted());
        ASSERT_TRUE(muto.waitForNewConnection(30000));
        delete muto.nextPendingConnection();

        std::ifstream file("/proc/" + std::to_string(processo.processId()) + "/cmdline");
        std::string programma, argomento;
        std::getline(file, programma, '\0');
        std::getline(file, argomento, '\0');
        processo.kill();
        processo.waitForFinished();

        EXPECT_EQ(argomento, inizio + mascherata);
    }
}

TEST_F(SincronizzaTest, ManyLogonsOfOneUserAtOnceAllGetTheColour)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    // The database side of many logons: the desktop is the keyfile alone.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    std::vector<std::unique_ptr<QProcess>> processi;
    for (int i = 0; i < 20; ++i) {
        processi.push_back(std::make_unique<QProcess>());
        processi.back()->setProcessEnvironment(ambiente);
        processi.back()->start(QString::fromStdString(PercorsoServizio("velaturo")),
                               Argomenti(ServerFirebird().Parametri("12")));
    }
    for (const auto &processo : processi) {
        processo->waitForFinished(-1);
        EXPECT_EQ(processo->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(processo->exitCode(), 0) << processo->readAllStandardError().toStdString();
    }
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}}));
}

TEST_F(SincronizzaTest, LegacyCharColumnsReadAsWritten)
{
    const TServerFirebird &server = ServerFirebird();
    TTabellaTest legacy(server.aliasLegacy);
    legacy.Svuota();
    legacy.Inserisci({1, Colore, "00A0FF", 12});
    legacy.Inserisci({2, Switch, "1", 12});

    const TEsito esito = Sincronizza(Argomenti(server.Parametri("12") + " DBalias " + server.aliasLegacy));
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
}

TEST_F(SincronizzaTest, AFrozenServerIsGivenUpAfterTheConnectionWait)
{
    const TServerFirebird &server = ServerFirebird();
    const TProcessoFermo fermo(PidServerFirebird());
    const TEsito esito = Sincronizza(Argomenti(server.Parametri("12") + " dbtimeout 1"));
    EXPECT_EQ(esito.codice, 1);
    EXPECT_EQ(esito.errori.rfind("Impossibile inizializzare Velaturo:\nDatabase " + server.server + ":"
                                     + server.alias + ", utente " + server.utente + ": ",
                                 0),
              0u)
        << esito.errori;
    EXPECT_NE(esito.errori.find("nessuna risposta dal server entro 1 secondo"), std::string::npos) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
}

TEST_F(SincronizzaTest, AFrozenDesktopEndsTheSilentModeAfterItsTimeLimit)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    const TProcessoFermo fermo(PidServerX());
    const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12") + " dbtimeout 1"));
    EXPECT_EQ(esito.codice, 1);
    EXPECT_NE(esito.errori.find("avvio non concluso entro 31 secondi"), std::string::npos) << esito.errori;
}

TEST(SincronizzaSegnaliTest, SigintAndSigtermEndTheProgramWhileItConnects)
{
    for (const int segnale : {SIGINT, SIGTERM}) {
        QTcpServer muto;
        ASSERT_TRUE(muto.listen(QHostAddress::LocalHost));
        const std::string parametri = "Codice_utente 1 DBServer 127.0.0.1/"
            + std::to_string(muto.serverPort()) + " DBalias a DBuser u DBpassword p dbtimeout 300";
        QProcess processo;
        processo.start(QString::fromStdString(PercorsoServizio("velaturo")), Argomenti(parametri));
        ASSERT_TRUE(processo.waitForStarted());
        ASSERT_TRUE(muto.waitForNewConnection(-1));
        kill(static_cast<pid_t>(processo.processId()), segnale);
        ASSERT_TRUE(processo.waitForFinished(-1));
        EXPECT_EQ(processo.exitStatus(), QProcess::CrashExit) << segnale;
    }
}
