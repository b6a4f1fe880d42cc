/*
 * Runs velaturo as a child process, for the larger part with --sync, and checks its exit code, its
 * two output streams and what it left in the desktop settings and the database. A typical test
 * seeds rows for user 12, calls Sincronizza, which blocks until the process ends, and then
 * compares the keyfile with either the stored colour or the #102030 that the fixture wrote
 * beforehand. Tests that must act while the program runs start their own QProcess and hold it with
 * a listening socket or a forwarder that goes silent. The keyfile, the table, the X server and the
 * parameter folder are shared by the tests, so the fixture resets the first two and tests that
 * write parameter files remove them.
 */
#include "tests/support/ambiente.h"
#include "tests/support/ambiente_dconf.h"
#include "tests/support/desktop_test.h"
#include "tests/support/guasti.h"
#include "tests/support/inoltro.h"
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
#include <iterator>
#include <fstream>
#include <optional>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

// The silent mode run as a process, the way a logon script runs it. The
// process reads and writes the desktop's keyfile in this test's own folder.
namespace {

// The two setting names the rows use. The colour row holds six hex digits without '#', so "00A0FF"
// in the table is expected as "#00a0ff" in the keyfile.
const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";

struct TEsito {
    // The program's own exit code when it ended normally, -1 when it was ended by a signal, -2
    // when it could not be started. The negative values cannot be mistaken for an exit status,
    // which on Linux lies between 0 and 255.
    int codice;
    std::string errori;
    std::string uscita;
};

// Runs one process to its end and collects the result. The default environment is evaluated at the
// time of the call, so it is a copy of the test process's environment at that moment. The third
// argument lets a test put a wrapper such as setpriv in front, with velaturo's path moved into the
// arguments.
TEsito Sincronizza(const QStringList &argomenti,
                   const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment(),
                   const QString &programma = QString::fromStdString(PercorsoServizio("velaturo")))
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    // A program that did not start would read as exit code 0 and no output.
    if (!processo.waitForStarted(-1))
        return {-2, "not started: " + processo.errorString().toStdString(), ""};
    processo.waitForFinished(-1); // bounded by the test's own timeout
    // exitCode() has no meaning after a crash, hence the check of exitStatus() first. QProcess
    // buffers both streams while it waits, so reading them after the end loses nothing and the
    // child does not block on a full pipe.
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardError().toStdString(),
            processo.readAllStandardOutput().toStdString()};
}

// The whole parameter text is one argument, spaces included, and the program splits it itself;
// --sync is a separate second argument.
QStringList Argomenti(const std::string &parametri)
{
    return {QString::fromStdString(parametri), QStringLiteral("--sync")};
}

// Gives a test an empty table and a keyfile with a known colour. Tests that use neither are plain
// TEST cases.
class SincronizzaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tabella.Svuota();
        // Differs from the 00A0FF that the tests store, so the keyfile tells an assigned colour
        // from an untouched one.
        ScriviKeyfile("#102030");
    }

    TTabellaTest tabella;
};

} // namespace

TEST_F(SincronizzaTest, AssignsTheStoredColourAndExitsZero)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});

    // The "12" is the user code and must match the last column of the rows above, or the program
    // finds no colour.
    const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12")));
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(esito.errori, "");
    EXPECT_EQ(esito.uscita, "");
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
    // The sync reads the database without writing to it: the rows come back as inserted,
    // upper-case digits included.
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}}));
}

// The keyfile already holds the wanted colour here. A program that took that as proof that nothing
// is left to do would leave the root window or Xfce's settings without it.
TEST_F(SincronizzaTest, ANewSessionGetsTheColourWhateverAnotherDesktopKeeps)
{
    ASSERT_TRUE(DisplayDisponibile());
    ASSERT_TRUE(BusXfconf().has_value()) << "the xfconf fixture does not run";
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    TXfconfTest xfconf(*BusXfconf());
    const std::string sfondo = "/backdrop/screen0/monitorVirtual-1/workspace0/";
    // 00A0FF as red, green, blue and alpha fractions: 0x00 gives 0.0, 0xA0 is 160 and gives
    // 160/255, about 0.627, 0xFF gives 1.0, and the alpha is opaque.
    const std::vector<double> azzurro = {0.0, 160 / 255.0, 1.0, 1.0};

    // GNOME's key still holds the colour of the last GNOME logon; the
    // session is a bare X one, or an Xfce that has drawn a picture but keeps
    // no colour.
    for (const std::optional<QString> &desktop : {std::optional<QString>(), std::optional(QStringLiteral("XFCE"))}) {
        SCOPED_TRACE(desktop.value_or(QStringLiteral("bare X")).toStdString());
        // Set again in each pass, before the run, so that both desktops start from a key that
        // already equals the stored colour.
        ScriviKeyfile("#00a0ff");
        // Clears what the previous pass wrote. Otherwise the XFCE pass could find the colour left
        // by the bare X pass and succeed without the program doing anything.
        xfconf.Svuota();
        xfconf.ImpostaIntero(sfondo + "image-style", 5);
        xfconf.ImpostaTesto(sfondo + "last-image", "/usr/share/backgrounds/xfce/xfce-blue.jpg");
        NuovaSessioneX11();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        if (desktop)
            ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), *desktop);
        else
            ambiente.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));

        const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12")), ambiente);
        EXPECT_EQ(esito.codice, 0) << esito.errori;
        // The root is painted only in the bare session; Xfce draws its own.
        if (!desktop) {
            EXPECT_EQ(PixelRadice(), RGBColore(0x00, 0xA0, 0xFF));
        }
        // Expected in both passes: the colour reaches the xfconf settings in the bare X session
        // too, not just when XDG_CURRENT_DESKTOP names XFCE.
        EXPECT_EQ(xfconf.Rgba(sfondo), azzurro);
        EXPECT_EQ(xfconf.Intero(sfondo + "color-style"), 0);
        // The picture seeded above must survive, since the sync assigns a colour and does not
        // replace the user's image.
        EXPECT_EQ(xfconf.Testo(sfondo + "last-image"), "/usr/share/backgrounds/xfce/xfce-blue.jpg");
    }
    // Leaves no backdrop settings behind for later tests that use the same xfconf daemon.
    xfconf.Svuota();
}

