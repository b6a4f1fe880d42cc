/*
 * Runs velaturo as a child process and checks that what it leaves in the system log matches what
 * it writes on standard error. The fixture binds the log socket and puts the table and keyfile in
 * a known state before a run. Esegui then waits for the child, Voci drains the datagrams the
 * socket has queued, and Analizza splits an entry into its fields. A failed sync must leave one
 * error entry without passwords, a user with no colour one warning, and a successful sync or a
 * check nothing.
 */
#include "tests/support/ambiente.h"
#include "tests/support/tabella.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

// The system's log as a desk's syslog(3) reaches it: a datagram socket
// bound at /dev/log. Run in a private mount namespace with a /dev of its own
// (tests/spazio_privato.sh), so that the socket is this test's alone.
namespace {

const char *const PercorsoLog = "/dev/log";

class TLogDiSistema
{
public:
    TLogDiSistema()
    {
        // bind fails if the path already exists, so a socket file left by an earlier run has to go
        // first.
        unlink(PercorsoLog);
        // Close-on-exec keeps the velaturo child from inheriting the receiving end.
        FSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        std::snprintf(indirizzo.sun_path, sizeof indirizzo.sun_path, "%s", PercorsoLog);
        // A constructor cannot hold a fatal gtest assertion, so the outcome is kept here and SetUp
        // asserts it.
        Pronto = FSocket >= 0 && bind(FSocket, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) == 0;
    }
    ~TLogDiSistema()
    {
        if (FSocket >= 0)
            close(FSocket);
        // Closing a Unix socket does not remove its name from the file system.
        unlink(PercorsoLog);
    }
    // A copy would close the same descriptor a second time.
    TLogDiSistema(const TLogDiSistema &) = delete;
    TLogDiSistema &operator=(const TLogDiSistema &) = delete;

    // The entries that have arrived by now, waiting at most that long for
    // the first.
    std::vector<std::string> Voci(int attesaMs)
    {
        std::vector<std::string> voci;
        pollfd attesa{FSocket, POLLIN, 0};
        // Only the first poll waits. Once an entry is in, the timeout is 0, so the loop ends as
        // soon as the queue is empty and does not wait for later entries.
        while (poll(&attesa, 1, voci.empty() ? attesaMs : 0) == 1) {
            char buffer[8192];
            // One recv takes one datagram, hence one entry; anything beyond 8192 bytes of it would
            // be cut off.
            const ssize_t letti = recv(FSocket, buffer, sizeof buffer, 0);
            if (letti <= 0)
                break;
            voci.emplace_back(buffer, static_cast<std::size_t>(letti));
        }
        return voci;
    }

    bool Pronto = false;

private:
    int FSocket = -1;
};

struct TEsito {
    int codice;
    std::string errori;
    std::string uscita;
};

TEsito Esegui(const QStringList &argomenti)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The child gets no X display from the environment; these tests look at the keyfile instead.
    ambiente.remove(QStringLiteral("DISPLAY"));
    processo.setProcessEnvironment(ambiente);
    processo.start(QString::fromStdString(PercorsoServizio("velaturo")), argomenti);
    // Entries the child sent are already queued on the socket when this returns after its end, so
    // callers need not wait for stragglers.
    processo.waitForFinished(60000);
    // A crash becomes -1, which differs from both codes the tests expect, 0 and 1.
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardError().toStdString(), processo.readAllStandardOutput().toStdString()};
}

// An entry as glibc's syslog sends it: "<PRI>Mmm dd hh:mm:ss TAG[PID]: TEXT".
struct TVoce {
    // Stays -1 when the entry has not the expected form; no real priority is negative.
    int priorita = -1;
    std::string identificativo;
    std::string testo;
};

// "<11>Mar  3 10:00:00 velaturo[42]: Errore" gives 11, "velaturo" and "Errore". The text runs from
// the first "]: " to the end, line breaks included.
TVoce Analizza(const std::string &voce)
{
    TVoce analizzata;
    const std::size_t chiusa = voce.find('>');
    const std::size_t pid = voce.find('[');
    const std::size_t testo = voce.find("]: ");
    if (voce.empty() || voce[0] != '<' || chiusa == std::string::npos || pid == std::string::npos
        || testo == std::string::npos)
        return analizzata;
    analizzata.priorita = std::stoi(voce.substr(1, chiusa - 1));
    // Searches backwards from the bracket for the space that ends the time. With no space, npos +
    // 1 wraps to 0 and the name starts at the beginning.
    const std::size_t inizioNome = voce.rfind(' ', pid) + 1;
    analizzata.identificativo = voce.substr(inizioNome, pid - inizioNome);
    analizzata.testo = voce.substr(testo + 3);
    return analizzata;
}

// A priority is the facility times 8 plus the severity: user is facility 1, so an error is 8 + 3 =
// 11 and a warning 12.
constexpr int UtenteErrore = 8 + 3;   // LOG_USER | LOG_ERR
constexpr int UtenteAvviso = 8 + 4;   // LOG_USER | LOG_WARNING

// Drops one final line break only, so that a message of several lines still has to match the entry
// in full.
std::string SenzaUltimoACapo(std::string testo)
{
    if (testo.ends_with('\n'))
        testo.pop_back();
    return testo;
}

