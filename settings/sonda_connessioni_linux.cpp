/*
 * Lists /proc/self/fd once and sets the keepalive options on the TCP sockets found there. A socket
 * opened later is not touched, so the call belongs after the connections are open.
 */
#include "settings/sonda_connessioni.h"

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

constexpr int Sonde = 6;

bool SocketTcp(int descrittore)
{
    int tipo = 0;
    socklen_t lunghezza = sizeof tipo;
    if (getsockopt(descrittore, SOL_SOCKET, SO_TYPE, &tipo, &lunghezza) != 0 || tipo != SOCK_STREAM)
        return false;
    sockaddr_storage indirizzo{};
    lunghezza = sizeof indirizzo;
    // A stream socket may also be a Unix one, which takes no TCP options, so the address family
    // decides.
    return getsockname(descrittore, reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza) == 0
        && (indirizzo.ss_family == AF_INET || indirizzo.ss_family == AF_INET6);
}

} // namespace

void SondaConnessioniTcp(std::chrono::seconds silenzio)
{
    DIR *cartella = opendir("/proc/self/fd");
    if (cartella == nullptr)
        return;
    const int propria = dirfd(cartella);
    const int inattivo = static_cast<int>(silenzio.count());
    // With a silence of 600 seconds the probes go out every 100, so a dead peer is given up after
    // 600 + 6 * 100 = 1200. Below 6 seconds the division gives 0, which the system refuses as an
    // interval, hence 1.
    const int intervallo = inattivo / Sonde > 0 ? inattivo / Sonde : 1;
    const int attiva = 1;
    while (const dirent *voce = readdir(cartella)) {
        char *fine = nullptr;
        const long letto = std::strtol(voce->d_name, &fine, 10);
        const int descrittore = static_cast<int>(letto);
        struct stat stato {};
        if (fine == voce->d_name || *fine != '\0' || descrittore == propria || fstat(descrittore, &stato) != 0
            || !S_ISSOCK(stato.st_mode) || !SocketTcp(descrittore))
            continue;
        setsockopt(descrittore, SOL_SOCKET, SO_KEEPALIVE, &attiva, sizeof attiva);
        setsockopt(descrittore, IPPROTO_TCP, TCP_KEEPIDLE, &inattivo, sizeof inattivo);
        setsockopt(descrittore, IPPROTO_TCP, TCP_KEEPINTVL, &intervallo, sizeof intervallo);
        setsockopt(descrittore, IPPROTO_TCP, TCP_KEEPCNT, &Sonde, sizeof Sonde);
    }
    closedir(cartella);
}
