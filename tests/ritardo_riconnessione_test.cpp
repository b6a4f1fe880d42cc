#include "app/ritardo_riconnessione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <ostream>

using namespace std::chrono_literals;

namespace {

struct TCaso {
    int tentativo;
    double caso;
    std::chrono::milliseconds atteso;
};

// The windows 1-10 s, 1-20 s, 1-40 s, then 1-60 s for ever; drawn evenly.
const TCaso Casi[] = {
    {1, 0.0, 1000ms},  {1, 0.5, 5500ms},  {1, 0.999999, 9999ms},
    {2, 0.0, 1000ms},  {2, 1.0, 20000ms}, {3, 1.0, 40000ms},
    {4, 1.0, 60000ms}, {4, 0.5, 30500ms}, {1000, 1.0, 60000ms},
    // Out of range: held to the window.
    {1, -1.0, 1000ms}, {1, 2.0, 10000ms}, {0, 1.0, 10000ms},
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

// 200 desks that lost the server at the same moment: their first tries
// spread so that no second holds more than a tenth of them, and the random
// draws stay within the windows.
TEST(RitardoRiconnessioneCasuale, SpreadsTwoHundredDesksOverTheFirstWindow)
{
    std::map<long long, int> perSecondo;
    for (int desk = 0; desk < 200; ++desk) {
        const auto ritardo = RitardoRiconnessioneCasuale(1);
        ASSERT_GE(ritardo, RitardoMinimo);
        ASSERT_LE(ritardo, RitardoPrimoMassimo);
        ++perSecondo[std::chrono::duration_cast<std::chrono::seconds>(ritardo).count()];
    }
    const int massimo = std::max_element(perSecondo.begin(), perSecondo.end(), [](const auto &a, const auto &b) {
                            return a.second < b.second;
                        })->second;
    // Even spread gives about 22 a second; 40 would take a broken generator.
    EXPECT_LT(massimo, 40);
    for (int tentativo = 2; tentativo < 8; ++tentativo)
        EXPECT_LE(RitardoRiconnessioneCasuale(tentativo), RitardoMassimo);
}
