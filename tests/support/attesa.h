#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Asks `condizione` every 50 ms until it holds or `limite` has passed; says
// whether it held.
inline bool Attendi(const std::function<bool()> &condizione, std::chrono::seconds limite)
{
    const auto fine = std::chrono::steady_clock::now() + limite;
    while (!condizione()) {
        if (std::chrono::steady_clock::now() > fine)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