// Removes the session bus from the environment and checks three things after the run: the exit
// code, that no process started by it is still alive, and that no Xfce settings folder appeared.
TEST_F(SincronizzaTest, WithADisplayButNoSessionBusNothingIsStartedNorCreated)
{
    ASSERT_TRUE(DisplayDisponibile());
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    struct TCaso {
        const char *backend;
        const char *desktop;
        int codice;
    };
    // dconf cannot store without a bus: that is reported, and nothing else
    // happens.
    const TCaso casi[] = {{"keyfile", "XFCE", 0}, {"keyfile", "", 0}, {"dconf", "XFCE", 1}};
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(std::string(caso.backend) + " " + caso.desktop);
        QTemporaryDir casa;
        ASSERT_TRUE(casa.isValid());
        // Whatever this run starts carries this entry in its environment,
        // daemons that left their parent included.
        const QString marca = QStringLiteral("VELATURO_TEST_SENZA_BUS=") + casa.path();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // Home, settings and runtime folder all move to an empty folder. Moving the runtime folder
        // matters as well, because D-Bus clients may look for a socket named bus in there when the
        // address variable is missing.
        for (const QString &nome : {QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME"),
                                    QStringLiteral("XDG_RUNTIME_DIR")})
            ambiente.insert(nome, casa.path());
        ambiente.insert(QStringLiteral("GSETTINGS_BACKEND"), QString::fromLatin1(caso.backend));
        ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(caso.desktop));
        // Splits the marker at its first '=': section 0 is the name, and section 1 to the end is
        // the value, so a path that itself contains '=' stays whole.
        ambiente.insert(marca.section('=', 0, 0), marca.section('=', 1));

        const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12")), ambiente);
        EXPECT_EQ(esito.codice, caso.codice) << esito.errori;
        // Sincronizza has already waited for the program itself, so a process that still carries
        // the marker was started by it and outlived it.
        const std::vector<int> rimasti = ProcessiConVoceAmbiente(marca.toStdString());
        EXPECT_EQ(rimasti, std::vector<int>{});
        // Comes after the non-fatal check, so a failure is reported and the leftover daemons are
        // still removed before the next case.
        for (const int pid : rimasti)
            kill(pid, SIGKILL);
        // xfconfd keeps its channels under xfce4 in the settings folder, so this folder would
        // betray a daemon that ran and has already gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(casa.path().toStdString()) / "xfce4"));
    }
}

// Uses a private bus whose environment is marked, while the program's own environment is not. A
// marked process other than the bus itself was therefore started by the bus on demand.
TEST_F(SincronizzaTest, AnXfconfDaemonThatIsNotRunningIsNotStarted)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    // A session bus that would start xfconfd on demand (the installed
    // service file), with nothing running on it yet.
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    // What the bus starts inherits its environment, with this entry, and
    // leaves the bus's process tree.
    const QString marca = QStringLiteral("VELATURO_TEST_BUS=") + casa.path();
    QProcessEnvironment ambienteBus = QProcessEnvironment::systemEnvironment();
    // A daemon activated by this bus would inherit the temporary folder and write there, where the
    // last check looks for it.
    ambienteBus.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path());
    ambienteBus.insert(marca.section('=', 0, 0), marca.section('=', 1));
    QProcess bus;
    bus.setProcessEnvironment(ambienteBus);
    // With --nofork the daemon stays the direct child, so processId() and terminate() below refer
    // to the bus itself. --print-address writes the address on standard output, which is how the
    // test learns it.
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForReadyRead(10000)) << bus.readAllStandardError().toStdString();
    // The address ends in a newline that must go, or it would become part of
    // DBUS_SESSION_BUS_ADDRESS.
    const QString indirizzo = QString::fromUtf8(bus.readLine()).trimmed();

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), indirizzo);
    ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12")), ambiente);
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    // The keyfile gets its colour even though the session is Xfce and its settings daemon is
    // absent: the missing daemon is skipped, not treated as a failure.
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");

    std::vector<int> avviati = ProcessiConVoceAmbiente(marca.toStdString());
    // The bus carries the marker too, so its own pid is taken out before the list is expected to
    // be empty.
    std::erase(avviati, static_cast<int>(bus.processId()));
    EXPECT_EQ(avviati, std::vector<int>{});
    for (const int pid : avviati)
        kill(pid, SIGKILL);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(casa.path().toStdString()) / "xfce4"));
    // The bus is stopped and waited for while its folder still exists; the folder goes when casa
    // is destroyed.
    bus.terminate();
    bus.waitForFinished();
}

