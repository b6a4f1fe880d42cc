#include "parameters/parametri.h"
#include "parameters/processo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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
    auto esito = std::async(std::launch::async, [&] {
        try {
            return lettura();
        } catch (const std::runtime_error &errore) {
            return std::string(errore.what());
        }
    });
    if (esito.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return esito.get();
    const int scrittore = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (scrittore >= 0)
        ::close(scrittore);
    esito.wait();
    return "(blocked on the FIFO)";
}

// Sets an environment variable until destroyed.
class TVariabile
{
public:
    TVariabile(const char *nome, const char *valore) : FNome(nome)
    {
        if (const char *prima = std::getenv(nome))
            FPrima = prima;
        ::setenv(nome, valore, 1);
    }
    ~TVariabile()
    {
        if (FPrima)
            ::setenv(FNome, FPrima->c_str(), 1);
        else
            ::unsetenv(FNome);
    }
    TVariabile(const TVariabile &) = delete;
    TVariabile &operator=(const TVariabile &) = delete;

private:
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
    const Caso casi[] = {{fifo, "una FIFO"}, {cartella, "una cartella"}, {"/dev/zero", "un dispositivo"}};
    for (const Caso &caso : casi) {
        EXPECT_EQ(EsitoSenzaBlocchi([&] { return LeggiFilePassword(caso.file); }, fifo),
                  "Il file della password " + caso.file.string() + " non è un file regolare (è " + caso.tipo + ")");
    }
}

TEST_F(FileSpecialiTest, ParameterAndUserCodeFilesThatAreNotRegularFilesAreRefusedAtOnce)
{
    EXPECT_EQ(EsitoSenzaBlocchi([&] { return LeggiFileParametri({fifo}).value_or("(none)"); }, fifo),
              "Il file dei parametri " + fifo.string() + " non è un file regolare (è una FIFO)");
    EXPECT_EQ(EsitoSenzaBlocchi(
                  [&] {
                      return std::to_string(
                          CodiceDalFileUtenti(fifo, [] { return std::optional<std::string>("mario"); }).value());
                  },
                  fifo),
              "Il file dei codici utente " + fifo.string() + " non è un file regolare (è una FIFO)");
}

TEST(LoginDelProcessoTest, IsTheEffectiveUsersNameNotTheEnvironments)
{
    const passwd *voce = ::getpwuid(::geteuid());
    ASSERT_NE(voce, nullptr);
    std::optional<std::string> login;
    {
        const TVariabile user("USER", "intruso");
        const TVariabile logname("LOGNAME", "intruso");
        login = LoginDelProcesso();
    }
    EXPECT_EQ(login, std::string(voce->pw_name));
}
