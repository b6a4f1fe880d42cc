#pragma once

#include <cstdint>

// A colour value: red in the low byte (0x00BBGGRR). A negative value refers
// to a system colour whose index is the low byte.
using TColor = std::int32_t;

constexpr TColor RGBColore(int rosso, int verde, int blu)
{
    return static_cast<TColor>((rosso & 0xFF) | ((verde & 0xFF) << 8) | ((blu & 0xFF) << 16));
}

constexpr int Rosso(TColor colore) { return colore & 0xFF; }
constexpr int Verde(TColor colore) { return (colore >> 8) & 0xFF; }
constexpr int Blu(TColor colore) { return (colore >> 16) & 0xFF; }

constexpr bool EColoreDiSistema(TColor colore) { return colore < 0; }
constexpr int IndiceColoreDiSistema(TColor colore) { return colore & 0xFF; }