// Having no usable colour is a normal outcome: exit code 0, one line on standard error, and both
// the desktop and the rows left as they were.
TEST_F(SincronizzaTest, AUserWithNoValidColourGetsOneLineNamingTheCodeAndExitsZero)
{
    const TServerFirebird &server = ServerFirebird();
    // The part of the line that the cases share: the user code, the database and the login. The
    // reason follows it.
    const std::string riga = "Velaturo: nessun colore Corvida valido per il codice utente 12 (Database "
        + server.server + ":" + server.alias + ", utente " + server.utente + "): ";
    // Four ways to have no colour: an empty table; rows that belong to user 13 or to no user; an
    // empty text, reported like a missing row; and "verde", which is quoted back because it is a
    // text but not a colour.
    const struct {
        std::vector<TRiga> righe;
        std::string detto;
    } casi[] = {
        {{}, "nessun colore salvato"},
        {{{1, Colore, "00A0FF", 13}, {2, Switch, "1", 13}, {3, Colore, "00A0FF", std::nullopt}},
         "nessun colore salvato"},
        {{{1, Colore, "", 12}, {2, Switch, "1", 12}}, "nessun colore salvato"},
        {{{1, Colore, "verde", 12}, {2, Switch, "1", 12}}, "il testo salvato \"verde\" non è un colore"},
    };
    for (const auto &[righe, detto] : casi) {
        tabella.Svuota();
        for (const TRiga &r : righe)
            tabella.Inserisci(r);

        const TEsito esito = Sincronizza(Argomenti(server.Parametri("12")));
        EXPECT_EQ(esito.codice, 0) << esito.errori;
        // Compares the whole stream, so a second line or a missing line end fails as well.
        EXPECT_EQ(esito.errori, riga + detto + "\n");
        EXPECT_EQ(esito.uscita, "");
        EXPECT_EQ(ColoreNelKeyfile(), "#102030");
        EXPECT_EQ(tabella.Righe(), righe);
    }

    // The rows of no user, for a code of 0 or less, are that code's colour.
    tabella.Svuota();
    tabella.Inserisci({1, Colore, "00A0FF", std::nullopt});
    // The kind of row that user 12 was refused above, one without a user, is accepted for code 0,
    // so the line about a missing colour does not appear.
    EXPECT_EQ(Sincronizza(Argomenti(server.Parametri("0"))).errori, "");
}

// Covers failures found while reading the parameters, and then one that comes from the database
// login.
TEST_F(SincronizzaTest, FailuresGoToStandardErrorWithExitCodeOne)
{
    const TServerFirebird &server = ServerFirebird();
    struct Caso {
        QStringList argomenti;
        // What follows the common first line, with the final line end included.
        std::string messaggio;
    };
    // The cases go from a value out of range to no text at all. A lone "Codice_utente" lists the
    // five required names at once. A DBpassword added at the end without a value is reported as
    // missing. "7O" ends in the letter O, so it is not a whole number and is refused rather than
    // read as 7.
    const Caso casi[] = {
        {Argomenti(server.Parametri("12") + " dbtimeout 0"),
         "Parametro dbtimeout non valido: \"0\" (secondi di attesa della connessione, da 1 a 300)\n"},
        {{QStringLiteral("Codice_utente"), QStringLiteral("--sync")},
         "Parametri mancanti: codice_utente, dbserver, dbalias, dbuser, dbpassword\n"},
        {Argomenti(server.Parametri("12") + " DBpassword"), "Parametri mancanti: dbpassword\n"},
        {Argomenti(server.Parametri("7O")),
         "Parametro codice_utente non valido: \"7O\" (un numero intero, da -2147483648 a 2147483647)\n"},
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
    // rfind with position 0 can match at the start alone, so this is a test for a prefix. The rest
    // of the line comes from the database side and is not compared.
    EXPECT_EQ(sbagliata.errori.rfind("Impossibile inizializzare Velaturo:\n", 0), 0u) << sbagliata.errori;
    // The compared text is the heading plus one more line end. The output must be longer than
    // that, so a heading followed by an empty line does not pass as an explained failure.
    EXPECT_GT(sbagliata.errori.size(), std::string("Impossibile inizializzare Velaturo:\n\n").size());
    EXPECT_EQ(sbagliata.errori.find('\r'), std::string::npos);
    // Checked once after the whole series: none of the failed runs changed the colour.
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
}

// A machine without GNOME's settings schema is a supported case: the run succeeds and leaves the
// keyfile alone.
TEST_F(SincronizzaTest, WithoutTheDesktopSchemaReadsBlackAndSkipsTheStore)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // GSettings looks for compiled schemas in the data folders and in GSETTINGS_SCHEMA_DIR, so
    // both must point away from the installed ones.
    ambiente.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/nonexistent"));
    ambiente.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), QStringLiteral("/nonexistent"));
    // With no display there is no root window to paint either, which keeps the test to the
    // settings store.
    ambiente.remove(QStringLiteral("DISPLAY"));

    const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12")), ambiente);
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
}

