#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A bound on the calls into the database client on one connection. While a
// call is armed, a thread of its own waits for the limit; a call still
// armed when the limit comes runs the given cut (which closes the connection
// by force, so that the call returns with a failure). The thread starts with
// the first armed call, sleeps while nothing is armed, and ends with the
// object.
class TLimiteChiamate
{
public:
    using TOrologio = std::chrono::steady_clock;

    explicit TLimiteChiamate(std::function<void()> taglio);
    ~TLimiteChiamate();
    TLimiteChiamate(const TLimiteChiamate &) = delete;
    TLimiteChiamate &operator=(const TLimiteChiamate &) = delete;

    void Arma(TOrologio::duration limite);
    // Waits for a cut that is running to end, so that the caller never finds
    // the connection half closed.
    void Disarma();

private:
    void Sorveglia();

    std::function<void()> FTaglio;
    std::mutex FMutex;
    std::condition_variable FCambio;
    std::optional<TOrologio::time_point> FScadenza;
    bool FFine = false;
    std::thread FThread;
};
