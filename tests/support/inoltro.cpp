/*
 * Forwards bytes between clients and the Firebird server on one background thread, and withholds
 * them when a test asks. The public methods only set atomic flags and limits, which the thread
 * reads at each round, at most about IntervalloMs apart when idle. The thread alone owns the list
 * of connections, so the list needs no lock. A round handles requests, waits for readable sockets,
 * accepts a client, forwards data and lastly drops closed pairs.
 */
#include "tests/support/inoltro.h"

#include "settings/database.h"
#include "tests/support/server_firebird.h"

#include <list>
#include <stdexcept>
#include <vector>

namespace {

// How often the relay looks at what the test asked (stop, resume).
constexpr int IntervalloMs = 20;

// A send may take only part of the data, so it repeats from where the last one stopped. Nothing to
// send counts as success.
bool InviaTutto(TPresa presa, const char *dati, std::size_t lunghezza)
{
    while (lunghezza > 0) {
        const long inviati = InviaParte(presa, dati, lunghezza);
        if (inviati <= 0)
            return false;
        dati += inviati;
        lunghezza -= static_cast<std::size_t>(inviati);
    }
    return true;
}

// A client's connection and the relay's own to the server.
struct TCoppia {
    TCoppia(TPresa client_, TPresa server_) : client(client_), server(server_) {}
    // The destructor closes both sockets, so a copy would close them twice.
    TCoppia(const TCoppia &) = delete;
    TCoppia &operator=(const TCoppia &) = delete;

    TPresa client;
    TPresa server;
    int turni = 0;
    // Whether the last data forwarded came from the client: more of it then belongs to the same
    // turn.
    bool parlaClient = false;
    bool silenziosa = false;
    // Only a mark: the pair is removed at the end of the round, while pointers to it may still be
    // in use before that.
    bool chiusa = false;
    std::string trattenuto; // from the client when the connection went silent

    ~TCoppia()
    {
        ChiudiPresa(client);
        ChiudiPresa(server);
    }
};

} // namespace

TInoltroSilenzioso::TInoltroSilenzioso(std::chrono::seconds durata)
{
    const std::string &server = ServerFirebird().server;
    FPortaServer = std::stoi(server.substr(server.rfind('/') + 1));
    FAscolto = AscoltaInLocale();
    if (FAscolto == PresaNulla)
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    FPorta = PortaLocale(FAscolto);
    const auto fine = std::chrono::steady_clock::now() + durata;
    // Started last, once the listening socket and both ports are set, since the thread uses them
    // at once.
    FFilo = std::thread([this, fine] { Inoltra(fine); });
}

TInoltroSilenzioso::~TInoltroSilenzioso()
{
    FFine = true;
    // The join comes before the close because the thread uses FAscolto and may set it to
    // PresaNulla.
    FFilo.join();
    ChiudiPresa(FAscolto);
}

std::string TInoltroSilenzioso::Server() const
{
    return "127.0.0.1/" + std::to_string(FPorta);
}

void TInoltroSilenzioso::Silenzia()
{
    // Pairs are not marked: they are just left out of the wait, so their data stays in the sockets
    // until the flag is cleared.
    FSilenzio = true;
}

void TInoltroSilenzioso::SilenziaDopoTurni(int turni)
{
    FTurniConcessi = turni;
}

void TInoltroSilenzioso::Riprendi()
{
    // The limits are lifted before the request is raised, or the relay could silence again a pair
    // it has just resumed.
    FTurniConcessi = -1;
    FSilenzio = false;
    FRiprendi = true;
}

void TInoltroSilenzioso::Ferma()
{
    FFermo = true;
    // The relay's thread has closed everything once it has seen the request.
    while (!FChiuso && !FFine)
        std::this_thread::sleep_for(std::chrono::milliseconds(IntervalloMs));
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
        // Read while the database is still open, so that what closing sends is not counted. The
        // relay counts a turn before forwarding it, so an answer that reached the client means the
        // count is up to date.
        turni = TurniClient();
    }
    SilenziaDopoTurni(turni);
}

