#include "tests/support/inoltro.h"

#include "settings/database.h"
#include "tests/support/ambiente.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <exception>
#include <list>
#include <stdexcept>
#include <vector>

namespace {

sockaddr_in Indirizzo(int porta)
{
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_port = htons(static_cast<std::uint16_t>(porta));
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return indirizzo;
}

bool ScriviTutto(int socket, const char *dati, ssize_t lunghezza)
{
    while (lunghezza > 0) {
        const ssize_t scritti = send(socket, dati, static_cast<size_t>(lunghezza), MSG_NOSIGNAL);
        if (scritti <= 0)
            return false;
        dati += scritti;
        lunghezza -= scritti;
    }
    return true;
}

// A client's connection and the relay's own to the server.
struct TCoppia {
    TCoppia(int client_, int server_) : client(client_), server(server_) {}
    TCoppia(const TCoppia &) = delete;
    TCoppia &operator=(const TCoppia &) = delete;

    int client;
    int server;
    int turni = 0;
    bool parlaClient = false;
    bool silenziosa = false;
    bool chiusa = false;
    std::string trattenuto; // from the client when the connection went silent

    ~TCoppia()
    {
        close(client);
        if (server >= 0)
            close(server);
    }
};

} // namespace

TInoltroSilenzioso::TInoltroSilenzioso(std::chrono::seconds durata)
{
    const std::string &server = ServerFirebird().server;
    FPortaServer = std::stoi(server.substr(server.rfind('/') + 1));
    FAscolto = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in indirizzo = Indirizzo(0);
    if (FAscolto < 0 || bind(FAscolto, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) != 0
        || listen(FAscolto, 16) != 0 || pipe2(FSveglia, O_CLOEXEC) != 0)
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    const auto fine = std::chrono::steady_clock::now() + durata;
    FFilo = std::thread([this, fine] { Inoltra(fine); });
}

void TInoltroSilenzioso::Riprendi()
{
    FTurniConcessi = -1;
    FSilenzio = false;
    const char riprendi = 1;
    if (write(FSveglia[1], &riprendi, 1) != 1)
        std::terminate();
}

TInoltroSilenzioso::~TInoltroSilenzioso()
{
    const char fine = 0;
    if (write(FSveglia[1], &fine, 1) != 1)
        std::terminate();
    FFilo.join();
    close(FAscolto);
    close(FSveglia[0]);
    close(FSveglia[1]);
}

std::string TInoltroSilenzioso::Server() const
{
    sockaddr_in indirizzo{};
    socklen_t lunghezza = sizeof indirizzo;
    getsockname(FAscolto, reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza);
    return "127.0.0.1/" + std::to_string(ntohs(indirizzo.sin_port));
}

void TInoltroSilenzioso::Silenzia()
{
    FSilenzio = true;
}

void TInoltroSilenzioso::SilenziaDopoTurni(int turni)
{
    FTurniConcessi = turni;
}

void TInoltroSilenzioso::SilenziaDopoLApertura()
{
    const TServerFirebird &server = ServerFirebird();
    int turni;
    {
        TDatabase database;
        database.ImpostaNomeDatabase(Server() + ":" + server.alias);
        database.ImpostaCredenziali(server.utente, server.password);
        database.Apri();
        turni = TurniClient();
    }
    SilenziaDopoTurni(turni);
}

void TInoltroSilenzioso::Inoltra(std::chrono::steady_clock::time_point fine)
{
    std::list<TCoppia> coppie;
    for (;;) {
        const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(fine - std::chrono::steady_clock::now());
        if (resto.count() <= 0)
            return;
        // A silent pair is not read: what either side sends stays unread.
        std::vector<pollfd> attese{{FSveglia[0], POLLIN, 0}, {FAscolto, POLLIN, 0}};
        std::vector<TCoppia *> di;
        for (TCoppia &coppia : coppie) {
            if (coppia.silenziosa || FSilenzio)
                continue;
            attese.push_back({coppia.client, POLLIN, 0});
            attese.push_back({coppia.server, POLLIN, 0});
            di.push_back(&coppia);
            di.push_back(&coppia);
        }
        if (poll(attese.data(), attese.size(), static_cast<int>(resto.count())) < 0)
            return;
        if (attese[0].revents != 0) {
            char comando = 0;
            if (read(FSveglia[0], &comando, 1) != 1 || comando == 0)
                return;
            for (TCoppia &coppia : coppie) {
                if (coppia.silenziosa && !coppia.chiusa) {
                    coppia.silenziosa = false;
                    coppia.parlaClient = true;
                    if (!ScriviTutto(coppia.server, coppia.trattenuto.data(),
                                     static_cast<ssize_t>(coppia.trattenuto.size())))
                        coppia.chiusa = true;
                    coppia.trattenuto.clear();
                }
            }
            FInSilenzio = 0;
            continue;
        }
        if (attese[1].revents & POLLIN) {
            const int client = accept4(FAscolto, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in indirizzo = Indirizzo(FPortaServer);
                coppie.emplace_back(client, server);
                if (server < 0 || connect(server, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo) != 0)
                    coppie.back().chiusa = true;
                coppie.back().silenziosa = FTurniConcessi == 0;
                if (coppie.back().silenziosa)
                    ++FInSilenzio;
                FTurni = 0;
            }
        }
        for (size_t i = 2; i < attese.size(); ++i) {
            if (attese[i].revents == 0)
                continue;
            TCoppia &coppia = *di[i - 2];
            if (coppia.silenziosa || coppia.chiusa)
                continue;
            const bool dalClient = attese[i].fd == coppia.client;
            char dati[65536];
            const ssize_t letti = recv(attese[i].fd, dati, sizeof dati, 0);
            if (letti <= 0) {
                coppia.chiusa = true;
                continue;
            }
            if (dalClient && !coppia.parlaClient) {
                ++coppia.turni;
                if (&coppia == &coppie.back())
                    FTurni = coppia.turni;
                const int concessi = FTurniConcessi;
                if (concessi >= 0 && coppia.turni > concessi) {
                    coppia.silenziosa = true;
                    coppia.trattenuto.assign(dati, static_cast<size_t>(letti));
                    ++FInSilenzio;
                    continue;
                }
            }
            coppia.parlaClient = dalClient;
            if (!ScriviTutto(dalClient ? coppia.server : coppia.client, dati, letti))
                coppia.chiusa = true;
        }
        coppie.remove_if([](const TCoppia &coppia) { return coppia.chiusa; });
    }
}
