#include "colours/sfondo_desktop.h"

#include "colours/backend_sfondo_linux.h"
#include "colours/sfondo_x11.h"
#include "colours/testo_colore.h"
#include "common/testo.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

// Every desktop whose settings are on this machine keeps the colour for
// later logons, whichever of them the user logs on to next.
std::array<const TBackendSfondo *, 4> Desktop()
{
    return {&SfondoGnome(), &SfondoCinnamon(), &SfondoMate(), &SfondoXfce()};
}

struct TNomeDesktop {
    std::string_view nome;
    const TBackendSfondo &(*backend)();
};

// The names a session gives its desktop in XDG_CURRENT_DESKTOP.
constexpr std::array<TNomeDesktop, 6> NomiDesktop = {{
    {"GNOME", SfondoGnome},
    {"Unity", SfondoGnome},
    {"ubuntu", SfondoGnome},
    {"X-Cinnamon", SfondoCinnamon},
    {"MATE", SfondoMate},
    {"XFCE", SfondoXfce},
}};

// The desktop the session runs: the first name in XDG_CURRENT_DESKTOP (a
// colon-separated list) that is known, or GNOME.
const TBackendSfondo &DesktopDellaSessione()
{
    const char *variabile = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view nomi = variabile != nullptr ? variabile : "";
    while (!nomi.empty()) {
        const auto fine = nomi.find(':');
        const std::string_view nome = nomi.substr(0, fine);
        for (const TNomeDesktop &noto : NomiDesktop) {
            if (MinuscoloAscii(nome) == MinuscoloAscii(noto.nome))
                return noto.backend();
        }
        nomi = fine == std::string_view::npos ? std::string_view() : nomi.substr(fine + 1);
    }
    return SfondoGnome();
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

// The session's own desktop first; where it keeps no colour, GNOME's
// setting as before; black when there is neither.
TColor LeggiColoreFondoWindows()
{
    if (const auto colore = DesktopDellaSessione().LeggiColore())
        return *colore;
    return SfondoGnome().LeggiColore().value_or(0);
}

void ScriviColoreFondoWindows(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    for (const TBackendSfondo *desktop : Desktop())
        desktop->ScriviColore(rgb);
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