void TInoltroSilenzioso::Inoltra(std::chrono::steady_clock::time_point fine)
{
    std::list<TCoppia> coppie;
    while (!FFine && std::chrono::steady_clock::now() < fine) {
        if (FFermo) {
            // Destroying the pairs closes their sockets; FChiuso is set only afterwards, as Ferma
            // waits for it.
            coppie.clear();
            ChiudiPresa(FAscolto);
            FAscolto = PresaNulla;
            FChiuso = true;
            while (!FFine && std::chrono::steady_clock::now() < fine)
                std::this_thread::sleep_for(std::chrono::milliseconds(IntervalloMs));
            return;
        }
        // The exchange takes the request and clears it in one step, so each one is served once.
        if (FRiprendi.exchange(false)) {
            for (TCoppia &coppia : coppie) {
                if (coppia.silenziosa && !coppia.chiusa) {
                    coppia.silenziosa = false;
                    // The held data began a turn that is already counted; what the client sends
                    // next continues it.
                    coppia.parlaClient = true;
                    if (!InviaTutto(coppia.server, coppia.trattenuto.data(), coppia.trattenuto.size()))
                        coppia.chiusa = true;
                    coppia.trattenuto.clear();
                }
            }
            FInSilenzio = 0;
        }
        // A silent pair is not read: what either side sends stays unread.
        std::vector<TPresa> attese{FAscolto};
        // Runs parallel to `attese`: the null stands for the listener, and each pair appears
        // twice. The pointers stay valid while a client is added, because a list does not move its
        // elements.
        std::vector<TCoppia *> di{nullptr};
        for (TCoppia &coppia : coppie) {
            if (coppia.silenziosa || FSilenzio)
                continue;
            attese.push_back(coppia.client);
            attese.push_back(coppia.server);
            di.push_back(&coppia);
            di.push_back(&coppia);
        }
        std::vector<bool> pronte;
        if (!AttendiPrese(attese, pronte, IntervalloMs))
            return;
        if (pronte[0]) {
            const TPresa client = Accetta(FAscolto);
            if (client != PresaNulla) {
                const TPresa server = ConnettiInLocale(FPortaServer);
                coppie.emplace_back(client, server);
                // When the server cannot be reached, the pair is dropped in this same round and
                // the client sees its connection close.
                coppie.back().chiusa = server == PresaNulla;
                coppie.back().silenziosa = FTurniConcessi == 0;
                if (coppie.back().silenziosa)
                    ++FInSilenzio;
                FTurni = 0;
            }
        }
        for (size_t i = 1; i < attese.size(); ++i) {
            if (!pronte[i])
                continue;
            TCoppia &coppia = *di[i];
            // The pair's other socket, handled just before, may have silenced or closed it.
            if (coppia.silenziosa || coppia.chiusa)
                continue;
            const bool dalClient = attese[i] == coppia.client;
            char dati[65536];
            const long letti = Ricevi(attese[i], dati, sizeof dati);
            if (letti <= 0) {
                coppia.chiusa = true;
                continue;
            }
            // A turn begins when the client speaks first or after the server. If it sends A and B,
            // gets an answer and sends C, then A and B are turn 1 and C is turn 2; with one turn
            // allowed, C is held.
            if (dalClient && !coppia.parlaClient) {
                ++coppia.turni;
                if (&coppia == &coppie.back())
                    FTurni = coppia.turni;
                const int concessi = FTurniConcessi;
                if (concessi >= 0 && coppia.turni > concessi) {
                    coppia.silenziosa = true;
                    // These bytes have already left the socket, so they are kept here to be sent
                    // first on resuming.
                    coppia.trattenuto.assign(dati, static_cast<size_t>(letti));
                    ++FInSilenzio;
                    continue;
                }
            }
            coppia.parlaClient = dalClient;
            if (!InviaTutto(dalClient ? coppia.server : coppia.client, dati, static_cast<size_t>(letti)))
                coppia.chiusa = true;
        }
        coppie.remove_if([](const TCoppia &coppia) { return coppia.chiusa; });
    }
}
