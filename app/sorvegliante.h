#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Ends the process with exit code 1 and a message, reported as the silent
// mode reports a failure, when it is still alive after a time limit,
// whatever it is waiting for. The message is made when the limit comes, so
// that it can say what was being waited for. The limit no longer applies
// once the object goes away.
class TSorvegliante
{
public:
    TSorvegliante(std::chrono::seconds limite, std::function<std::string()> messaggio);
    ~TSorvegliante();
    TSorvegliante(const TSorvegliante &) = delete;
    TSorvegliante &operator=(const TSorvegliante &) = delete;

private:
    std::mutex FMutex;
    std::condition_variable FFine;
    bool FConcluso = false;
    std::thread FThread;
};
