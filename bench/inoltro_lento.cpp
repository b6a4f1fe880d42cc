// A TCP relay on 127.0.0.1 in front of a server on 127.0.0.1, for the
// benchmarks: every chunk it reads from either side is passed on a set time
// later, as over a slow link, and each connection's turns are counted.
//
//   inoltro_lento SERVER_PORT DELAY_MS LOG_FILE [TRACE_FILE]
// Prints the port it listens on, one line, then relays until SIGTERM or
// SIGINT. With TRACE_FILE, every chunk read is appended to it as a line
// "C" (client) or "S" (server), its size and its first four bytes (in the
// Firebird protocol the operation code of the chunk's first packet). When a connection ends it appends to LOG_FILE one line:
//   TURNS CLIENT_BYTES SERVER_BYTES
// A turn is the client speaking and the server answering: a connection where
// that happens N times took N turns. What the client sends last, with no
// answer (its goodbye), costs no wait and is not counted.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <list>
#include <string>
#include <vector>

namespace {

using TOrologio = std::chrono::steady_clock;

volatile std::sig_atomic_t Fine = 0;

void Ferma(int)
{
    Fine = 1;
}

struct TPezzo {
    TOrologio::time_point quando;
    std::string dati;
};

// One direction of a connection: what was read and waits to be passed on.
struct TVerso {
    int da = -1;
    int a = -1;
    std::deque<TPezzo> coda;
    bool chiuso = false; // `da` gave its end: `a` is shut for writing once the queue is empty
    bool finito = false;
    long byte = 0;
};

struct TCoppia {
    TVerso versoServer; // client to server
    TVerso versoClient; // server to client
    int turni = 0;
    bool parlaClient = false;
    bool rotta = false;
};

void NoDelay(int presa)
{
    const int si = 1;
    setsockopt(presa, IPPROTO_TCP, TCP_NODELAY, &si, sizeof si);
}

int ConnettiServer(int porta)
{
    const int presa = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_port = htons(static_cast<std::uint16_t>(porta));
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (presa < 0 || connect(presa, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) != 0) {
        if (presa >= 0)
            close(presa);
        return -1;
    }
    NoDelay(presa);
    return presa;
}

bool InviaTutto(int presa, const std::string &dati)
{
    std::size_t inviati = 0;
    while (inviati < dati.size()) {
        const ssize_t n = send(presa, dati.data() + inviati, dati.size() - inviati, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        inviati += static_cast<std::size_t>(n);
    }
    return true;
}

// Passes on what is due; shuts the far side for writing after the last chunk.
void Consegna(TVerso &verso, TCoppia &coppia, TOrologio::time_point adesso)
{
    while (!verso.coda.empty() && verso.coda.front().quando <= adesso) {
        if (!InviaTutto(verso.a, verso.coda.front().dati))
            coppia.rotta = true;
        verso.coda.pop_front();
    }
    if (verso.chiuso && verso.coda.empty() && !verso.finito) {
        shutdown(verso.a, SHUT_WR);
        verso.finito = true;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s SERVER_PORT DELAY_MS LOG_FILE [TRACE_FILE]\n", argv[0]);
        return 2;
    }
    const int portaServer = std::atoi(argv[1]);
    const auto ritardo = std::chrono::microseconds(static_cast<long>(std::atof(argv[2]) * 1000));
    std::FILE *registro = std::fopen(argv[3], "a");
    if (registro == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    std::FILE *traccia = argc == 5 ? std::fopen(argv[4], "a") : nullptr;
    std::signal(SIGTERM, Ferma);
    std::signal(SIGINT, Ferma);

    const int ascolto = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lunghezza = sizeof indirizzo;
    if (ascolto < 0 || bind(ascolto, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) != 0
        || listen(ascolto, 64) != 0
        || getsockname(ascolto, reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza) != 0) {
        std::perror("listen on 127.0.0.1");
        return 1;
    }
    std::printf("%d\n", ntohs(indirizzo.sin_port));
    std::fflush(stdout);

    std::list<TCoppia> coppie;
    std::vector<char> memoria(64 * 1024);
    while (!Fine) {
        std::vector<pollfd> attese{{ascolto, POLLIN, 0}};
        std::vector<std::pair<TCoppia *, TVerso *>> versi;
        auto prossima = TOrologio::time_point::max();
        for (TCoppia &coppia : coppie) {
            for (TVerso *verso : {&coppia.versoServer, &coppia.versoClient}) {
                if (!verso->chiuso) {
                    attese.push_back({verso->da, POLLIN, 0});
                    versi.emplace_back(&coppia, verso);
                }
                if (!verso->coda.empty() && verso->coda.front().quando < prossima)
                    prossima = verso->coda.front().quando;
            }
        }
        int attesaMs = 1000;
        if (prossima != TOrologio::time_point::max()) {
            const auto resta = std::chrono::ceil<std::chrono::milliseconds>(prossima - TOrologio::now());
            attesaMs = static_cast<int>(std::max<long>(0, std::min<long>(resta.count(), 1000)));
        }
        if (poll(attese.data(), attese.size(), attesaMs) < 0 && errno != EINTR)
            break;
        const auto adesso = TOrologio::now();

        if (attese[0].revents & POLLIN) {
            const int client = accept4(ascolto, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = ConnettiServer(portaServer);
                if (server < 0) {
                    close(client);
                } else {
                    NoDelay(client);
                    TCoppia &coppia = coppie.emplace_back();
                    coppia.versoServer.da = coppia.versoClient.a = client;
                    coppia.versoServer.a = coppia.versoClient.da = server;
                }
            }
        }
        for (std::size_t i = 1; i < attese.size(); ++i) {
            if (attese[i].revents == 0)
                continue;
            auto [coppia, verso] = versi[i - 1];
            const ssize_t n = recv(verso->da, memoria.data(), memoria.size(), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                verso->chiuso = true;
                continue;
            }
            if (verso == &coppia->versoServer) {
                coppia->parlaClient = true;
            } else {
                if (coppia->parlaClient)
                    ++coppia->turni;
                coppia->parlaClient = false;
            }
            verso->byte += n;
            if (traccia != nullptr) {
                unsigned operazione = 0;
                for (ssize_t k = 0; k < 4 && k < n; ++k)
                    operazione = (operazione << 8) | static_cast<unsigned char>(memoria[static_cast<std::size_t>(k)]);
                std::fprintf(traccia, "%s %zd %u\n", verso == &coppia->versoServer ? "C" : "S", n, operazione);
                std::fflush(traccia);
            }
            verso->coda.push_back({adesso + ritardo, std::string(memoria.data(), static_cast<std::size_t>(n))});
        }
        for (auto coppia = coppie.begin(); coppia != coppie.end();) {
            Consegna(coppia->versoServer, *coppia, TOrologio::now());
            Consegna(coppia->versoClient, *coppia, TOrologio::now());
            const bool finita = coppia->versoServer.finito && coppia->versoClient.finito;
            if (!finita && !coppia->rotta) {
                ++coppia;
                continue;
            }
            std::fprintf(registro, "%d %ld %ld\n", coppia->turni, coppia->versoServer.byte, coppia->versoClient.byte);
            std::fflush(registro);
            close(coppia->versoServer.da);
            close(coppia->versoServer.a);
            coppia = coppie.erase(coppia);
        }
    }
    return 0;
}