// The store accepts no write without a bus, and here this is a failure with exit code 1, unlike
// the missing schema above.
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
    // Searches for the message up to the colon that introduces the cause. The cause itself depends
    // on the system's libraries, so it is left out of the comparison.
    EXPECT_NE(esito.errori.find("Impossibile inizializzare Velaturo:\nImpossibile assegnare il colore al desktop: Impossibile salvare la chiave "
                                "primary-color di org.gnome.desktop.background: "),
              std::string::npos)
        << esito.errori;
}

TEST_F(SincronizzaTest, UnwritableSettingsFolderFailsBeforeTheSessionChangesAndIsNamed)
{
    // setpriv can change user and group only with root's privileges, so the test is skipped for
    // other users.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as an unprivileged user";
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    // An unprivileged user cannot write the keyfile's folder: that is what
    // the failure says, not a lock.
    std::filesystem::permissions(TAmbienteDesktop::CartellaConfigurazione(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::group_read
                                     | std::filesystem::perms::group_exec | std::filesystem::perms::others_read
                                     | std::filesystem::perms::others_exec);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    // setpriv's own options come first, then the program to run, and velaturo's arguments are
    // added below. Clearing the supplementary groups keeps root's groups from giving access. The
    // folder's mode set above lets others read and enter it but not write, which is the condition
    // under test.
    QStringList argomenti{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                          QStringLiteral("--clear-groups"),
                          QString::fromStdString(PercorsoServizio("velaturo"))};
    argomenti += Argomenti(ServerFirebird().Parametri("12"));

    // setpriv replaces itself with velaturo, so the exit code and the output read here are
    // velaturo's.
    const TEsito esito = Sincronizza(argomenti, ambiente, QStringLiteral("setpriv"));
    EXPECT_EQ(esito.codice, 1);
    const std::string cartella = std::filesystem::path(TAmbienteDesktop::FileKeyfile()).parent_path().string();
    // The message must name the file, the user, the missing right, the folder and its owner. It is
    // searched for up to the owner's name, and the details after that are not compared.
    EXPECT_NE(esito.errori.find("Impossibile scrivere il file delle impostazioni " + TAmbienteDesktop::FileKeyfile()
                                + ": l'utente nobody non ha il permesso di scrittura (w) sulla cartella " + cartella
                                + " (proprietario root, "),
              std::string::npos)
        << esito.errori;
    EXPECT_EQ(esito.errori.find("bloccata"), std::string::npos) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
}

// Splits the parameters over three sources: code, server and alias in the parameter file, the user
// name in ISC_USER, and the password in the file named by DBpasswordfile.
TEST_F(SincronizzaTest, WithoutParameterTextReadsTheParameterFilesAndThePasswordFile)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    const TServerFirebird &server = ServerFirebird();
    const std::filesystem::path cartella = std::filesystem::path(TAmbienteDesktop::CartellaConfigurazione()) / "velaturo";
    std::filesystem::create_directories(cartella);
    // The temporary stream is closed at the end of the statement, so the password is on disk
    // before the permissions change and before the program starts.
    std::ofstream(cartella / "password") << server.password << "\n";
    std::filesystem::permissions(cartella / "password",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ofstream(cartella / "parametri") << "# parametri dell'utente\nCodice_utente 12\nDBServer " << server.server
                                          << "\nDBalias " << server.alias << "\nDBpasswordfile "
                                          << (cartella / "password").string() << "\n";
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), QString::fromStdString(server.utente));
    // Removed so that a password inherited from the test's environment cannot stand in for the
    // password file.
    ambiente.remove(QStringLiteral("ISC_PASSWORD"));

    const TEsito esito = Sincronizza({QStringLiteral("--sync")}, ambiente);
    // Removed before the checks. FailuresGoToStandardErrorWithExitCodeOne runs a bare --sync and
    // expects no parameter file, so a leftover folder would change its result.
    std::filesystem::remove_all(cartella);
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
}

TEST(SincronizzaOpzioniTest, HelpAndVersionNeedNoDisplayNorDatabase)
{
    // Starts empty instead of copying the test's environment, so the program sees no DISPLAY, no
    // bus and no login variables.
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
    // VELATURO_VERSIONE is a macro that expands to a string literal, joined to its neighbours by
    // the compiler.
    EXPECT_EQ(versione.uscita, "velaturo " VELATURO_VERSIONE "\n");

    const TEsito breve = Sincronizza({QStringLiteral("-h")}, ambiente);
    EXPECT_EQ(breve.codice, 0);
    EXPECT_EQ(breve.uscita, aiuto.uscita);
}

TEST(SincronizzaOpzioniTest, AnUnknownOptionIsAUsageErrorThatRunsNothing)
{
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    // The second case puts the bad option after a parameter text: a valid first argument must not
    // let it through. In both lists the option is the last element, which back() relies on below.
    for (const QStringList &argomenti : {QStringList{QStringLiteral("--synk")},
                                         QStringList{QStringLiteral("Codice_utente 1"), QStringLiteral("-s")}}) {
        const TEsito esito = Sincronizza(argomenti, ambiente);
        const std::string opzione = argomenti.back().toStdString();
        // Exit code 2 sets a usage error apart from the 1 of a failed start.
        EXPECT_EQ(esito.codice, 2) << opzione;
        EXPECT_EQ(esito.uscita, "");
        EXPECT_EQ(esito.errori.rfind("Opzione sconosciuta: " + opzione + "\nUtilizzo:\n  velaturo \"Codice_utente ", 0),
                  0u)
            << esito.errori;
        EXPECT_NE(esito.errori.find("(velaturo --help per l'aiuto)\n"), std::string::npos) << esito.errori;
    }
}

