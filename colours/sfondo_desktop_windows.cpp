// Windows backend of sfondo_desktop.h: the colour lives in the user's
// registry for later logons and in the system colour COLOR_BACKGROUND for
// the current one.
#include "colours/sfondo_desktop.h"
#include "colours/sfondo_desktop_windows.h"

#include "colours/testo_colore.h"

#include <windows.h>

namespace {

const std::wstring PercorsoColori = L"Control Panel\\Colors";
const std::wstring ValoreSfondo = L"Background";

} // namespace

TColor ColorToRGB(TColor colore)
{
    if (EColoreDiSistema(colore))
        return static_cast<TColor>(GetSysColor(IndiceColoreDiSistema(colore)));
    return colore;
}

void PreparaProcessoDesktop() {}

// The registry value is what the desktop shows, or black when there is none.
std::optional<TColor> LeggiColoreFondoSessione()
{
    return LeggiColoreFondoWindows();
}

TDesktopSessione DescriviDesktopSessione()
{
    return {"Windows, registro HKEY_CURRENT_USER\\Control Panel\\Colors, valore Background", ""};
}

TColor LeggiColoreFondoWindows()
{
    return LeggiColoreFondoDallaChiave(
        TChiaveRegistro::Apri(HKEY_CURRENT_USER, PercorsoColori, KEY_READ));
}

TColor LeggiColoreFondoDallaChiave(const std::optional<TChiaveRegistro> &chiave)
{
    if (!chiave)
        return 0;
    const auto testo = chiave->LeggiTesto(ValoreSfondo);
    return testo ? TestoRegistroInColore(Utf16InUtf8(*testo)) : 0;
}

void ScriviColoreFondoWindows(TColor colore)
{
    // A key that will not open for writing is skipped: the current logon
    // still gets the colour.
    ScriviColoreFondoNellaChiave(
        TChiaveRegistro::ApriOCrea(HKEY_CURRENT_USER, PercorsoColori, KEY_WRITE), colore);
}

void ScriviColoreFondoNellaChiave(std::optional<TChiaveRegistro> chiave, TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    // The key is closed before the session changes.
    if (chiave) {
        chiave->ScriviTesto(ValoreSfondo, Utf8InUtf16(ColoreInTestoRegistro(rgb)));
        chiave.reset();
    }

    const INT elemento = COLOR_BACKGROUND;
    const COLORREF valore = static_cast<COLORREF>(rgb);
    SetSysColors(1, &elemento, &valore);
    PostMessageW(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
}
