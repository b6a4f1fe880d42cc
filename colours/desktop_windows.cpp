// The Windows desktop: the colour lives in the user's registry for later
// logons and in the system colour COLOR_BACKGROUND for the current one
// (sfondo_desktop_windows.cpp).
#include "colours/desktop.h"
#include "colours/sfondo_desktop.h"
#include "colours/sfondo_desktop_windows.h"

namespace {

class TDesktopWindows : public TDesktop
{
public:
    std::string Descrizione() const override
    {
        return "Windows, registro HKEY_CURRENT_USER\\Control Panel\\Colors, valore Background";
    }
    // The registry and the system colours are there in every session.
    std::optional<std::string> SenzaDesktop() const override { return std::nullopt; }
    // A value that is missing or is not a colour leaves the colour unknown,
    // so that it is assigned.
    TColoreDesktop LeggiColore() override { return LeggiSfondoDellaSessione(); }
    void AssegnaColore(TColor rgb) override { ScriviColoreFondoWindows(rgb); }
    // Nothing to find out beforehand: a key that will not open for writing
    // is skipped by the write, and the session's colour is always taken.
    void ProvaAssegnazione(TColor) override {}
};

} // namespace

std::unique_ptr<TDesktop> DesktopDellaSessione()
{
    return std::make_unique<TDesktopWindows>();
}
