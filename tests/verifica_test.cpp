/*
 * Starts the program with --check as a child process and compares its report line by line with
 * what the test has put into TABX, the parameter files, the environment and the desktop's keyfile.
 * Controlla runs the process and Riga finds a line by its label; ControllaSenzaModifiche adds the
 * demand that rows and desktop colour stay as they were. Three parameterised suites cover the
 * sources of the parameters, the verdict on a sync and its failures. Two single tests cover a
 * frozen server and a setting stored twice.
 */
#include "tests/support/ambiente.h"
#include "tests/support/guasti.h"
#include "tests/support/tabella.h"

#include "parameters/processo.h"

#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The check (--check) run as a process, as an administrator runs it at a
// desk. It runs in a private mount namespace (tests/spazio_privato.sh), so
// that the site's files under /etc are this test's own.
namespace {

// The NOME of the rows that the tests insert. The last test spells the first one out again in the
// warning it expects, so the two change together.
const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";

struct TEsito {
    int codice;
    std::string uscita;
    std::string errori;
    std::vector<std::string> righe; // of the output
};

// Waits for up to a minute and then collects both channels. A process that crashed gives -1, which
// cannot be mistaken for the 0 or 1 that the tests expect.
TEsito Controlla(const QStringList &argomenti, const QProcessEnvironment &ambiente)
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(QString::fromStdString(PercorsoServizio("velaturo")), argomenti);
    processo.waitForFinished(60000);
    TEsito esito{processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
                 processo.readAllStandardOutput().toStdString(), processo.readAllStandardError().toStdString(),
                 {}};
    std::istringstream righe(esito.uscita);
    for (std::string riga; std::getline(righe, riga);)
        esito.righe.push_back(riga);
    return esito;
}

// The line that starts with this label, or "".
std::string Riga(const TEsito &esito, const std::string &etichetta)
{
    for (const std::string &riga : esito.righe) {
        // Searching backwards from position 0 can match at the start of the line alone, so this is
        // a prefix test. The colon is part of it: the label "desktop" finds neither "colore del
        // desktop: ..." nor a label that merely begins with the same word. The first matching line
        // wins.
        if (riga.rfind(etichetta + ": ", 0) == 0)
            return riga;
    }
    return {};
}

// Creates the folder and replaces any earlier content. The default permissions are the owner's
// alone, as for the user's own files; the files under /etc are given read access for group and
// others by the caller.
void ScriviFile(const std::filesystem::path &percorso, const std::string &testo,
                std::filesystem::perms permessi = std::filesystem::perms::owner_read
                    | std::filesystem::perms::owner_write)
{
    std::filesystem::create_directories(percorso.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before the permissions change and before the program starts.
    std::ofstream(percorso) << testo;
    std::filesystem::permissions(percorso, permessi);
}

const std::filesystem::path FileSito = "/etc/velaturo/parametri";
const std::filesystem::path FileUtenti = "/etc/velaturo/utenti";

// Worked out at each call, unlike the two fixed paths above, because the configuration folder
// comes from the test environment.
std::filesystem::path CartellaUtente()
{
    return std::filesystem::path(TAmbienteDesktop::CartellaConfigurazione()) / "velaturo";
}

class VerificaTest : public testing::Test
{
protected:
    // Each test begins with an empty TABX, a desktop that shows 102030 and no parameter files.
    // Cleaning here as well as in TearDown keeps files left by an interrupted run from supplying
    // parameters to this one.
    void SetUp() override
    {
        tabella.Svuota();
        ScriviKeyfile("#102030");
        Pulisci();
    }
    void TearDown() override { Pulisci(); }

    static void Pulisci()
    {
        // Removing a path that does not exist is no error for these calls, so this also works when
        // a test wrote no files.
        std::filesystem::remove_all(CartellaUtente());
        std::filesystem::remove(FileSito);
        std::filesystem::remove(FileUtenti);
    }

    // Runs the check, then makes sure it changed nothing.
    TEsito ControllaSenzaModifiche(const QStringList &argomenti,
                                   const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment())
    {
        // Both states are read before the program starts; read later, they would already contain a
        // change that the check had made.
        const std::vector<TRiga> prima = tabella.Righe();
        const std::optional<std::string> keyfile = ColoreNelKeyfile();
        const TEsito esito = Controlla(argomenti, ambiente);
        EXPECT_EQ(tabella.Righe(), prima);
        EXPECT_EQ(ColoreNelKeyfile(), keyfile);
        // This holds for failing checks too: the report on standard output tells what is wrong,
        // and standard error stays empty.
        EXPECT_EQ(esito.errori, "");
        // The whole output is searched, not just the dbpassword line, because the password could
        // also turn up in the text of a connection error.
        EXPECT_EQ(esito.uscita.find(ServerFirebird().password), std::string::npos) << esito.uscita;
        return esito;
    }

    // Built with the fixture, so the connection is open before SetUp empties the table, and each
    // test has its own.
    TTabellaTest tabella;
};

// The parameter text travels as one argument with its spaces inside; no shell comes between that
// could divide it.
QStringList Argomenti(const std::string &parametri)
{
    return {QString::fromStdString(parametri), QStringLiteral("--check")};
}

} // namespace