class RegistroDiSistemaTest : public testing::Test
{
protected:
    // The one entry the run left, at this priority, under the program's
    // identifier, with the text the run wrote on standard error.
    std::string UnicaVoce(const TEsito &esito, int priorita)
    {
        const std::vector<std::string> voci = log.Voci(10000);
        EXPECT_EQ(voci.size(), 1u) << esito.errori;
        // The empty string tells the caller there was no single entry, and keeps voci[0] from
        // being read on an empty vector.
        if (voci.size() != 1)
            return {};
        const TVoce voce = Analizza(voci[0]);
        EXPECT_EQ(voce.priorita, priorita) << voci[0];
        EXPECT_EQ(voce.identificativo, "velaturo") << voci[0];
        EXPECT_EQ(voce.testo, SenzaUltimoACapo(esito.errori));
        // The raw entry, header included, so that callers can search all of it for a password.
        return voci[0];
    }

    void SetUp() override
    {
        ASSERT_TRUE(log.Pronto) << "cannot bind " << PercorsoLog << ": run under tests/spazio_privato.sh";
        tabella.Svuota();
        ScriviKeyfile("#102030");
    }

    TLogDiSistema log;
    TTabellaTest tabella;
};

} // namespace

// The builder is a plain function pointer, so the lambdas in the table must capture nothing.
struct CasoFallimento {
    const char *nome;
    // The parameter text, given the test server and a port where nothing listens.
    std::string (*parametri)(const TServerFirebird &, const std::string &chiusa);
};

class FallimentiNelRegistroTest : public RegistroDiSistemaTest,
                                  public testing::WithParamInterface<CasoFallimento>
{
};

TEST_P(FallimentiNelRegistroTest, OneEntryPerFailureWithTheTextOfStandardErrorAndNoPassword)
{
    const TServerFirebird &server = ServerFirebird();
    // Listening lets the system pick a free port; closing it again leaves a number on which a
    // connection is refused.
    QTcpServer porta;
    ASSERT_TRUE(porta.listen(QHostAddress::LocalHost));
    const std::string chiusa = "127.0.0.1/" + std::to_string(porta.serverPort());
    porta.close();

    const std::string parametri = GetParam().parametri(server, chiusa);
    const TEsito esito = Esegui({QString::fromStdString(parametri), QStringLiteral("--sync")});
    EXPECT_EQ(esito.codice, 1) << esito.errori;
    const std::string voce = UnicaVoce(esito, UtenteErrore);
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(Analizza(voce).testo.rfind("Impossibile inizializzare Velaturo:\n", 0), 0u) << voce;
    EXPECT_EQ(voce.find("Sbagliata-27"), std::string::npos) << voce;
    EXPECT_EQ(voce.find(server.password), std::string::npos) << voce;
    // A failed sync must leave the colour that SetUp wrote.
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
}

INSTANTIATE_TEST_SUITE_P(
    Casi, FallimentiNelRegistroTest,
    testing::Values(
        CasoFallimento{"ServerDown",
                       [](const TServerFirebird &server, const std::string &chiusa) {
                           return "Codice_utente 12 DBServer " + chiusa + " DBalias " + server.alias + " DBuser "
                               + server.utente + " DBpassword " + server.password;
                       }},
        CasoFallimento{"WrongPassword",
                       [](const TServerFirebird &server, const std::string &) {
                           return server.Parametri("12", server.utente, "Sbagliata-27");
                       }},
        CasoFallimento{"MissingParameter",
                       [](const TServerFirebird &server, const std::string &) {
                           return "Codice_utente 12 DBServer " + server.server + " DBpassword " + server.password;
                       }}),
    [](const testing::TestParamInfo<CasoFallimento> &caso) { return std::string(caso.param.nome); });

TEST_F(RegistroDiSistemaTest, AUserWithNoColourIsOneWarningWithTheTextOfStandardError)
{
    // SetUp emptied the table, so user 12 has no colour row; that is a warning and not a failure,
    // hence exit code 0.
    const TEsito esito = Esegui({QString::fromStdString(ServerFirebird().Parametri("12")), QStringLiteral("--sync")});
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_NE(UnicaVoce(esito, UtenteAvviso), "");
}

TEST_F(RegistroDiSistemaTest, ASuccessfulSyncAndTheCheckLeaveNoEntry)
{
    tabella.Inserisci({1, "ColoreFondoCorvida", "00A0FF", 12});
    tabella.Inserisci({2, "ColoreFondoAssegnaAutomaticamenteFondoCorvida", "1", 12});
    const std::string parametri = ServerFirebird().Parametri("12");
    const TServerFirebird &server = ServerFirebird();
    for (const QStringList &argomenti :
         {QStringList{QString::fromStdString(parametri), QStringLiteral("--sync")},
          // A check that finds a failure says it on its own output only.
          QStringList{QString::fromStdString(server.Parametri("12", server.utente, "Sbagliata-27")),
                      QStringLiteral("--check")}}) {
        const TEsito esito = Esegui(argomenti);
        // No wait is needed, since the child has ended. Reading inside the loop ties an unexpected
        // entry to the run that left it.
        EXPECT_EQ(log.Voci(0), std::vector<std::string>{}) << argomenti.back().toStdString() << esito.errori;
    }
    // Shows that the sync really assigned the colour, so the empty log does not come from a run
    // that did nothing.
    EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
}
