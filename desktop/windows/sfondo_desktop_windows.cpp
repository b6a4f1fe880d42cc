// Windows backend of sfondo_desktop.h: the colour lives in the user's
// registry for later logons and in the system colour COLOR_BACKGROUND for
// the current one.
#include "desktop/sfondo_desktop.h"
#include "desktop/windows/sfondo_desktop_windows.h"

#include "colours/testo_colore.h"
#include "desktop/windows/testo_registro.h"
#include "common/testo.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <string>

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

namespace {

std::optional<TChiaveRegistro> ApriColori()
{
    return TChiaveRegistro::Apri(HKEY_CURRENT_USER, PercorsoColori, KEY_READ);
}

} // namespace

// The registry value is what the desktop shows; a value that is missing or
// is not a colour leaves the colour unknown, so that it is assigned.
std::optional<TColor> LeggiColoreFondoSessione()
{
    return LeggiSfondoDallaChiave(ApriColori()).Colore;
}

// The reason is that of the value as it is now.
TDesktopSessione DescriviDesktopSessione()
{
    TDesktopSessione desktop{"Windows, registro HKEY_CURRENT_USER\\Control Panel\\Colors, valore Background", ""};
    try {
        desktop.MotivoSenzaColore = LeggiSfondoDallaChiave(ApriColori()).Motivo;
    } catch (const std::exception &errore) {
        desktop.MotivoSenzaColore = errore.what();
    }
    return desktop;
}

TSfondoLetto LeggiSfondoDellaSessione()
{
    return LeggiSfondoDallaChiave(ApriColori());
}

TColor LeggiColoreFondoWindows()
{
    return LeggiColoreFondoSessione().value_or(0);
}

TSfondoLetto LeggiSfondoDallaChiave(const std::optional<TChiaveRegistro> &chiave)
{
    if (!chiave)
        return {std::nullopt, "la chiave HKEY_CURRENT_USER\\Control Panel\\Colors non esiste o non si può leggere"};
    const auto testo = chiave->LeggiTesto(ValoreSfondo);
    if (!testo)
        return {std::nullopt, "il valore Background non c'è"};
    const std::string utf8 = Utf16InUtf8(*testo);
    if (const auto colore = TestoRegistroInColore(utf8))
        return {colore, ""};
    return {std::nullopt, "il valore Background «" + TestoLeggibile(utf8)
                              + "» non è tre numeri da 0 a 255 separati da uno spazio"};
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
