// The Windows desktop: the colour lives in the user's registry for later
// logons and in the system colour COLOR_BACKGROUND for the current one
// (sfondo_desktop_windows.cpp); a picture in the user's Wallpaper is drawn
// over it (immagine_desktop_windows.cpp).
#include "desktop/desktop.h"
#include "desktop/windows/immagine_desktop_windows.h"
#include "desktop/sfondo_desktop.h"
#include "desktop/windows/sfondo_desktop_windows.h"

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
    // so that it is assigned; so does a picture over it, unless the site
    // keeps its pictures.
    TColoreDesktop LeggiColore() override
    {
        return ColoreConImmagine(LeggiSfondoDellaSessione(), LeggiImmagineDellaSessione(), MantieniImmagini());
    }

    // The picture goes after the colour is set, so that the desktop redraws
    // in the new colour; a key that will not let it go stops the assignment
    // before anything is written.
    void AssegnaColore(TColor rgb) override
    {
        if (!MantieniImmagini())
            ProvaRimozioneImmagine();
        ScriviColoreFondoWindows(rgb);
        if (!MantieniImmagini())
            TogliImmagineDesktop();
    }

    // The colour's own key that will not open for writing is skipped by the
    // write, and the session's colour is always taken; the picture's key is
    // what may refuse.
    void ProvaAssegnazione(TColor) override
    {
        if (!MantieniImmagini())
            ProvaRimozioneImmagine();
    }
};

} // namespace

std::unique_ptr<TDesktop> DesktopDellaSessione()
{
    return std::make_unique<TDesktopWindows>();
}
