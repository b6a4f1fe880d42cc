#include "colours/sfondo_desktop.h"

#include "colours/bus_sessione.h"
#include "colours/sessione_desktop.h"
#include "colours/sfondo_gsettings.h"
#include "colours/sfondo_plasma.h"
#include "colours/sfondo_x11.h"
#include "colours/sfondo_xfce.h"
#include "colours/testo_colore.h"
#include "common/testo.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using TLeggiColore = std::optional<TColor> (*)();

std::optional<TColor> ColoreGnome() { return LeggiColoreGSettings(SchemaSfondoGnome); }
std::optional<TColor> ColoreCinnamon() { return LeggiColoreGSettings(SchemaSfondoCinnamon); }
std::optional<TColor> ColoreMate() { return LeggiColoreGSettings(SchemaSfondoMate); }

struct TNomeDesktop {
    std::string_view nome;
    TLeggiColore colore;
};

// The names a session gives its desktop in XDG_CURRENT_DESKTOP. Each of
// these desktops keeps its own background setting.
constexpr std::array<TNomeDesktop, 7> NomiDesktop = {{
    {"GNOME", ColoreGnome},
    {"Unity", ColoreGnome},
    {"ubuntu", ColoreGnome},
    {"X-Cinnamon", ColoreCinnamon},
    {"MATE", ColoreMate},
    {"XFCE", LeggiColoreXfce},
    {"KDE", LeggiColorePlasma},
}};

// How to read the colour of the desktop the session runs: the first name in
// XDG_CURRENT_DESKTOP (a colon-separated list) that is known. Nothing in a
// session with no desktop this program knows: a bare window manager, whose
// background is the X root window's.
TLeggiColore DesktopDellaSessione()
{
    const char *variabile = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view nomi = variabile != nullptr ? variabile : "";
    while (!nomi.empty()) {
        const auto fine = nomi.find(':');
        const std::string_view nome = nomi.substr(0, fine);
        for (const TNomeDesktop &noto : NomiDesktop) {
            if (MinuscoloAscii(nome) == MinuscoloAscii(noto.nome))
                return noto.colore;
        }
        nomi = fine == std::string_view::npos ? std::string_view() : nomi.substr(fine + 1);
    }
    return nullptr;
}

bool SessionePlasma()
{
    return DesktopDellaSessione() == LeggiColorePlasma;
}

std::string Variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    return std::string(nome) + (valore != nullptr && *valore != '\0' ? std::string("=") + valore : " non impostata");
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

void PreparaProcessoDesktop()
{
    EscludiAvvioBusSessione();
}

// A session that names a known desktop has its backend; any other with an
// X display has the X root.
std::optional<std::string> SessioneSenzaDesktop()
{
    const char *display = std::getenv("DISPLAY");
    if (DesktopDellaSessione() != nullptr || (display != nullptr && *display != '\0'))
        return std::nullopt;
    return "nessun desktop noto in questa sessione (" + Variabile("XDG_CURRENT_DESKTOP") + ", "
        + Variabile("XDG_SESSION_TYPE") + ", nessun display X): il colore di sfondo non si può leggere né assegnare";
}

// Only Plasma's shell may come on the bus after the logon's programs start.
void ImpostaAttesaDesktop(std::chrono::milliseconds attesa)
{
    ImpostaAttesaShellPlasma(attesa);
}

// Only the session's own desktop: another desktop's setting says nothing of
// what this session shows (GNOME's key keeps the colour of the last GNOME
// logon whatever ran since).
std::optional<TColor> LeggiColoreFondoSessione()
{
    const TLeggiColore desktop = DesktopDellaSessione();
    return desktop != nullptr ? desktop() : LeggiColoreSessioneX11();
}

TColor LeggiColoreFondoWindows()
{
    return LeggiColoreFondoSessione().value_or(0);
}

// Every desktop present keeps the colour for later logons, whichever of them
// the user logs on to next; the X root window shows it at once where no
// desktop draws over it. Plasma's shell comes first: in its own session a
// shell that is not there stops the assignment before anything is written.
void ScriviColoreFondoWindows(TColor colore)
{
    // The caller says what failed; this says why.
    if (const auto motivo = SessioneSenzaDesktop())
        throw std::runtime_error(*motivo);
    const TColor rgb = ColorToRGB(colore);
    ScriviColorePlasma(rgb, SessionePlasma());
    ScriviColoreGSettings(rgb);
    ScriviColoreXfce(rgb);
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

TDesktopSessione DescriviDesktopSessione()
{
    const char *variabile = std::getenv("XDG_CURRENT_DESKTOP");
    const std::string nomi = variabile != nullptr && *variabile != '\0'
        ? std::string("XDG_CURRENT_DESKTOP=") + variabile
        : std::string("XDG_CURRENT_DESKTOP non impostata");
    const TLeggiColore desktop = DesktopDellaSessione();
    if (desktop == nullptr) {
        const char *display = std::getenv("DISPLAY");
        const std::string schermo = display != nullptr ? display : "";
        return {"X11, la finestra radice (nessun desktop noto: " + nomi + ")",
                schermo.empty() ? "nessuno schermo (DISPLAY non è impostata)"
                                : "la finestra radice dello schermo " + schermo
                        + " non mostra un colore impostato (un'immagine, lo sfondo del server X, o lo schermo non è "
                          "raggiungibile)"};
    }
    const auto gsettings = [&](const char *schema) -> TDesktopSessione {
        return {std::string("GSettings ") + schema + " (" + nomi + ")",
                std::string("lo schema ") + schema
                    + " non è installato, il colore non è mai stato impostato o lo sfondo non è a tinta unita"};
    };
    if (desktop == ColoreGnome)
        return gsettings(SchemaSfondoGnome);
    if (desktop == ColoreCinnamon)
        return gsettings(SchemaSfondoCinnamon);
    if (desktop == ColoreMate)
        return gsettings(SchemaSfondoMate);
    if (desktop == LeggiColoreXfce)
        return {"xfconf, canale xfce4-desktop (" + nomi + ")",
                "xfconfd non è in esecuzione sul bus della sessione, o lo sfondo non è un solo colore a tinta unita"};
    return {"il desktop di " + nomi, "il desktop non dà un colore a tinta unita"};
}
