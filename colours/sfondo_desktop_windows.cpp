// Windows backend of sfondo_desktop.h: the colour lives in the user's
// registry for later logons and in the system colour COLOR_BACKGROUND for
// the current one.
#include "colours/sfondo_desktop.h"

#include "colours/chiave_registro_windows.h"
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

TColor LeggiColoreFondoWindows()
{
    const auto chiave = TChiaveRegistro::Apri(HKEY_CURRENT_USER, PercorsoColori, KEY_READ);
    if (!chiave || !chiave->EsisteValore(ValoreSfondo))
        return 0;
    return TestoRegistroInColore(Utf16InUtf8(chiave->LeggiTesto(ValoreSfondo)));
}

void ScriviColoreFondoWindows(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    const std::wstring testo = Utf8InUtf16(ColoreInTestoRegistro(rgb));

    // A key that will not open for writing is skipped: the current logon
    // still gets the colour. The key is closed before the session changes.
    if (auto chiave = TChiaveRegistro::ApriOCrea(HKEY_CURRENT_USER, PercorsoColori, KEY_WRITE))
        chiave->ScriviTesto(ValoreSfondo, testo);

    const INT elemento = COLOR_BACKGROUND;
    const COLORREF valore = static_cast<COLORREF>(rgb);
    SetSysColors(1, &elemento, &valore);
    PostMessageW(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
}