// Each source of the parameters and of the user code, with the lines that
// name it.
struct CasoFonti {
    // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
    // underscores.
    const char *nome;
    // Writes the files and gives the arguments and the environment.
    std::function<QStringList(QProcessEnvironment &)> prepara;
    // Made when the test runs, once the services and the folders are known.
    std::function<std::vector<std::string>()> righe;
};

// VerificaTest is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class FontiTest : public VerificaTest, public testing::WithParamInterface<CasoFonti>
{
};

TEST_P(FontiTest, EachParameterSaysWhereItCameFromAndNeverThePassword)
{
    // The rows belong to user code 12, so each case has to arrive at 12 by its own route for the
    // verdict at the end to find them.
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // A login that happens to be set where the tests run would hide the source under test. The
    // removal comes before prepara, because one case puts both variables back with its own values.
    ambiente.remove(QStringLiteral("ISC_USER"));
    ambiente.remove(QStringLiteral("ISC_PASSWORD"));
    const QStringList argomenti = GetParam().prepara(ambiente);

    const TEsito esito = ControllaSenzaModifiche(argomenti, ambiente);
    EXPECT_EQ(esito.codice, 0) << esito.uscita;
    for (const std::string &attesa : GetParam().righe()) {
        // The label is the part before the first colon and space: "parametro dbtimeout: 10, il
        // valore predefinito" is looked up as "parametro dbtimeout". The full lines are then
        // compared, so a wrong value, a wrong source and an absent line all fail.
        const std::string etichetta = attesa.substr(0, attesa.find(": "));
        EXPECT_EQ(Riga(esito, etichetta), attesa) << esito.uscita;
    }
    // The report could name the sources correctly and still use other values. This verdict needs a
    // working login and the right user code, so it shows that the parameters were really used.
    EXPECT_EQ(Riga(esito, "--sync adesso"), "--sync adesso: assegnerebbe 00A0FF") << esito.uscita;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, FontiTest,
    testing::Values(
        CasoFonti{"CommandLine",
                  [](QProcessEnvironment &) { return Argomenti(ServerFirebird().Parametri("12")); },
                  [] { return std::vector<std::string>{"parametro codice_utente: 12, dalla riga di comando",
                   "parametro dbserver: " + ServerFirebird().server + ", dalla riga di comando",
                   "parametro dbuser: " + ServerFirebird().utente + ", dalla riga di comando",
                   "parametro dbpassword: (non mostrata), dalla riga di comando",
                   "parametro dbtimeout: 10, il valore predefinito",
                   "codice utente: 12, dalla riga di comando"}; }},
        // The site's file and the user's, the password in a file of its own.
        CasoFonti{"ParameterFiles",
                  [](QProcessEnvironment &) {
                      const TServerFirebird &server = ServerFirebird();
                      ScriviFile(FileSito, "# il server del sito\nDBServer " + server.server + "\nDBalias "
                                     + server.alias + "\n",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                     | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
                      ScriviFile(CartellaUtente() / "password", server.password + "\n");
                      ScriviFile(CartellaUtente() / "parametri",
                                 "Codice_utente 12\n\nDBuser " + server.utente + "\nDBpasswordfile "
                                     + (CartellaUtente() / "password").string() + "\nDBtimeout 7\n");
                      // No parameter text is passed, so server, login and user code can come from
                      // the files alone.
                      return QStringList{QStringLiteral("--check")};
                  },
                  [] { return std::vector<std::string>{"parametro codice_utente: 12, dal file dei parametri " + (CartellaUtente() / "parametri").string()
                       + ", riga 1",
                   "parametro dbserver: " + ServerFirebird().server + ", dal file dei parametri /etc/velaturo/parametri, riga 2",
                   "parametro dbalias: " + ServerFirebird().alias + ", dal file dei parametri /etc/velaturo/parametri, riga 3",
                   "parametro dbuser: " + ServerFirebird().utente + ", dal file dei parametri "
                       + (CartellaUtente() / "parametri").string() + ", riga 3",
                   "parametro dbpassword: (non mostrata), dal file della password "
                       + (CartellaUtente() / "password").string(),
                   "parametro dbtimeout: 7, dal file dei parametri " + (CartellaUtente() / "parametri").string()
                       + ", riga 5"}; }},
        // The login from the environment, the user code from the site's map.
        CasoFonti{"EnvironmentAndUserMap",
                  [](QProcessEnvironment &ambiente) {
                      const TServerFirebird &server = ServerFirebird();
                      ambiente.insert(QStringLiteral("ISC_USER"), QString::fromStdString(server.utente));
                      ambiente.insert(QStringLiteral("ISC_PASSWORD"), QString::fromStdString(server.password));
                      ScriviFile(FileUtenti, "# login codice\naltro 5\n" + LoginDelProcesso().value_or("?") + " 12\n",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                     | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
                      // The user code and the login are left out here, so the map and the two
                      // variables have to supply them.
                      return Argomenti("DBServer " + server.server + " DBalias " + server.alias);
                  },
                  [] { return std::vector<std::string>{"parametro dbuser: " + ServerFirebird().utente + ", dalla variabile d'ambiente ISC_USER",
                   "parametro dbpassword: (non mostrata), dalla variabile d'ambiente ISC_PASSWORD",
                   "codice utente: 12, dal file dei codici utente /etc/velaturo/utenti, riga 3"}; }}),
    [](const testing::TestParamInfo<CasoFonti> &caso) { return std::string(caso.param.nome); });

// What a --sync would do, by what is stored and what the desktop shows.
struct CasoVerdetto {
    const char *nome;
    std::vector<TRiga> righe;
    std::optional<std::string> desktop; // XDG_CURRENT_DESKTOP; GNOME's keyfile shows #102030
    // Holds the lines that matter to the case; the test compares these and leaves the rest of the
    // report alone.
    std::function<std::vector<std::string>()> attese;
    bool display = true; // with the desktop named: an X display, else a Wayland session with none
};

class VerdettoTest : public VerificaTest, public testing::WithParamInterface<CasoVerdetto>
{
};

TEST_P(VerdettoTest, TellsWhatASyncWouldDoAndExitsZero)
{
    for (const TRiga &riga : GetParam().righe)
        tabella.Inserisci(riga);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Without a desktop in the case the child inherits the session of the tests, which the first
    // case expects to be reported as GNOME.
    if (GetParam().desktop) {
        ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromStdString(*GetParam().desktop));
        if (GetParam().display) {
            // The UnknownDesktop case expects this display number in its text, so the two change
            // together.
            ambiente.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
        } else {
            // Setting the session type would not be enough: with a display named, the same unknown
            // desktop is reported as the X root window and the verdict is to assign.
            ambiente.remove(QStringLiteral("DISPLAY"));
            ambiente.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        }
    }
    const TEsito esito = ControllaSenzaModifiche(Argomenti(ServerFirebird().Parametri("12")), ambiente);
    EXPECT_EQ(esito.codice, 0) << esito.uscita;
    const std::string connessione = Riga(esito, "connessione");
    const TServerFirebird &server = ServerFirebird();
    // The time taken differs from run to run, so the line is checked in two parts: the fixed text
    // up to the number, and the unit at its end.
    EXPECT_EQ(connessione.rfind("connessione: server " + server.server + ", alias " + server.alias + ", utente "
                                    + server.utente + ": raggiunta in ",
                                0),
              0u)
        << esito.uscita;
    EXPECT_TRUE(connessione.ends_with(" ms")) << connessione;
    for (const std::string &attesa : GetParam().attese()) {
        const std::string etichetta = attesa.substr(0, attesa.find(": "));
        EXPECT_EQ(Riga(esito, etichetta), attesa) << esito.uscita;
    }
}

// The cases also show how stored texts are read: "#00a0ff" is reported as 00A0FF, and " 1 " is on
// while "true" is off. The switch is reported in quotes exactly as stored, so the blanks around
// the 1 remain visible.
INSTANTIATE_TEST_SUITE_P(
    Casi, VerdettoTest,
    testing::Values(
        CasoVerdetto{"Assigns",
                     {{1, Colore, "#00a0ff", 12}, {2, Switch, "1", 12}},
                     std::nullopt,
                     [] { return std::vector<std::string>{"colore Corvida salvato: 00A0FF", "assegnazione automatica salvata: \"1\", accesa",
                      "desktop: GSettings org.gnome.desktop.background (XDG_CURRENT_DESKTOP=GNOME)", "colore del desktop: 102030",
                      "--sync adesso: assegnerebbe 00A0FF"}; }},
        CasoVerdetto{"AlreadyShown",
                     {{1, Colore, "102030", 12}, {2, Switch, " 1 ", 12}},
                     std::nullopt,
                     [] {
                         // The stored colour equals the one that SetUp wrote to the keyfile, so
                         // there is nothing to assign although the switch is on.
                         return std::vector<std::string>{"assegnazione automatica salvata: \" 1 \", accesa",
                                                         "--sync adesso: niente da fare: il desktop mostra già 102030"};
                     }},
        CasoVerdetto{"SwitchOff",
                     {{1, Colore, "00A0FF", 12}, {2, Switch, "true", 12}},
                     std::nullopt,
                     [] { return std::vector<std::string>{"assegnazione automatica salvata: \"true\", spenta",
                      "--sync adesso: niente da fare: l'assegnazione automatica è spenta"}; }},
        CasoVerdetto{"NoColour",
                     {{1, Colore, "verde", 12}, {2, Switch, "1", 12}},
                     std::nullopt,
                     [] { return std::vector<std::string>{"colore Corvida salvato: \"verde\", non è un colore",
                      "--sync adesso: niente da fare: nessun colore Corvida valido per il codice utente 12 (Database "
                          + ServerFirebird().server + ":" + ServerFirebird().alias + ", utente "
                          + ServerFirebird().utente + "): il testo salvato \"verde\" non è un colore"}; }},
        // A desktop this program does not know: the X root window, here of
        // a display that is not there.
        CasoVerdetto{"UnknownDesktop",
                     {{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}},
                     "Sconosciuto",
                     [] { return std::vector<std::string>{"desktop: X11, la finestra radice (nessun desktop noto: XDG_CURRENT_DESKTOP=Sconosciuto)",
                      "colore del desktop: sconosciuto: la finestra radice dello schermo :97 non mostra un colore impostato "
                      "(un'immagine, lo sfondo del server X, o lo schermo non è raggiungibile)",
                      "--sync adesso: assegnerebbe 00A0FF"}; }},
        // No desktop known and no X: the sync writes nothing and succeeds.
        CasoVerdetto{"NoBackendKnowsTheSession",
                     {{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}},
                     "Sconosciuto",
                     [] { return std::vector<std::string>{"--sync adesso: niente da fare: nessun desktop noto in questa sessione "
                      "(XDG_CURRENT_DESKTOP=Sconosciuto, XDG_SESSION_TYPE=wayland, nessun display X): "
                      "il colore di sfondo non si può leggere né assegnare"}; },
                     false}),
    [](const testing::TestParamInfo<CasoVerdetto> &caso) { return std::string(caso.param.nome); });

// What keeps a --sync from succeeding: the line that says it, the verdict,
// exit code 1.
struct CasoFallimento {
    const char *nome;
    // Receives the address of a closed port as host/port. ServerDown puts it into its parameters;
    // the other two cases ignore it.
    std::function<std::string(const std::string &chiusa)> parametri;
    const char *etichetta;
    // The beginning of the line labelled above. The rest may hold a duration, a port number or an
    // error text, so it is not compared.
    std::function<std::string()> inizio;
};

class FallimentoTest : public VerificaTest, public testing::WithParamInterface<CasoFallimento>
{
};

TEST_P(FallimentoTest, SaysWhatWouldFailAndExitsOne)
{
    // With a valid colour and the switch on, the data give no reason to fail or to do nothing, so
    // the verdict depends on the parameters of the case.
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    // Listening makes the system pick a free port, and closing it leaves a number where a
    // connection finds nobody. The number is read before close, since a server that does not
    // listen reports port 0.
    QTcpServer porta;
    ASSERT_TRUE(porta.listen(QHostAddress::LocalHost));
    const std::string chiusa = "127.0.0.1/" + std::to_string(porta.serverPort());
    porta.close();

    const TEsito esito = ControllaSenzaModifiche(Argomenti(GetParam().parametri(chiusa)));
    EXPECT_EQ(esito.codice, 1) << esito.uscita;
    EXPECT_EQ(Riga(esito, GetParam().etichetta).rfind(GetParam().inizio(), 0), 0u) << esito.uscita;
    EXPECT_EQ(Riga(esito, "--sync adesso").rfind("--sync adesso: fallirebbe: ", 0), 0u) << esito.uscita;
    // ControllaSenzaModifiche looks for the server's real password; two of the cases pass this
    // wrong one, which must not be printed either.
    EXPECT_EQ(esito.uscita.find("Sbagliata-27"), std::string::npos) << esito.uscita;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, FallimentoTest,
    testing::Values(
        CasoFallimento{"WrongPassword",
                       [](const std::string &) {
                           // The user is a real one and the server is up, so the password alone is
                           // wrong.
                           return ServerFirebird().Parametri("12", ServerFirebird().utente, "Sbagliata-27");
                       },
                       "connessione",
                       [] {
                           return "connessione: server " + ServerFirebird().server + ", alias " + ServerFirebird().alias
                               + ", utente " + ServerFirebird().utente + ": errore dopo ";
                       }},
        CasoFallimento{"ServerDown",
                       [](const std::string &chiusa) {
                           // Alias and login are the working ones, which leaves the address as the
                           // cause of the failure.
                           return "Codice_utente 12 DBServer " + chiusa + " DBalias " + ServerFirebird().alias
                               + " DBuser " + ServerFirebird().utente + " DBpassword " + ServerFirebird().password;
                       },
                       "connessione", [] { return std::string("connessione: server 127.0.0.1/"); }},
        CasoFallimento{"MissingParameter",
                       [](const std::string &) {
                           // Two parameters are left out at once, and the expected line names
                           // both, so the check may not stop at the first. The password is given
                           // so that its absence from the output can be tested here too.
                           return "Codice_utente 12 DBServer " + ServerFirebird().server + " DBpassword Sbagliata-27";
                       },
                       "parametri", [] { return std::string("parametri: Parametri mancanti: dbalias, dbuser"); }}),
    [](const testing::TestParamInfo<CasoFallimento> &caso) { return std::string(caso.param.nome); });

// A server that does not answer is given up after the connection's wait,
// and the line says how long the check waited.
TEST_F(VerificaTest, AFrozenServerIsGivenUpAfterTheConnectionWait)
{
    const TServerFirebird &server = ServerFirebird();
    // Read while the server still answers. ControllaSenzaModifiche does not fit here, because it
    // reads the rows itself and would wait on the frozen server.
    const std::vector<TRiga> prima = tabella.Righe();
    TEsito esito;
    {
        // The block limits how long the server is held: it has to answer again before the rows are
        // compared at the end of the test.
        const TProcessoFermo fermo(PidServerFirebird());
        esito = Controlla(Argomenti(server.Parametri("12") + " dbtimeout 1"), QProcessEnvironment::systemEnvironment());
    }
    EXPECT_EQ(esito.codice, 1) << esito.uscita;
    const std::string connessione = Riga(esito, "connessione");
    const std::string inizio = "connessione: server " + server.server + ", alias " + server.alias + ", utente "
        + server.utente + ": errore dopo ";
    // This has to stop the test, because the next line cuts the text at the length of this prefix
    // and expects a number there.
    ASSERT_EQ(connessione.rfind(inizio, 0), 0u) << esito.uscita;
    // stoi reads the digits that follow the prefix and stops at the first other character. With a
    // wait of one second, 900 milliseconds allow for some inaccuracy in timing and still refuse a
    // connection that failed at once.
    EXPECT_GE(std::stoi(connessione.substr(inizio.size())), 900) << connessione;
    EXPECT_NE(connessione.find("nessuna risposta dal server entro 1 secondo"), std::string::npos) << connessione;
    EXPECT_EQ(Riga(esito, "--sync adesso").rfind("--sync adesso: fallirebbe: Impossibile connettersi al database: Database ", 0), 0u) << esito.uscita;
    EXPECT_EQ(tabella.Righe(), prima);
}

// Two rows of one setting: the check names both and the one the start-up
// takes, and its verdict is that row's colour (which row the database gives
// first stays its own choice).
TEST_F(VerificaTest, ASecondRowOfOneSettingIsNamedWithTheOneTaken)
{
    // The two rows differ in colour as well as in CODICE, so the verdict reveals which of them was
    // used.
    tabella.Inserisci({5, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Colore, "FF0000", 12});
    tabella.Inserisci({3, Switch, "1", 12});
    const TEsito esito = ControllaSenzaModifiche(Argomenti(ServerFirebird().Parametri("12")));
    EXPECT_EQ(esito.codice, 0) << esito.uscita;
    const std::string avviso = Riga(esito, "avviso");
    // The warning ends with the CODICE in use, so the text after the last space is that number.
    // Without a warning the line is empty: npos + 1 wraps round to 0, the result is an empty text,
    // and the assertion below fails.
    const std::string usata = avviso.substr(avviso.rfind(' ') + 1);
    const std::map<std::string, std::string> colori = {{"5", "00A0FF"}, {"2", "FF0000"}};
    // Stops the test on any other number, for which colori.at would throw further down.
    ASSERT_TRUE(colori.contains(usata)) << esito.uscita;
    const std::string altra = usata == "5" ? "2" : "5";
    // The row in use is named first: if it is 5, the list reads "CODICE 5, 2", otherwise "CODICE
    // 2, 5".
    EXPECT_EQ(avviso, "avviso: 2 righe di ColoreFondoCorvida per questo utente (CODICE " + usata + ", " + altra
                          + "): l'avvio usa quella con CODICE " + usata);
    EXPECT_EQ(Riga(esito, "--sync adesso"), "--sync adesso: assegnerebbe " + colori.at(usata));
}

