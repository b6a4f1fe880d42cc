#pragma once

#include "tests/support/prese.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// A TCP relay on 127.0.0.1 between the client and the test Firebird server,
// which can go silent after the connection opened: it stops forwarding in
// both directions and keeps both sockets open, as a network that drops
// everything without resetting the connection. It stops by itself after
// `durata`, and with the object.
class TInoltroSilenzioso
{
public:
    explicit TInoltroSilenzioso(std::chrono::seconds durata = std::chrono::seconds(100));
    ~TInoltroSilenzioso();
    TInoltroSilenzioso(const TInoltroSilenzioso &) = delete;
    TInoltroSilenzioso &operator=(const TInoltroSilenzioso &) = delete;

    // "127.0.0.1/PORT": the relay as the client's DBServer.
    std::string Server() const;

    // From now on nothing more is forwarded on any connection, old or new.
    void Silenzia();

    // A turn of the client: what it sends before the server answers. From
    // now on every connection goes silent when its client begins turn
    // `turni` + 1, counted from the connection's start; for "once the
    // connection is open", `turni` is what TurniClient() gave after opening
    // one.
    void SilenziaDopoTurni(int turni);
    // The turns that the client of the latest connection has taken so far.
    int TurniClient() const { return FTurni; }

    // The connections opened from now on go silent as soon as they are
    // open: the turns are those of a connection that the test user opens
    // through the relay first.
    void SilenziaDopoLApertura();

    // Forwarding starts again on every connection, with what the client
    // sent when its connection went silent: a network that stalled and
    // came back.
    void Riprendi();
    // As a server that stops: every connection is closed, and the relay
    // stops listening, so a new one is refused.
    void Ferma();

    // How many connections are silent now.
    int InSilenzio() const { return FInSilenzio; }

private:
    void Inoltra(std::chrono::steady_clock::time_point fine);

    TPresa FAscolto = PresaNulla;
    int FPorta = 0;
    int FPortaServer = 0;
    std::atomic<bool> FFine = false;
    std::atomic<bool> FRiprendi = false;
    std::atomic<bool> FSilenzio = false;
    std::atomic<bool> FFermo = false;
    std::atomic<bool> FChiuso = false;
    std::atomic<int> FTurniConcessi = -1;
    std::atomic<int> FTurni = 0;
    std::atomic<int> FInSilenzio = 0;
    std::thread FFilo;
};