TEST(FinestraSenzaSchermoTest, TheWindowModeWithoutADisplaySuggestsTheSilentMode)
{
    // DISPLAY missing and DISPLAY set to a server that does not answer are told apart in the
    // message; the second repeats the display's name.
    const std::pair<std::optional<QString>, std::string> casi[] = {
        {std::nullopt, "nessuno schermo per la finestra (DISPLAY non è impostata)"},
        {QStringLiteral(":97"), "lo schermo :97 non è raggiungibile"},
    };
    for (const auto &[display, motivo] : casi) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The Wayland display and the platform choice are removed as well, since Qt could
        // otherwise open its window without an X display.
        for (const char *nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            ambiente.remove(QString::fromLatin1(nome));
        if (display)
            ambiente.insert(QStringLiteral("DISPLAY"), *display);
        // No --sync here, so the same helper starts the window mode.
        const TEsito esito = Sincronizza({QString::fromStdString(ServerFirebird().Parametri("12"))}, ambiente);
        EXPECT_EQ(esito.codice, 1) << motivo;
        EXPECT_EQ(esito.errori, "Impossibile inizializzare Velaturo:\n" + motivo
                                    + ". Per sincronizzare senza finestra: velaturo --sync\n");
    }
}

// Checks that the password does not stay visible in the running process, in both modes, and then
// that the program could still log in with it.
TEST_F(SincronizzaTest, IscPasswordIsTakenOutOfTheEnvironmentOnceRead)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    const TServerFirebird &server = ServerFirebird();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), QString::fromStdString(server.utente));
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), QString::fromStdString(server.password));
    const std::string senzaLogin = "Codice_utente 12 DBServer " + server.server + " DBalias " + server.alias;

    // A server that accepts and never answers holds the program after it has
    // read its parameters: its environment is then looked at. The window mode
    // too, whose module has its own copy of the parameter code.
    const std::string versoMuto = "Codice_utente 12 DBServer 127.0.0.1/%1 DBalias a";
    for (const bool finestra : {false, true}) {
        QTcpServer muto;
        ASSERT_TRUE(muto.listen(QHostAddress::LocalHost));
        // A copy for this pass, so the offscreen platform does not reach the last run, which
        // reuses ambiente.
        QProcessEnvironment ambienteProcesso = ambiente;
        if (finestra)
            ambienteProcesso.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QStringList argomenti{QString::fromStdString(versoMuto).arg(muto.serverPort())};
        if (!finestra)
            argomenti << QStringLiteral("--sync");
        QProcess processo;
        processo.setProcessEnvironment(ambienteProcesso);
        processo.start(QString::fromStdString(PercorsoServizio("velaturo")), argomenti);
        ASSERT_TRUE(processo.waitForStarted());
        // The connection arriving shows that the parameters have been read, so the environment is
        // inspected after the password should be gone and not before.
        ASSERT_TRUE(muto.waitForNewConnection(30000)) << finestra << processo.readAllStandardError().toStdString();
        // Held open until the environment is read: a closed connection ends
        // the program.
        const std::unique_ptr<QTcpSocket> connessione(muto.nextPendingConnection());
        // Linux shows here the memory block the process was started with. Dropping the variable
        // from the C library's list does not clear that block, so the test also requires its bytes
        // to be gone.
        std::ifstream file("/proc/" + std::to_string(processo.processId()) + "/environ", std::ios::binary);
        // The doubled parentheses make this a variable and not a function declaration. The entries
        // are separated by NUL bytes, which the string keeps and find passes over.
        const std::string voci((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        processo.kill();
        processo.waitForFinished();
        // Proves that the environment really was read: with an empty result the two checks below
        // would succeed without testing anything.
        EXPECT_NE(voci.find("ISC_USER="), std::string::npos) << finestra;
        EXPECT_EQ(voci.find("ISC_PASSWORD"), std::string::npos) << finestra;
        // Looks for the value as well, in case the name was erased and the password itself left in
        // memory.
        EXPECT_EQ(voci.find(server.password), std::string::npos) << finestra;
    }

    // The value read serves the connection all the same.
    const TEsito esito = Sincronizza(Argomenti(senzaLogin), ambiente);
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
}

// Takes the example out of the help text and runs it in a shell, so the help cannot drift away
// from commands that work.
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
    // Collects lines until the one that starts with two spaces and the program's name, which is
    // left out because it would need a database.
    for (std::string riga; std::getline(righe, riga) && riga.rfind("  velaturo ", 0) != 0;)
        comandi += riga + "\n";
    // An empty script would make the shell succeed, so the test first makes sure that it holds the
    // commands.
    ASSERT_NE(comandi.find("mkdir -p"), std::string::npos) << comandi;

    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    // The example writes below the home folder, so it is pointed at a temporary one.
    ambiente.insert(QStringLiteral("HOME"), casa.path());
    QProcess shell;
    shell.setProcessEnvironment(ambiente);
    // With -e the shell stops at the first command that fails, so an early error reaches the exit
    // code instead of being hidden by a later success.
    shell.start(QStringLiteral("sh"), {QStringLiteral("-ec"), QString::fromStdString(comandi)});
    shell.waitForFinished(-1);
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    const std::filesystem::path password = casa.path().toStdString() + "/.config/velaturo/password";
    std::string letta;
    std::getline(std::ifstream(password), letta);
    EXPECT_EQ(letta, "la password");
    // An exact match on mode 600: a single extra bit for the group or for others fails, as does a
    // missing one for the owner.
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
    // The password as given and as the process list must show it, with one x for each character.
    // The quoted one is 10 characters, its four quotes included, and becomes 10 x; the doubled
    // quote inside does not end it. The unquoted "due parole" is masked whole, space included. The
    // tabs around S3cret stay, and so does the DBalias after it.
    const std::pair<std::string, std::string> casi[] = {
        {"Segreto99", "xxxxxxxxx"},
        {"\"S3\"\"cret\" DBalias b", "xxxxxxxxxx DBalias b"},
        {"due parole", "xxxxxxxxxx"},
        {"\tS3cret\tDBalias b", "\txxxxxx\tDBalias b"},
    };
    for (const auto &[password, mascherata] : casi) {
        QProcess processo;
        processo.start(QString::fromStdString(PercorsoServizio("velaturo")), Argomenti(inizio + password));
        ASSERT_TRUE(processo.waitForStarted());
        ASSERT_TRUE(muto.waitForNewConnection(30000));
        // Open until the program is read: a closed connection ends it.
        const std::unique_ptr<QTcpSocket> connessione(muto.nextPendingConnection());

        std::ifstream file("/proc/" + std::to_string(processo.processId()) + "/cmdline");
        std::string programma, argomento;
        // The arguments are separated by NUL bytes: the first is the program and the second is the
        // parameter text.
        std::getline(file, programma, '\0');
        std::getline(file, argomento, '\0');
        processo.kill();
        processo.waitForFinished();

        // The rest of the text must be unchanged, so the masking neither spills over the
        // neighbouring parameters nor alters the length.
        EXPECT_EQ(argomento, inizio + mascherata);
    }
}

