#include "cambi/ritardo_riconnessione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <ostream>
#include <random>

using namespace std::chrono_literals;

namespace {

struct TCaso {
    int tentativo;
    double caso;
    std::chrono::milliseconds atteso;
};

// The windows 1-30 s, then 1-60 s for ever; drawn evenly.
const TCaso Casi[] = {
    {1, 0.0, 1000ms},  {1, 0.5, 15500ms}, {1, 0.999999, 29999ms},
    {2, 0.0, 1000ms},  {2, 1.0, 60000ms}, {2, 0.5, 30500ms},
    {3, 1.0, 60000ms}, {1000, 1.0, 60000ms},
    // Out of range: held to the window.
    {1, -1.0, 1000ms}, {1, 2.0, 30000ms}, {0, 1.0, 30000ms},
};

void PrintTo(const TCaso &caso, std::ostream *os)
{
    *os << "try " << caso.tentativo << ", draw " << caso.caso;
}

class RitardoRiconnessioneTest : public testing::TestWithParam<TCaso>
{
};

} // namespace

TEST_P(RitardoRiconnessioneTest, IsDrawnWithinTheTrysWindow)
{
    const TCaso caso = GetParam();
    EXPECT_EQ(RitardoRiconnessione(caso.tentativo, caso.caso), caso.atteso);
}

INSTANTIATE_TEST_SUITE_P(Tabella, RitardoRiconnessioneTest, testing::ValuesIn(Casi));

// 200 desks lose the server at the same moment and each tries again after
// its own draws until the server is back, `assente` later. Counted from the
// server's return, no second may bring more than a tenth of them, and all are
// back within a minute. The draws come from a fixed seed, so a failure here
// is the windows' fault, not bad luck.
TEST(RitardoRiconnessione, TwoHundredDesksComeBackSpreadWheneverTheServerReturns)
{
    for (const std::chrono::milliseconds assente : {500ms, 3000ms, 8000ms, 20000ms, 45000ms, 150000ms}) {
        std::mt19937_64 generatore{42};
        std::uniform_real_distribution<double> caso(0.0, 1.0);
        std::map<long long, int> perSecondo;
        std::chrono::milliseconds ultimo{0};
        for (int desk = 0; desk < 200; ++desk) {
            std::chrono::milliseconds quando{0};
            for (int tentativo = 1; quando < assente; ++tentativo)
                quando += RitardoRiconnessione(tentativo, caso(generatore));
            const auto dopoIlRitorno = quando - assente;
            ultimo = std::max(ultimo, dopoIlRitorno);
            ++perSecondo[std::chrono::duration_cast<std::chrono::seconds>(dopoIlRitorno).count()];
        }
        const int massimo = std::max_element(perSecondo.begin(), perSecondo.end(), [](const auto &a, const auto &b) {
                                return a.second < b.second;
                            })->second;
        EXPECT_LE(massimo, 20) << "server away for " << assente.count() << " ms";
        EXPECT_LE(ultimo, 60s) << "server away for " << assente.count() << " ms";
    }
}

// The process's own generator stays within the windows.
TEST(RitardoRiconnessioneCasuale, StaysWithinTheWindows)
{
    for (int desk = 0; desk < 200; ++desk) {
        const auto ritardo = RitardoRiconnessioneCasuale(1);
        ASSERT_GE(ritardo, RitardoMinimo);
        ASSERT_LE(ritardo, RitardoPrimoMassimo);
    }
    for (int tentativo = 2; tentativo < 8; ++tentativo)
        EXPECT_LE(RitardoRiconnessioneCasuale(tentativo), RitardoMassimo);
}
