/*
 * Freezes, kills and restarts the services under test by signalling the process ids found in their
 * pid files. UccidiServerFirebird returns once the process has ended, so RiavviaServerFirebird can
 * follow it directly.
 */
#include "tests/support/guasti.h"

#include "tests/support/ambiente.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

pid_t LeggiPid(const std::string &file)
{
    std::ifstream testo(PercorsoServizio(file));
    pid_t pid = 0;
    // Zero and negative numbers are refused because kill would take them as process groups.
    if (!(testo >> pid) || pid <= 0)
        throw std::runtime_error("no process id in " + file);
    return pid;
}

// Gone, or a zombie that nobody has reaped yet.
bool Finito(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string testo;
    if (!std::getline(stat, testo))
        return true;
    // The command name may hold spaces and parentheses, so the state is looked for after the last
    // ") ": in "12 (a) b) Z 1" it is Z.
    const auto fine = testo.rfind(") ");
    return fine != std::string::npos && testo.compare(fine + 2, 1, "Z") == 0;
}

} // namespace

TProcessoFermo::TProcessoFermo(pid_t pid) : FPid(pid)
{
    if (kill(FPid, SIGSTOP) != 0)
        throw std::runtime_error("cannot stop process " + std::to_string(FPid));
}

TProcessoFermo::~TProcessoFermo()
{
    kill(FPid, SIGCONT);
}

pid_t PidServerFirebird()
{
    return LeggiPid("firebird/firebird.pid");
}

pid_t PidServerX()
{
    return LeggiPid("xvfb/xvfb.pid");
}

void UccidiServerFirebird()
{
    const pid_t pid = PidServerFirebird();
    kill(pid, SIGKILL);
    // Bounded by the test's own timeout.
    while (!Finito(pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void RiavviaServerFirebird()
{
    const std::string &server = ServerFirebird().server;
    const std::string porta = server.substr(server.rfind('/') + 1);
    const std::string comando = std::string("'" VELATURO_SOURCE_DIR "/scripts/firebird-server' start '")
        + PercorsoServizio("firebird") + "' " + porta + " >/dev/null";
    if (std::system(comando.c_str()) != 0)
        throw std::runtime_error("the Firebird server did not start again: " + comando);
}
