#pragma once

#include "colours/colore.h"

#include <optional>
#include <string>

// What the main window shows of TStatoMain's state. The window implements it;
// the silent mode uses an implementation that shows nothing.
class TVistaMain
{
public:
    virtual ~TVistaMain() = default;

    // Each shows the colour, resolved once (ColorToRGB), as its hex text (as
    // ColorToHex gives it) in its box and as the fill of its swatch.
    virtual void MostraColoreDesktop(TColor colore) = 0;
    // Shows that no desktop colour can be read in this session, and why (no
    // desktop backend knows the session: one Italian sentence). A view that
    // has no way of its own shows it as any unknown colour, black.
    virtual void MostraColoreDesktopIgnoto(const std::string &motivo)
    {
        static_cast<void>(motivo);
        MostraColoreDesktop(0);
    }
    // A remark on the desktop colour last shown: a picture the desktop draws
    // over it (TColoreDesktop::Immagine), in Italian; empty when there is
    // none. A view with no room for it leaves it out.
    virtual void MostraImmagineDesktop(const std::string &immagine) { static_cast<void>(immagine); }
    virtual void MostraColoreCorvida(TColor colore) = 0;
    // Shows the automatic-assignment switch without running its command.
    virtual void MostraAssegnazioneAutomatica(bool attiva) = 0;
};

// What a window does besides showing the state, for its commands
// (TComandiMain): the preview and the boxes it opens. Each box is modal and
// returns once the user has closed it.
class TVistaFinestra : public TVistaMain
{
public:
    // Fills the Corvida swatch alone, leaving the box's text as typed.
    virtual void MostraAnteprimaCorvida(TColor rgb) = 0;
    // The report of a failed command: the error box titled "Velaturo", owned
    // by the window, which stays open.
    virtual void MostraErrore(const std::string &messaggio) = 0;
    // The report of a failed start-up: the "Error" box with the whole text,
    // whose lines are broken by CR LF.
    virtual void MostraErroreAvvio(const std::string &testo) = 0;
    // The system's colour dialog, preset to `rgb`: the colour the user
    // confirmed, or nothing when cancelled.
    virtual std::optional<TColor> ScegliColore(TColor rgb) = 0;
};