// Twenty processes read the same rows and write the same keyfile together. Each must succeed, and
// the result must be that of a single run.
TEST_F(SincronizzaTest, ManyLogonsOfOneUserAtOnceAllGetTheColour)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    // The database side of many logons: the desktop is the keyfile alone.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> processi;
    // Started without waiting for one another, so the runs overlap; the loop below then collects
    // them one by one.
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

TEST_F(SincronizzaTest, CharColumnsReadAsWritten)
{
    const TServerFirebird &server = ServerFirebird();
    // A table in a second database. The fixture's own table stays empty, so a colour in the
    // keyfile can come from this one alone.
    TTabellaTest charSmallint(server.aliasCharSmallint);
    charSmallint.Svuota();
    charSmallint.Inserisci({1, Colore, "00A0FF", 12});
    charSmallint.Inserisci({2, Switch, "1", 12});

    // The alias is appended to a text that comes from the same helper as in the other tests: the
    // DBalias given last is the one that counts.
    const TEsito esito = Sincronizza(Argomenti(server.Parametri("12") + " DBalias " + server.aliasCharSmallint));
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
}

TEST_F(SincronizzaTest, AFrozenServerIsGivenUpAfterTheConnectionWait)
{
    const TServerFirebird &server = ServerFirebird();
    // A named object, because it must live until the end of the test. With the server stopped, the
    // lines below read the keyfile and do not query the table.
    const TProcessoFermo fermo(PidServerFirebird());
    const TEsito esito = Sincronizza(Argomenti(server.Parametri("12") + " dbtimeout 1"));
    EXPECT_EQ(esito.codice, 1);
    EXPECT_EQ(esito.errori.rfind("Impossibile inizializzare Velaturo:\nImpossibile connettersi al database: Database "
                                     + server.server + ":"
                                     + server.alias + ", utente " + server.utente + ": ",
                                 0),
              0u)
        << esito.errori;
    // The wait is the one given by dbtimeout, and for 1 the message uses the singular.
    EXPECT_NE(esito.errori.find("nessuna risposta dal server entro 1 secondo"), std::string::npos) << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
}

// Here the database answers and the X server does not. The program must give up by itself with
// exit code 1; left hanging, it would hold up the user's logon.
TEST_F(SincronizzaTest, AFrozenDesktopEndsTheSilentModeAfterItsTimeLimit)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    // A bare X session: its root window is the desktop the sync paints.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    // Stopped after the rows are inserted and the environment is copied, and until the end of the
    // scope, so the program meets an X server that does not answer.
    const TProcessoFermo fermo(PidServerX());
    const TEsito esito = Sincronizza(Argomenti(ServerFirebird().Parametri("12") + " dbtimeout 1"), ambiente);
    EXPECT_EQ(esito.codice, 1);
    // With dbtimeout 1 the limit reported is 31 seconds, so this test takes about half a minute.
    EXPECT_EQ(esito.errori, "Impossibile inizializzare Velaturo:\nAvvio non concluso entro 31 secondi: il desktop non "
                            "risponde (display " + std::string(std::getenv("DISPLAY")) + ")\n");
}

