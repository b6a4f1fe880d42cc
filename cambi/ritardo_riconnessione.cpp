#include "cambi/ritardo_riconnessione.h"

#include <algorithm>
#include <random>

std::chrono::milliseconds RitardoRiconnessione(int tentativo, double caso)
{
    // Doubling from the first window, which reaches the cap by the second try.
    auto finestra = RitardoPrimoMassimo;
    for (int i = 1; i < tentativo && finestra < RitardoMassimo; ++i)
        finestra *= 2;
    finestra = std::min(finestra, RitardoMassimo);
    caso = std::clamp(caso, 0.0, 1.0);
    const auto ampiezza = (finestra - RitardoMinimo).count();
    return RitardoMinimo + std::chrono::milliseconds(static_cast<long long>(caso * static_cast<double>(ampiezza)));
}

double CasoRiconnessione()
{
    // Seeded from the system, so that desks started from the same image at
    // the same moment draw differently.
    static std::mt19937_64 generatore{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generatore);
}

std::chrono::milliseconds RitardoRiconnessioneCasuale(int tentativo)
{
    return RitardoRiconnessione(tentativo, CasoRiconnessione());
}
