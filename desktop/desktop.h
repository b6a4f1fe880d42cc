#pragma once

#include "colours/colore.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// The colour a desktop shows, or why it is not known.
struct TColoreDesktop {
    std::optional<TColor> Colore;
    // When there is no colour: one Italian sentence saying why (nothing set,
    // a picture, a settings file that cannot be read, ...).
    std::string Motivo;
    // A picture the desktop draws over its colour, in Italian with the keys
    // that say so: "un'immagine copre il colore: picture-uri 'file:///...',
    // picture-options 'zoom'". Empty when it draws none. Without a Colore the
    // picture is why the colour is not known (Motivo says it too); with one,
    // the site keeps its pictures and the colour is set behind it.
    std::string Immagine = {};
};

// The current user's desktop, as the start-up and the window use it. The
// real one (DesktopDellaSessione) is built once per process by the entry;
// the tests give the state a fake.
class TDesktop
{
public:
    virtual ~TDesktop() = default;

    // The desktop and where it keeps its colour, in Italian, for a person
    // checking the desk.
    virtual std::string Descrizione() const = 0;

    // Why nothing can be read or assigned in this session, when no backend
    // knows it: one Italian sentence naming the session. Nothing otherwise.
    virtual std::optional<std::string> SenzaDesktop() const = 0;

    // The colour the desktop shows now, or why it is not known. A desktop
    // that keeps no colour of its own differs from every colour. Throws
    // std::runtime_error when the reading itself fails.
    virtual TColoreDesktop LeggiColore() = 0;

    // Stores the colour (RGB) for later logons, shows it in the session and
    // tells running programs. Throws std::runtime_error saying why when the
    // desktop refuses it or does not keep it; the desktop is then as it was.
    virtual void AssegnaColore(TColor rgb) = 0;

    // What AssegnaColore would meet, found out without writing anything:
    // throws what AssegnaColore would throw, as far as it can be known
    // beforehand (the settings file can be read and is valid, its folder may
    // be written, the key is not locked, the daemon or shell answers).
    virtual void ProvaAssegnazione(TColor rgb) = 0;

    // What an assignment does with a picture the desktop draws: by default
    // it turns the picture off in the same change, so that the colour shows;
    // a site that keeps its pictures has the colour written behind them, and
    // a colour set behind a picture then reads as set (with the picture in
    // TColoreDesktop::Immagine). Set once the site's parameters are read.
    virtual void ImpostaMantieniImmagini(bool mantieni) { FMantieniImmagini = mantieni; }
    bool MantieniImmagini() const { return FMantieniImmagini; }

    // At logon the session's desktop may still be starting (Plasma's
    // shell): from now on, reading and assigning wait this long at most for
    // it. No wait unless set.
    virtual void ImpostaAttesaAllAvvio(std::chrono::milliseconds attesa)
    {
        FAttesa = attesa;
        FFineAttesa = std::chrono::steady_clock::now() + attesa;
    }
    std::chrono::milliseconds AttesaAllAvvio() const { return FAttesa; }
    std::chrono::steady_clock::time_point FineAttesaAllAvvio() const { return FFineAttesa; }

private:
    bool FMantieniImmagini = false;
    std::chrono::milliseconds FAttesa{0};
    std::chrono::steady_clock::time_point FFineAttesa{};
};

// The desktop of this process's session, with this platform's backends.
std::unique_ptr<TDesktop> DesktopDellaSessione();
