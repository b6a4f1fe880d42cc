/*
 * Tells the sockets of one connection attempt from the others by listing /proc/self/fd twice: the
 * constructor keeps the inodes of the sockets already open, and Taglia shuts down those that are
 * not among them and whose peer has the server's port. So the object must be built before the
 * opening starts, or that opening's socket counts as an old one and is left alone.
 */
#include "settings/socket_apertura.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

constexpr int PortaPredefinita = 3050;

// Calls `visita` with each socket descriptor of the process and its inode.
void PerOgniSocket(const std::function<void(int, unsigned long long)> &visita)
{
    DIR *cartella = opendir("/proc/self/fd");
    if (cartella == nullptr)
        return;
    const int propria = dirfd(cartella);
    while (const dirent *voce = readdir(cartella)) {
        char *fine = nullptr;
        const long descrittore = std::strtol(voce->d_name, &fine, 10);
        struct stat stato {};
        // The entries "." and ".." fail the number test, and fstat fails on a descriptor that
        // another thread has closed since it was listed.
        if (fine == voce->d_name || *fine != '\0' || descrittore == propria
            || fstat(static_cast<int>(descrittore), &stato) != 0 || !S_ISSOCK(stato.st_mode))
            continue;
        visita(static_cast<int>(descrittore), stato.st_ino);
    }
    closedir(cartella);
}

int PortaServer(const std::string &server)
{
    // An IPv6 address in brackets is passed over before the '/' is sought: in "[::1]/3051" the ']'
    // is at 4, the '/' at 5 and the port is 3051.
    const size_t inizio = server.starts_with('[') ? server.find(']') : 0;
    const size_t barra = server.find('/', inizio == std::string::npos ? 0 : inizio);
    if (barra == std::string::npos)
        return PortaPredefinita;
    const std::string porta = server.substr(barra + 1);
    bool cifre = !porta.empty() && porta.size() <= 5;
    for (const char c : porta)
        cifre = cifre && std::isdigit(static_cast<unsigned char>(c));
    if (cifre)
        return std::atoi(porta.c_str());
    const servent *servizio = getservbyname(porta.c_str(), "tcp");
    return servizio != nullptr ? ntohs(static_cast<std::uint16_t>(servizio->s_port)) : -1;
}

// Gives -1 for a socket that is not a TCP stream or has no peer yet; that matches no port, as
// Taglia has already returned on a negative one.
int PortaRemota(int descrittore)
{
    int tipo = 0;
    socklen_t lunghezza = sizeof tipo;
    if (getsockopt(descrittore, SOL_SOCKET, SO_TYPE, &tipo, &lunghezza) != 0 || tipo != SOCK_STREAM)
        return -1;
    sockaddr_storage indirizzo{};
    lunghezza = sizeof indirizzo;
    if (getpeername(descrittore, reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza) != 0)
        return -1;
    if (indirizzo.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(indirizzo).sin_port);
    if (indirizzo.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(indirizzo).sin6_port);
    return -1;
}

} // namespace

TSocketApertura::TSocketApertura()
{
    PerOgniSocket([this](int, unsigned long long inode) { FPrima.insert(inode); });
}

void TSocketApertura::Taglia(const std::string &server) const
{
    const int porta = PortaServer(server);
    if (porta < 0)
        return;
    // Shut down, not closed: the descriptor stays the client's, which
    // closes it itself once it sees the connection closed.
    PerOgniSocket([&](int descrittore, unsigned long long inode) {
        // Compared by inode, since a descriptor number freed after the constructor ran may now
        // belong to the new socket.
        if (!FPrima.contains(inode) && PortaRemota(descrittore) == porta)
            shutdown(descrittore, SHUT_RDWR);
    });
}