TEST_F(SincronizzaTest, ANetworkThatGoesSilentOnceConnectedFailsNamingTheDatabase)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    // Taken before the run, to show at the end that the interrupted session changed no row.
    const std::vector<TRiga> prima = tabella.Righe();
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro;
    inoltro.SilenziaDopoLApertura();
    // The second DBServer overrides the first, so the connection goes through the forwarder, and
    // the message must name the forwarder's address.
    const TEsito esito = Sincronizza(Argomenti(server.Parametri("12") + " DBServer " + inoltro.Server() + " dbtimeout 1"));
    EXPECT_EQ(esito.codice, 1);
    // A different stage from a server that is frozen from the start: the message speaks of reading
    // the settings and not of connecting, and the wait it reports is 9 seconds for a dbtimeout of
    // 1.
    EXPECT_EQ(esito.errori.rfind("Impossibile inizializzare Velaturo:\nImpossibile leggere le impostazioni: Database "
                                     + inoltro.Server() + ":" + server.alias
                                     + ", utente " + server.utente + ": nessuna risposta dal server entro 9 secondi",
                                 0),
              0u)
        << esito.errori;
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
    EXPECT_EQ(tabella.Righe(), prima);
}

// The desktop is written from what its settings hold once the database
// answered: another program's change made meanwhile stays.
TEST_F(SincronizzaTest, ADesktopSettingChangedWhileTheDatabaseStallsIsKept)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    // The value the program finds at its start. Seeing it again at the end would mean that an old
    // copy had been written back.
    ImpostaChiaveSfondo(SchemaGnome, "picture-uri", "file:///prima.png");
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro;
    inoltro.SilenziaDopoLApertura();

    QProcess processo;
    // Started directly, because Sincronizza would block until the end. The dbtimeout of 20 leaves
    // time to change the setting while the program still waits.
    processo.start(QString::fromStdString(PercorsoServizio("velaturo")),
                   Argomenti(server.Parametri("12") + " DBServer " + inoltro.Server() + " dbtimeout 20"));
    ASSERT_TRUE(processo.waitForStarted());
    // The program has read the desktop and waits for its settings.
    for (int attesa = 0; attesa < 300 && inoltro.InSilenzio() == 0; ++attesa)
        usleep(100000);
    // The loop above looks every tenth of a second, at most 300 times, so about 30 seconds. If the
    // forwarder has not gone silent by then, the change below would not fall in the intended
    // moment, and the test stops.
    ASSERT_GT(inoltro.InSilenzio(), 0);
    // The order matters: changed while the answer is held back, and released afterwards, so the
    // program writes the desktop when the new value is already there.
    ImpostaChiaveSfondo(SchemaGnome, "picture-uri", "file:///dopo.png");
    inoltro.Riprendi();
    ASSERT_TRUE(processo.waitForFinished(-1));

    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
    EXPECT_EQ(ValoreNelKeyfile("org/gnome/desktop/background", "picture-uri"), "file:///dopo.png");
}

TEST(SincronizzaSegnaliTest, SigintAndSigtermEndTheProgramWhileItConnects)
{
    for (const int segnale : {SIGINT, SIGTERM}) {
        QTcpServer muto;
        ASSERT_TRUE(muto.listen(QHostAddress::LocalHost));
        // 300 is the largest dbtimeout accepted, so the program does not give up by itself while
        // the signal is being tested.
        const std::string parametri = "Codice_utente 1 DBServer 127.0.0.1/"
            + std::to_string(muto.serverPort()) + " DBalias a DBuser u DBpassword p dbtimeout 300";
        QProcess processo;
        processo.start(QString::fromStdString(PercorsoServizio("velaturo")), Argomenti(parametri));
        ASSERT_TRUE(processo.waitForStarted());
        // The signal must arrive during the connection and not during the program's start, so the
        // test waits for the connection first.
        ASSERT_TRUE(muto.waitForNewConnection(-1));
        kill(static_cast<pid_t>(processo.processId()), segnale);
        ASSERT_TRUE(processo.waitForFinished(-1));
        // CrashExit is how QProcess reports a process ended by a signal. A program that caught the
        // signal and left with an exit code would give NormalExit.
        EXPECT_EQ(processo.exitStatus(), QProcess::CrashExit) << segnale;
    }
}

namespace {

// The user's parameter file as an editor saves it: SERVER, ALIAS and
// PASSWORD stand for the server's values; the text is written as UTF-16 LE
// with its mark when asked.
struct TCasoFileUtente {
    const char *nome;
    // May hold bytes that are not valid UTF-8, as the latin1 case does; it is written unchanged
    // unless utf16 is set.
    std::string testo;
    bool utf16;
    std::filesystem::perms permessi;
    int codice;
    std::string errore; // the second line of standard error, FILE for the file
};

// GoogleTest finds this by its name and the argument's type, and uses it to print the parameter;
// the case's name is shown instead of the bytes of the structure.
void PrintTo(const TCasoFileUtente &caso, std::ostream *os)
{
    *os << caso.nome;
}

// Adds the parameter through WithParamInterface, because TestWithParam would bring in
// testing::Test a second time beside the one from SincronizzaTest.
class SincronizzaFileUtenteTest : public SincronizzaTest, public testing::WithParamInterface<TCasoFileUtente>
{
};

// Mode 600 and, below, mode 644. The second is refused for a file that contains the password.
constexpr auto SoloProprietario = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
constexpr auto LeggibileDaTutti = SoloProprietario | std::filesystem::perms::group_read | std::filesystem::perms::others_read;

} // namespace

