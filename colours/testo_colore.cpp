/*
 * Turns an RGB colour into six hex digits and back, one component per pair of digits: red first,
 * then green, then blue.
 */
#include "colours/testo_colore.h"

#include "common/testo.h"

#include <cstdio>

std::string TestoEsadecimale(TColor rgb)
{
    char testo[8];
    std::snprintf(testo, sizeof testo, "%.2X%.2X%.2X", Rosso(rgb), Verde(rgb), Blu(rgb));
    return testo;
}

std::optional<TColor> HexToColor(std::string_view testo)
{
    std::string cifre = TogliSpazi(testo);
    if (!cifre.empty() && cifre.front() == '#')
        cifre.erase(0, 1);
    if (cifre.size() != 6)
        return std::nullopt;

    int componenti[3];
    for (int i = 0; i < 3; ++i) {
        const int alta = ValoreCifraEsadecimale(cifre[2 * i]);
        const int bassa = ValoreCifraEsadecimale(cifre[2 * i + 1]);
        if (alta < 0 || bassa < 0)
            return std::nullopt;
        // The high digit weighs 16: "80" gives 8 * 16 + 0 = 128, and "FF" gives 255.
        componenti[i] = alta * 16 + bassa;
    }
    return RGBColore(componenti[0], componenti[1], componenti[2]);
}
