// The check against the logon itself: each desk state is run through
// `velaturo --check` and through `velaturo --sync`, for real, as the desk's
// user, and the two must agree on the exit code and on whether the desktop
// is written. The check itself writes nothing.
#include "tests/support/ambiente.h"
#include "tests/support/tabella.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Name of the setting a row stores; with Switch it goes in the second field of the rows below,
// whose fourth field, 12, is the user code the parameters ask for.
const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";

// A user other than root for the desk, so that the files' rights count:
// nobody when the tests run as root, else the tests' own user.
constexpr uid_t Nessuno = 65534;

// The effective user is what file rights and chown go by. Assegna, Esegui and the skip at the
// start of the test all ask here, so the owner of the files and the user of the process change
// together.
bool ComeRoot()
{
    return geteuid() == 0;
}

// The desk's own folder: its settings (XDG_CONFIG_HOME), owned by the desk's
// user, in a folder that user may enter.
class TScrivania
{
public:
    // Builds config/glib-2.0/settings under a fresh root folder. The keyfile itself is left out:
    // writing it, or putting something else in its place, is up to each state's prepara.
    TScrivania()
    {
        // mkdtemp replaces the six X's in place, so the text must be writable and is read back
        // from the same buffer afterwards.
        std::string modello = (fs::temp_directory_path() / "velaturo-accordo-XXXXXX").string();
        if (mkdtemp(modello.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        FRadice = modello;
        // mkdtemp gives the folder to its creator alone. When the tests run as root the desk's
        // user is another one, who needs the execute right to pass through to config.
        fs::permissions(FRadice, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        FConfigurazione = FRadice / "config";
        fs::create_directories(Cartella());
        // create_directories makes the folders in between too, and as root they would all belong
        // to root. Each level is therefore handed over by name; FRadice stays with the tests'
        // user.
        for (const fs::path &p : {FConfigurazione, FConfigurazione / "glib-2.0", Cartella()})
            Assegna(p);
    }
    // The settings folder gets its rights back first, because SettingsFolderNotWritable takes the
    // write right away and a user other than root could then not delete what is in it. Errors go
    // to a code, so nothing is thrown from here.
    ~TScrivania()
    {
        std::error_code ignorato;
        fs::permissions(Cartella(), fs::perms::owner_all, ignorato);
        fs::remove_all(FRadice, ignorato);
    }
    // The destructor deletes the folder, so a copy would remove it while the other object still
    // uses it.
    TScrivania(const TScrivania &) = delete;
    TScrivania &operator=(const TScrivania &) = delete;

    fs::path Cartella() const { return FConfigurazione / "glib-2.0" / "settings"; }
    fs::path Keyfile() const { return Cartella() / "keyfile"; }
    const fs::path &Configurazione() const { return FConfigurazione; }

    void ScriviKeyfile(const std::string &testo) const
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the owner changes. As root the file is created as root's, hence the Assegna after it.
        std::ofstream(Keyfile(), std::ios::trunc) << testo;
        Assegna(Keyfile());
    }
    // Does nothing when the tests are not run as root, since the files already belong to the
    // desk's user then. Static, so that a state's prepara can hand over an entry it made itself.
    static void Assegna(const fs::path &percorso)
    {
        if (ComeRoot() && chown(percorso.c_str(), Nessuno, Nessuno) != 0)
            throw std::runtime_error("chown " + percorso.string());
    }

    // Everything the desk's settings folder holds, to tell whether anything
    // was written.
    std::map<std::string, std::string> Istantanea() const
    {
        // Keys are full paths, which contain the random folder name, so two snapshots can be
        // compared only when they come from the same TScrivania.
        std::map<std::string, std::string> voci;
        std::error_code errore;
        for (auto voce = fs::recursive_directory_iterator(FConfigurazione, errore);
             !errore && voce != fs::recursive_directory_iterator(); voce.increment(errore)) {
            struct stat stato {};
            // lstat looks at the entry itself, so a link put in place of a file shows up as a
            // change of mode.
            lstat(voce->path().c_str(), &stato);
            // The mode and the nanosecond part of the modification time stand beside the content,
            // so that a file rewritten with the same bytes can still be told apart from one left
            // alone.
            std::string contenuto = std::to_string(stato.st_mode) + ":" + std::to_string(stato.st_mtim.tv_nsec);
            if (voce->is_regular_file()) {
                std::ifstream file(voce->path());
                std::stringstream testo;
                testo << file.rdbuf();
                contenuto += ":" + testo.str();
            }
            voci[voce->path().string()] = contenuto;
        }
        return voci;
    }

private:
    fs::path FRadice;
    fs::path FConfigurazione;
};

// One row of the Stati table: what the database and the settings folder hold, how the program is
// started, and what is expected. The table fills it by position, so a field added or moved here
// shifts the values there.
struct TStato {
    const char *nome;
    std::vector<TRiga> righe;
    // The desk's settings, before each run.
    std::function<void(const TScrivania &)> prepara;
    // The parameter text, when not the test server's for user 12.
    std::function<std::string()> parametri;
    // No backend knows the session: no desktop name, no display.
    bool senzaDesktop = false;
    // What both must say: the exit code, and whether the desktop is written.
    int codice;
    // For --sync this is judged by comparing two snapshots; for --check, which writes nothing, by
    // the sentence it prints.
    bool scritto;
};

// A desktop whose colour differs from the stored 00A0FF, so that an assignment is due whenever the
// switch is on and the stored text can be read.
void Gnome(const TScrivania &scrivania)
{
    scrivania.ScriviKeyfile("[org/gnome/desktop/background]\nprimary-color='#102030'\n");
}

const TRiga ColoreAzzurro{1, Colore, "00A0FF", 12};
const TRiga Acceso{2, Switch, "1", 12};

// Only ColourDiffers expects a write. Having nothing to do counts as success, so a switch that is
// off, a missing or unreadable colour and an unknown session expect 0; settings or a database that
// cannot be used expect 1. Parameter texts are functions, so that ServerFirebird() is asked when a
// test runs and not during static initialisation.
const std::vector<TStato> Stati = {
    {"ColourDiffers", {ColoreAzzurro, Acceso}, Gnome, {}, false, 0, true},
    {"ColourTheSame",
     {ColoreAzzurro, Acceso},
     // The colour shows: no picture over it (Debian's default draws one).
     [](const TScrivania &s) {
         s.ScriviKeyfile("[org/gnome/desktop/background]\nprimary-color='#00a0ff'\npicture-options='none'\n");
     },
     {}, false, 0, false},
    {"SwitchOff", {ColoreAzzurro, {2, Switch, "0", 12}}, Gnome, {}, false, 0, false},
    {"NoColourStored", {Acceso}, Gnome, {}, false, 0, false},
    {"TextTooShort", {{1, Colore, "FFF", 12}, Acceso}, Gnome, {}, false, 0, false},
    {"TextNotHex", {{1, Colore, "zzzzzz", 12}, Acceso}, Gnome, {}, false, 0, false},
    {"KeyfileIsAFolder",
     {ColoreAzzurro, Acceso},
     [](const TScrivania &s) {
         fs::create_directory(s.Keyfile());
         // Handed to the desk's user like a real keyfile, so that the failure comes from its being
         // a folder and not from its owner.
         TScrivania::Assegna(s.Keyfile());
     },
     {}, false, 1, false},
    {"KeyfileUnreadable",
     {ColoreAzzurro, Acceso},
     [](const TScrivania &s) {
         Gnome(s);
         // No rights even for the owner. Root would read the file all the same, which is one
         // reason Esegui gives up root for the program.
         fs::permissions(s.Keyfile(), fs::perms::none);
     },
     {}, false, 1, false},
    {"KeyfileInvalid", {ColoreAzzurro, Acceso}, [](const TScrivania &s) { s.ScriviKeyfile("[senza fine\n=\n"); },
     {}, false, 1, false},
    {"SettingsFolderNotWritable",
     {ColoreAzzurro, Acceso},
     [](const TScrivania &s) {
         Gnome(s);
         // The folder can still be listed and entered and the keyfile read; what is refused is
         // creating or replacing a file in it. The destructor undoes this.
         fs::permissions(s.Cartella(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                             | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     {}, false, 1, false},
    {"ServerDown", {ColoreAzzurro, Acceso}, Gnome,
     [] {
         const TServerFirebird &server = ServerFirebird();
         // A port on 127.0.0.1 where nothing listens.
         return "Codice_utente 12 DBServer 127.0.0.1/1 DBalias " + server.alias + " DBuser " + server.utente
             + " DBpassword " + server.password + " dbtimeout 2";
     },
     false, 1, false},
    {"WrongPassword", {ColoreAzzurro, Acceso}, Gnome,
     [] { return ServerFirebird().Parametri("12", ServerFirebird().utente, "sbagliata"); }, false, 1, false},
    {"NoBackendKnowsTheSession", {ColoreAzzurro, Acceso}, Gnome, {}, true, 0, false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TStato.
// It makes a failure show the state's name instead of the object's bytes.
void PrintTo(const TStato &stato, std::ostream *uscita)
{
    *uscita << stato.nome;
}

struct TRisultato {
    // The program's exit code, or -1 when it ended abnormally and -2 when it did not start.
    // Neither can pass for the 0 or 1 a state expects.
    int codice;
    std::string uscita;
    std::string errori;
};

// Runs the program once in the given mode, with an environment that ties it to this desk's folder,
// and waits for its end. If it does not start, errori carries the reason.
TRisultato Esegui(const TStato &stato, const TScrivania &scrivania, const char *modo)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Both the settings folder and the home point into the desk's folder, so the settings of
    // whoever runs the tests are neither read nor changed.
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(scrivania.Configurazione().string()));
    ambiente.insert(QStringLiteral("HOME"), QString::fromStdString(scrivania.Configurazione().string()));
    // Makes GSettings use the keyfile under XDG_CONFIG_HOME, the place that ScriviKeyfile prepares
    // and Istantanea watches.
    ambiente.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(TAmbienteDesktop::NessunBus()));
    // The Firebird client can take a password from this variable; an inherited one must not make
    // up for the one in the parameters.
    ambiente.remove(QStringLiteral("ISC_PASSWORD"));
    if (stato.senzaDesktop) {
        ambiente.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        ambiente.remove(QStringLiteral("DISPLAY"));
    } else {
        ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    }
    QStringList argomenti = {QString::fromStdString(PercorsoServizio("velaturo")),
                             QString::fromStdString(stato.parametri ? stato.parametri() : ServerFirebird().Parametri("12")),
                             QString::fromLatin1(modo)};
    QString programma = argomenti.takeFirst();
    // Prepending builds the line backwards: the result is setpriv --reuid=65534 --regid=65534
    // --clear-groups velaturo, then the parameter text and the mode. Only the child gives up root,
    // so the test can still change owners and clean up. The numbers must match Nessuno.
    if (ComeRoot()) {
        argomenti.prepend(programma);
        argomenti.prepend(QStringLiteral("--clear-groups"));
        argomenti.prepend(QStringLiteral("--regid=65534"));
        argomenti.prepend(QStringLiteral("--reuid=65534"));
        programma = QStringLiteral("setpriv");
    }
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    if (!processo.waitForStarted(-1))
        return {-2, "", "velaturo " + std::string(modo) + " did not start: " + processo.errorString().toStdString()};
    processo.waitForFinished(-1); // bounded by the test's own timeout
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardOutput().toStdString(), processo.readAllStandardError().toStdString()};
}

class AccordoTest : public testing::TestWithParam<TStato>
{
protected:
    // Run before each of the two modes, so both start from the same state. The folder is new each
    // time but the table is shared, hence the emptying first.
    void Prepara(const TScrivania &scrivania)
    {
        tabella.Svuota();
        for (const TRiga &riga : GetParam().righe)
            tabella.Inserisci(riga);
        GetParam().prepara(scrivania);
    }

    TTabellaTest tabella;
};

TEST_P(AccordoTest, CheckAndSyncAgreeOnTheExitCodeAndOnWritingTheDesktop)
{
    const TStato &stato = GetParam();
    // As root the first access only tells whether the program is there and executable; the second
    // question is put as nobody, who may be stopped by a folder on the way. A missing program is
    // not skipped: it goes on and fails with -2.
    if (ComeRoot() && access(PercorsoServizio("velaturo").c_str(), X_OK) == 0
        && std::system(("setpriv --reuid=65534 --regid=65534 --clear-groups test -x '"
                        + PercorsoServizio("velaturo") + "'").c_str())
            != 0)
        GTEST_SKIP() << "the build folder cannot be reached by the user nobody";

    const TScrivania perVerifica;
    Prepara(perVerifica);
    const auto prima = perVerifica.Istantanea();
    const auto righe = tabella.Righe();
    const TRisultato verifica = Esegui(stato, perVerifica, "--check");
    EXPECT_EQ(perVerifica.Istantanea(), prima) << "the check wrote the desktop's settings";
    EXPECT_EQ(tabella.Righe(), righe) << "the check wrote TABX";
    // Must match the wording --check prints when an assignment is due. If that sentence changes,
    // change it here too, or ColourDiffers fails.
    const bool assegnerebbe = verifica.uscita.find("--sync adesso: assegnerebbe") != std::string::npos;

    // A second desk, so that --sync cannot find anything the first run left behind.
    const TScrivania perSincronia;
    Prepara(perSincronia);
    const auto primaSincronia = perSincronia.Istantanea();
    const TRisultato sincronia = Esegui(stato, perSincronia, "--sync");
    const bool scritto = perSincronia.Istantanea() != primaSincronia;

    const std::string racconto = "--check said:\n" + verifica.uscita + verifica.errori + "--sync said:\n"
        + sincronia.errori;
    // The first two compare the modes with each other, the last two with the table. Both pairs are
    // needed: two runs that fail in the same way would agree and still be wrong.
    EXPECT_EQ(verifica.codice, sincronia.codice) << racconto;
    EXPECT_EQ(assegnerebbe, scritto) << racconto;
    EXPECT_EQ(sincronia.codice, stato.codice) << racconto;
    EXPECT_EQ(scritto, stato.scritto) << racconto;
}

// The state's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stati, AccordoTest, testing::ValuesIn(Stati),
                         [](const testing::TestParamInfo<TStato> &info) { return std::string(info.param.nome); });

} // namespace