// The whole program on the real server, from a user's parameter file saved
// as editors save it, or refused naming the file and line.
TEST_P(SincronizzaFileUtenteTest, ReadsTheFileAsEditorsSaveItOrSaysWhatIsWrong)
{
    const TCasoFileUtente &caso = GetParam();
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    const TServerFirebird &server = ServerFirebird();
    const std::filesystem::path cartella = std::filesystem::path(TAmbienteDesktop::CartellaConfigurazione()) / "velaturo";
    const std::filesystem::path file = cartella / "parametri";
    std::filesystem::create_directories(cartella);
    const auto sostituisci = [](std::string testo, const std::string &segnaposto, const std::string &valore) {
        // The search resumes after the inserted value, so a value that contains the placeholder,
        // such as SERVER1 for SERVER, is not replaced again without end.
        for (auto pos = testo.find(segnaposto); pos != std::string::npos; pos = testo.find(segnaposto, pos + valore.size()))
            testo.replace(pos, segnaposto.size(), valore);
        return testo;
    };
    // Replaced from the inside out: SERVER, then ALIAS, then PASSWORD. The comparison is
    // case-sensitive, so the keys DBServer, DBalias and DBpassword are not touched.
    const std::string testo = sostituisci(
        sostituisci(sostituisci(caso.testo, "SERVER", server.server), "ALIAS", server.alias), "PASSWORD", server.password);
    {
        // Binary mode keeps the line ends of the case as they are, and the block closes the file
        // before its permissions are set and the program reads it.
        std::ofstream uscita(file, std::ios::binary);
        if (caso.utf16) {
            const std::u16string largo = u"\uFEFF" + QString::fromStdString(testo).toStdU16String();
            // Low byte first: the mark U+FEFF becomes FF FE, and 'C', 0x0043, becomes 43 00.
            for (const char16_t c : largo)
                uscita << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
        } else {
            uscita << testo;
        }
    }
    // Set after writing, because a new file gets its mode from the umask and not from the case.
    std::filesystem::permissions(file, caso.permessi);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_USER"), QString::fromStdString(server.utente));
    // With this variable gone, the successful cases must take the password from the file.
    ambiente.remove(QStringLiteral("ISC_PASSWORD"));

    const TEsito esito = Sincronizza({QStringLiteral("--sync")}, ambiente);
    std::filesystem::remove_all(cartella);
    EXPECT_EQ(esito.codice, caso.codice) << esito.errori;
    if (caso.codice == 0) {
        EXPECT_EQ(esito.errori, "");
        EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
    } else {
        const std::string atteso = sostituisci(caso.errore, "FILE", file.string());
        // Compares the whole output, so the message must name this very file, also inside the
        // suggested chmod command.
        EXPECT_EQ(esito.errori, "Impossibile inizializzare Velaturo:\n" + atteso + "\n");
        EXPECT_EQ(ColoreNelKeyfile(), "#102030");
    }
    // Holds for the failing cases too: an error about the line with DBpassword must not show its
    // value.
    EXPECT_EQ(esito.errori.find(server.password), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, SincronizzaFileUtenteTest,
    testing::Values(
        TCasoFileUtente{"utf16_tabs_crlf",
                        "Codice_utente\t12\r\nDBServer SERVER\r\nDBalias\tALIAS\r\nDBpassword\tPASSWORD\r\n", true,
                        SoloProprietario, 0, ""},
        TCasoFileUtente{"bom_quotes_comments",
                        "\xEF\xBB\xBF# mio\nCodice_utente 12 # Mario\nDBServer SERVER DBalias ALIAS\n"
                        "DBpassword \"PASSWORD\" # tra virgolette\n",
                        false, SoloProprietario, 0, ""},
        TCasoFileUtente{"writable_by_all", "Codice_utente 12\nDBServer SERVER\nDBalias ALIAS\n", false,
                        std::filesystem::perms::all, 1,
                        "Il file dei parametri FILE è scrivibile da tutti gli utenti: lo renda scrivibile solo dal "
                        "proprietario (chmod go-w FILE)"},
        TCasoFileUtente{"password_readable_by_all", "Codice_utente 12\nDBServer SERVER\nDBalias ALIAS\nDBpassword PASSWORD\n",
                        false, LeggibileDaTutti, 1,
                        "Il file dei parametri FILE contiene DBpassword (riga 4) ed è leggibile da altri utenti: lo "
                        "renda leggibile solo dal proprietario (chmod 600 FILE), o tolga DBpassword e usi "
                        "DBpasswordfile"},
        TCasoFileUtente{"latin1", "Codice_utente 12\nDBServer SERVER\nDBalias \xE0lias\n", false, SoloProprietario, 1,
                        "Riga 3 del file dei parametri FILE non valida: non è testo UTF-8 (salvare il file in UTF-8)"}));
