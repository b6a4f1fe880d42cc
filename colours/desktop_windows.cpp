// The Windows desktop: the colour lives in the user's registry for later
// logons and in the system colour COLOR_BACKGROUND for the current one
// (sfondo_desktop_windows.cpp).
#include "colours/desktop.h"
#include "colours/sfondo_desktop.h"

namespace {

class TDesktopWindows : public TDesktop
{
public:
    std::string Descrizione() const override { return DescriviDesktopSessione().Nome; }
    // The registry and the system colours are there in every session.
    std::optional<std::string> SenzaDesktop() const override { return std::nullopt; }
    TColoreDesktop LeggiColore() override
    {
        return {LeggiColoreFondoSessione(), DescriviDesktopSessione().MotivoSenzaColore};
    }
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
