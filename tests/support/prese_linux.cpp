/*
 * Implements the relay's socket calls with POSIX sockets, on the IPv4 loopback address.
 * Descriptors travel as TPresa and are narrowed back to int at each system call. The calls block,
 * so a caller that must not hang asks AttendiPrese first which sockets are ready.
 */
#include "tests/support/prese.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Port and address go in network byte order. Port 0 in a bind lets the kernel choose a free one.
sockaddr_in Indirizzo(int porta)
{
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_port = htons(static_cast<std::uint16_t>(porta));
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return indirizzo;
}

int Descrittore(TPresa presa)
{
    return static_cast<int>(presa);
}

} // namespace

TPresa AscoltaInLocale()
{
    // Close-on-exec keeps programs started by the tests from inheriting the socket, which would
    // hold it open after it is closed here.
    const int ascolto = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in indirizzo = Indirizzo(0);
    if (ascolto < 0)
        return PresaNulla;
    if (bind(ascolto, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) != 0 || listen(ascolto, 16) != 0) {
        close(ascolto);
        return PresaNulla;
    }
    return ascolto;
}

int PortaLocale(TPresa presa)
{
    sockaddr_in indirizzo{};
    socklen_t lunghezza = sizeof indirizzo;
    // The only way to learn the port the kernel chose for a bind to port 0.
    getsockname(Descrittore(presa), reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza);
    return ntohs(indirizzo.sin_port);
}

TPresa Accetta(TPresa ascolto)
{
    // The flag is given again because an accepted socket does not inherit it from the listener.
    const int presa = accept4(Descrittore(ascolto), nullptr, nullptr, SOCK_CLOEXEC);
    return presa >= 0 ? presa : PresaNulla;
}

TPresa ConnettiInLocale(int porta)
{
    const int presa = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (presa < 0)
        return PresaNulla;
    sockaddr_in indirizzo = Indirizzo(porta);
    if (connect(presa, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) != 0) {
        close(presa);
        return PresaNulla;
    }
    return presa;
}

long Ricevi(TPresa presa, char *dati, std::size_t dimensione)
{
    return static_cast<long>(recv(Descrittore(presa), dati, dimensione, 0));
}

long InviaParte(TPresa presa, const char *dati, std::size_t lunghezza)
{
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE and
    // end the process; this way it returns -1.
    return static_cast<long>(send(Descrittore(presa), dati, lunghezza, MSG_NOSIGNAL));
}

void ChiudiPresa(TPresa presa)
{
    // Ignoring PresaNulla lets callers close a socket that was never opened.
    if (presa != PresaNulla)
        close(Descrittore(presa));
}

bool AttendiPrese(const std::vector<TPresa> &prese, std::vector<bool> &pronte, int millisecondi)
{
    std::vector<pollfd> attese;
    for (const TPresa presa : prese)
        attese.push_back({Descrittore(presa), POLLIN, 0});
    // A timeout returns 0, which is not a failure: the result is true with no socket ready.
    if (poll(attese.data(), attese.size(), millisecondi) < 0)
        return false;
    pronte.assign(prese.size(), false);
    // Hang-ups and errors are reported even though only POLLIN was asked for; counting them as
    // ready lets the next read discover them.
    for (std::size_t i = 0; i < attese.size(); ++i)
        pronte[i] = attese[i].revents != 0;
    return true;
}
