/*
 * Opens, accepts, polls and closes loopback TCP sockets through Winsock, for tests that handle
 * them as plain TPresa numbers. The helpers convert between TPresa and SOCKET, and PresaNulla
 * stands for a socket that could not be had. AscoltaInLocale is the call that starts Winsock, so a
 * listening socket is opened first; PortaLocale then gives the port for ConnettiInLocale, and
 * Accetta takes the other end.
 */
#include "tests/support/prese.h"

#include <winsock2.h>

namespace {

// Winsock is started once for the process and left running.
bool AvviaWinsock()
{
    static const bool avviato = [] {
        WSADATA dati;
        return WSAStartup(MAKEWORD(2, 2), &dati) == 0;
    }();
    return avviato;
}

sockaddr_in Indirizzo(int porta)
{
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_port = htons(static_cast<u_short>(porta));
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return indirizzo;
}

SOCKET Presa(TPresa presa)
{
    return static_cast<SOCKET>(presa);
}

TPresa Numero(SOCKET presa)
{
    // INVALID_SOCKET is an unsigned value with all bits set, so it is mapped by name instead of
    // trusting the cast to yield PresaNulla.
    return presa == INVALID_SOCKET ? PresaNulla : static_cast<TPresa>(presa);
}

} // namespace

TPresa AscoltaInLocale()
{
    if (!AvviaWinsock())
        return PresaNulla;
    const SOCKET ascolto = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (ascolto == INVALID_SOCKET)
        return PresaNulla;
    // Port 0 lets the system choose a free port, so test processes running side by side do not
    // collide.
    sockaddr_in indirizzo = Indirizzo(0);
    if (bind(ascolto, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) != 0 || listen(ascolto, 16) != 0) {
        closesocket(ascolto);
        return PresaNulla;
    }
    return Numero(ascolto);
}

int PortaLocale(TPresa presa)
{
    sockaddr_in indirizzo{};
    int lunghezza = sizeof indirizzo;
    getsockname(Presa(presa), reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza);
    return ntohs(indirizzo.sin_port);
}

TPresa Accetta(TPresa ascolto)
{
    return Numero(accept(Presa(ascolto), nullptr, nullptr));
}

TPresa ConnettiInLocale(int porta)
{
    const SOCKET presa = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (presa == INVALID_SOCKET)
        return PresaNulla;
    sockaddr_in indirizzo = Indirizzo(porta);
    if (connect(presa, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) != 0) {
        closesocket(presa);
        return PresaNulla;
    }
    return Numero(presa);
}

long Ricevi(TPresa presa, char *dati, std::size_t dimensione)
{
    return recv(Presa(presa), dati, static_cast<int>(dimensione), 0);
}

long InviaParte(TPresa presa, const char *dati, std::size_t lunghezza)
{
    return send(Presa(presa), dati, static_cast<int>(lunghezza), 0);
}

void ChiudiPresa(TPresa presa)
{
    if (presa != PresaNulla)
        closesocket(Presa(presa));
}

bool AttendiPrese(const std::vector<TPresa> &prese, std::vector<bool> &pronte, int millisecondi)
{
    std::vector<WSAPOLLFD> attese;
    for (const TPresa presa : prese)
        attese.push_back({Presa(presa), POLLRDNORM, 0});
    if (WSAPoll(attese.data(), static_cast<ULONG>(attese.size()), millisecondi) == SOCKET_ERROR)
        return false;
    pronte.assign(prese.size(), false);
    // A hang-up or an error also sets revents and counts as ready, so the caller's next call on
    // that socket meets it. A timeout is no failure: WSAPoll returns 0, and the result is true
    // with every flag false.
    for (std::size_t i = 0; i < attese.size(); ++i)
        pronte[i] = attese[i].revents != 0;
    return true;
}
