/*
 * Checks which parameter, password and user-code files are accepted on Linux, and what reading
 * leaves behind in the process. One fixture makes a folder with a FIFO, to show that special files
 * are refused without blocking; a parameterised one writes a file with a given mode and owner and
 * compares the outcome as text. Both put the process id in the folder's name and remove the folder
 * afterwards. Other tests compare the login with the system's user database and look at the
 * dumpable flag in a forked child.
 */
#include "parameters/parametri.h"
#include "parameters/processo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// What reading gives: the text read, or the failure's message. A read that
// blocks is let go after a while (a writer opens the FIFO) and reported as
// such, so a fault shows as a failed test rather than a hung one.
std::string EsitoSenzaBlocchi(const std::function<std::string()> &lettura, const std::filesystem::path &fifo)
{
    // The read runs on its own thread so that this one can stop waiting for it. Capturing by
    // reference is sound because no path returns before that thread has finished. Other exception
    // types are stored and thrown again by get().
    auto esito = std::async(std::launch::async, [&] {
        try {
            return lettura();
        } catch (const std::runtime_error &errore) {
            return std::string(errore.what());
        }
    });
    if (esito.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return esito.get();
    // Opening the write end releases a reader blocked in open, and closing it gives that reader
    // end of file. O_NONBLOCK makes the open fail when no reader is there, instead of blocking
    // this thread too.
    const int scrittore = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (scrittore >= 0)
        ::close(scrittore);
    // Whatever the released read returns is ignored: having needed the release is already the
    // failure to report.
    esito.wait();
    return "(blocked on the FIFO)";
}

// Sets an environment variable until destroyed.
class TVariabile
{
public:
    TVariabile(const char *nome, const char *valore) : FNome(nome)
    {
        // The old value is copied into a string, because setenv may invalidate the pointer that
        // getenv returned.
        if (const char *prima = std::getenv(nome))
            FPrima = prima;
        ::setenv(nome, valore, 1);
    }
    ~TVariabile()
    {
        // A variable that did not exist is removed and not set to empty text, since programs can
        // tell the two apart.
        if (FPrima)
            ::setenv(FNome, FPrima->c_str(), 1);
        else
            ::unsetenv(FNome);
    }
    // A copy would restore the variable a second time, perhaps after someone else had changed it.
    TVariabile(const TVariabile &) = delete;
    TVariabile &operator=(const TVariabile &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed by
    // the tests do.
    const char *FNome;
    std::optional<std::string> FPrima;
};

class FileSpecialiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        cartella = std::filesystem::temp_directory_path()
            / ("velaturo-speciali-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left; mkfifo would fail
        // on an existing path.
        std::filesystem::remove_all(cartella);
        std::filesystem::create_directories(cartella);
        fifo = cartella / "fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
    void TearDown() override { std::filesystem::remove_all(cartella); }

    std::filesystem::path cartella;
    std::filesystem::path fifo;
};

} // namespace

TEST_F(FileSpecialiTest, APasswordFileThatIsNotARegularFileIsRefusedAtOnce)
{
    struct Caso {
        std::filesystem::path file;
        std::string tipo;
    };
    // Each kind would do harm if it were simply opened and read: a FIFO without a writer blocks, a
    // folder has no text, and /dev/zero never ends.
    const Caso casi[] = {{fifo, "una FIFO"}, {cartella, "una cartella"}, {"/dev/zero", "un dispositivo"}};
    for (const Caso &caso : casi) {
        EXPECT_EQ(EsitoSenzaBlocchi([&] { return LeggiFilePassword(caso.file); }, fifo),
                  "Il file della password " + caso.file.string() + " non è un file regolare (è " + caso.tipo + ")");
    }
}

TEST_F(FileSpecialiTest, ParameterAndUserCodeFilesThatAreNotRegularFilesAreRefusedAtOnce)
{
    // If the file were not refused, the result would be "(read)" or "(none)", neither of which can
    // equal the expected message.
    EXPECT_EQ(EsitoSenzaBlocchi([&] { return std::string(LeggiFileParametri({fifo}) ? "(read)" : "(none)"); }, fifo),
              "Il file dei parametri " + fifo.string() + " non è un file regolare (è una FIFO)");
    EXPECT_EQ(EsitoSenzaBlocchi(
                  [&] {
                      // The lambda stands in for the process's login, so the outcome does not
                      // depend on who runs the test. The refusal must come before any code is
                      // looked up.
                      return std::to_string(
                          CodiceDalFileUtenti(fifo, [] { return std::optional<std::string>("mario"); })->Codice);
                  },
                  fifo),
              "Il file dei codici utente " + fifo.string() + " non è un file regolare (è una FIFO)");
}

TEST_F(FileSpecialiTest, ThePasswordFromAFileSaysWhichFile)
{
    const auto password = cartella / "password";
    // The temporary stream is closed at the end of the statement, so the text is on file before it
    // is read.
    std::ofstream(password) << "segreta\n";
    // Set explicitly, because the mode of a new file depends on the umask and could leave the
    // password readable by others.
    ASSERT_EQ(::chmod(password.c_str(), 0600), 0);
    const TParametri parametri = AnalizzaParametri(
        "Codice_utente 4 DBServer s DBalias a DBuser u DBpasswordfile " + password.string(), TFontiParametri{});
    ASSERT_NE(parametri.Origine("dbpassword"), nullptr);
    // The command line gives the path and the file gives the password, so the two parameters have
    // different origins: the password reports the file's path, while dbpasswordfile reports the
    // command line.
    EXPECT_EQ(parametri.Origine("dbpassword")->Fonte, TOrigine::TFonte::FilePassword);
    EXPECT_EQ(parametri.Origine("dbpassword")->Descrizione(), password.string());
    EXPECT_EQ(parametri.Origine("dbpasswordfile")->Descrizione(), "riga di comando");
}

TEST(LoginDelProcessoTest, IsTheEffectiveUsersNameNotTheEnvironments)
{
    const passwd *voce = ::getpwuid(::geteuid());
    ASSERT_NE(voce, nullptr);
    // Declared outside the block so that USER and LOGNAME are restored before the comparison. An
    // empty optional differs from every string, so a login that was not found fails the test as
    // well.
    std::optional<std::string> login;
    {
        const TVariabile user("USER", "intruso");
        const TVariabile logname("LOGNAME", "intruso");
        login = LoginDelProcesso();
    }
    EXPECT_EQ(login, std::string(voce->pw_name));
}

namespace {

enum class TTipoFile { Parametri, Utenti };

// One file to create and the outcome expected for it. An empty owner or group leaves that of the
// user running the test.
struct CasoDiritti {
    std::string descrizione;
    TTipoFile tipo;
    std::string contenuto;
    mode_t modo;
    std::optional<uid_t> proprietario; // another owner: only root can set it
    std::optional<gid_t> gruppo;
    std::string esito; // "read", or the failure after "FILE"
};

// GoogleTest finds this function by the argument's type and prints the description in place of the
// structure's bytes.
void PrintTo(const CasoDiritti &caso, std::ostream *os)
{
    *os << caso.descrizione;
}

class DirittiTest : public testing::TestWithParam<CasoDiritti>
{
protected:
    void SetUp() override
    {
        cartella = std::filesystem::temp_directory_path() / ("velaturo-diritti-" + std::to_string(::getpid()));
        std::filesystem::remove_all(cartella);
        std::filesystem::create_directories(cartella);
    }
    void TearDown() override { std::filesystem::remove_all(cartella); }

    std::filesystem::path cartella;
};

// A group that is nobody's private group, for a file its members may write.
gid_t GruppoCondiviso()
{
    // Where the system has no group of this name, the number 100 is used in its place.
    const group *gruppo = ::getgrnam("users");
    return gruppo ? gruppo->gr_gid : 100;
}

} // namespace

// Only the owner, root or the user running the program, may write the files
// that give the parameters and the user codes; a file that holds the
// password is readable only by its owner.
TEST_P(DirittiTest, FilesOthersMayChangeOrReadThePasswordOfAreRefused)
{
    const CasoDiritti &caso = GetParam();
    // Without root, chown to another owner would fail, so these cases are reported as skipped.
    // Those that only set a mode still run.
    if ((caso.proprietario || caso.gruppo) && ::geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to another user or group";
    const auto file = cartella / "file";
    std::ofstream(file, std::ios::binary) << caso.contenuto;
    // chmod is not subject to the umask, so the file gets exactly the mode of the case.
    ASSERT_EQ(::chmod(file.c_str(), caso.modo), 0);
    if (caso.proprietario || caso.gruppo) {
        // To chown, -1 means leave unchanged, so a case that gives only a group keeps its owner
        // and the reverse.
        ASSERT_EQ(::chown(file.c_str(), caso.proprietario.value_or(static_cast<uid_t>(-1)),
                          caso.gruppo.value_or(static_cast<gid_t>(-1))),
                  0);
    }
    std::string esito;
    try {
        if (caso.tipo == TTipoFile::Parametri)
            esito = LeggiFileParametri({{file, true}}) ? "read" : "(no text)";
        else
            esito = CodiceDalFileUtenti(file, [] { return std::optional<std::string>("mrossi"); }) ? "read" : "(none)";
    } catch (const std::runtime_error &errore) {
        esito = errore.what();
    }
    // The path contains the process id, so it is replaced to allow fixed expected texts. The loop
    // is needed because a message can name the file twice, once in the sentence and once in the
    // suggested command.
    for (auto pos = esito.find(file.string()); pos != std::string::npos; pos = esito.find(file.string()))
        esito.replace(pos, file.string().size(), "FILE");
    EXPECT_EQ(esito, caso.esito);
}

// The cases are close pairs that isolate one rule. Mode 0644 is accepted and 0666 refused for the
// same text; a DBpassword with a value is refused at 0644 and 0640 but read at 0600; DBpassword
// without a value is read even at 0644. The line in the message follows the text: 2 after a
// DBServer line, 1 when it comes first. User 65534 is the "nobody" that the messages name.
INSTANTIATE_TEST_SUITE_P(
    Modes, DirittiTest,
    testing::Values(
        CasoDiritti{"site_file_644", TTipoFile::Parametri, "DBServer s\n", 0644, {}, {}, "read"},
        CasoDiritti{"site_file_666", TTipoFile::Parametri, "DBServer s\n", 0666, {}, {},
                    "Il file dei parametri FILE è scrivibile da tutti gli utenti: lo renda scrivibile solo dal "
                    "proprietario (chmod go-w FILE)"},
        CasoDiritti{"group_writable_shared_group", TTipoFile::Parametri, "DBServer s\n", 0664, {}, GruppoCondiviso(),
                    "Il file dei parametri FILE è scrivibile dal gruppo users: lo renda scrivibile solo dal "
                    "proprietario (chmod go-w FILE)"},
        CasoDiritti{"owned_by_a_user", TTipoFile::Parametri, "DBServer s\n", 0644, 65534, {},
                    "Il file dei parametri FILE appartiene all'utente nobody, che può cambiarlo per altri utenti: "
                    "lo renda di root (chown root FILE)"},
        CasoDiritti{"password_in_a_readable_file", TTipoFile::Parametri, "DBServer s\nDBpassword segreta\n", 0644,
                    {}, {},
                    "Il file dei parametri FILE contiene DBpassword (riga 2) ed è leggibile da altri utenti: lo "
                    "renda leggibile solo dal proprietario (chmod 600 FILE), o tolga DBpassword e usi "
                    "DBpasswordfile"},
        CasoDiritti{"password_in_a_group_readable_file", TTipoFile::Parametri, "DBpassword\tsegreta\n", 0640, {},
                    {},
                    "Il file dei parametri FILE contiene DBpassword (riga 1) ed è leggibile da altri utenti: lo "
                    "renda leggibile solo dal proprietario (chmod 600 FILE), o tolga DBpassword e usi "
                    "DBpasswordfile"},
        CasoDiritti{"password_in_an_owner_only_file", TTipoFile::Parametri, "DBpassword segreta\n", 0600, {}, {},
                    "read"},
        CasoDiritti{"password_removed_in_a_readable_file", TTipoFile::Parametri, "DBpassword\n", 0644, {}, {},
                    "read"},
        CasoDiritti{"user_map_644", TTipoFile::Utenti, "mrossi 7\n", 0644, {}, {}, "read"},
        CasoDiritti{"user_map_666", TTipoFile::Utenti, "mrossi 7\n", 0666, {}, {},
                    "Il file dei codici utente FILE è scrivibile da tutti gli utenti: lo renda scrivibile solo dal "
                    "proprietario (chmod go-w FILE)"},
        CasoDiritti{"user_map_owned_by_a_user", TTipoFile::Utenti, "mrossi 7\n", 0600, 65534, {},
                    "Il file dei codici utente FILE appartiene all'utente nobody, che può cambiarlo per altri "
                    "utenti: lo renda di root (chown root FILE)"}));

// Reading the parameters changes nothing in the process: the start-up is
// what makes it non-dumpable (entry/protezione_precoce_linux.cpp), so that a
// test or a tool that reads parameters keeps its core files. Tried in a
// child, with and without a password.
TEST(ProteggiProcessoTest, ReadingTheParametersLeavesTheProcessDumpable)
{
    for (const char *testo : {"Codice_utente 7 DBServer s DBalias a DBuser u",
                               "Codice_utente 7 DBServer s DBalias a DBuser u DBpassword\tsegreta"}) {
        // The dumpable flag belongs to the process, so a child is used: setting it there leaves
        // the test program's own flag alone.
        const pid_t figlio = ::fork();
        ASSERT_GE(figlio, 0);
        // The child first sets the flag to 1, so that the final value depends on the parsing
        // alone. It leaves through _exit with the flag as its status, which avoids running the
        // test program's own exit work twice.
        if (figlio == 0) {
            ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
            // A failed parse must not carry the child back into the test framework; what matters
            // is the flag afterwards, whether or not the parameters were accepted.
            try {
                AnalizzaParametri(testo, TFontiParametri{});
            } catch (...) {
            }
            ::_exit(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0));
        }
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        // The exit status means something only after a normal exit. A child killed by a signal is
        // caught here and not mistaken for a flag value.
        ASSERT_TRUE(WIFEXITED(stato));
        EXPECT_EQ(WEXITSTATUS(stato), 1) << testo;
    }
}
