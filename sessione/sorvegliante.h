#pragma once

#include "reports/rapporto.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Ends the process with exit code 1 and a message, reported as a failure
// (reports/rapporto.h, or by the given function), when it is still alive
// after a time limit, whatever it is waiting for. The message is made when the limit comes, so that it
// can say what was being waited for. The limit no longer applies once the
// object goes away.
// Kept by the process's one keeper of limits (common/scadenza.h), on every
// platform.
class TSorvegliante
{
public:
    using TRapporto = void (*)(std::string_view);
    TSorvegliante(std::chrono::seconds limite, std::function<std::string()> messaggio,
                  TRapporto rapporto = SegnalaFallimento);
    ~TSorvegliante();
    TSorvegliante(const TSorvegliante &) = delete;
    TSorvegliante &operator=(const TSorvegliante &) = delete;

private:
    struct TDati;
    std::unique_ptr<TDati> FDati;
};
