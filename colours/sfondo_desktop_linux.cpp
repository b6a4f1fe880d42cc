#include "colours/sfondo_desktop.h"

#include "colours/sfondo_gsettings.h"
#include "colours/sfondo_x11.h"
#include "colours/testo_colore.h"
#include "common/testo.h"

#include <array>

namespace {

// The desktop keeps the colour as "#rrggbb".
std::string TestoGSettings(TColor rgb)
{
    return "#" + MinuscoloAscii(TestoEsadecimale(rgb));
}

// The usual system colour scheme, RRGGBB, by system colour index. Index 1,
// the desktop background, is the desktop's own current colour.
constexpr std::array<const char *, 31> ColoriDiSistema = {
    "C8C8C8", "000000", "99B4D1", "BFCDDB", "F0F0F0", "FFFFFF", "646464", "000000",
    "000000", "000000", "B4B4B4", "F4F7FC", "ABABAB", "0078D7", "FFFFFF", "F0F0F0",
    "A0A0A0", "6D6D6D", "000000", "000000", "FFFFFF", "696969", "E3E3E3", "000000",
    "FFFFE1", "000000", "0066CC", "B9D1EA", "D7E4F2", "3399FF", "F0F0F0",
};
constexpr int IndiceSfondo = 1;

} // namespace

TColor LeggiColoreFondoWindows()
{
    const auto testo = LeggiColoreGSettings();
    if (!testo)
        return 0;
    return HexToColor(*testo).value_or(0);
}

void ScriviColoreFondoWindows(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    ScriviColoreGSettings(TestoGSettings(rgb));
    MostraColoreSessioneX11(rgb);
}

TColor ColorToRGB(TColor colore)
{
    if (!EColoreDiSistema(colore))
        return colore;
    const auto indice = static_cast<std::size_t>(IndiceColoreDiSistema(colore));
    if (indice == IndiceSfondo)
        return LeggiColoreFondoWindows();
    if (indice >= ColoriDiSistema.size())
        return 0;
    return HexToColor(ColoriDiSistema[indice]).value_or(0);
}
