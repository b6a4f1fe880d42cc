#pragma once

#include "desktop/desktop.h"
#include "desktop/immagine_desktop.h"
#include "desktop/linux/sfondo_plasma.h"

#include <optional>
#include <string>

// A picture a desktop draws over its colour, as its settings say it.
// What a desktop's settings say it draws: the solid colour set in them (none
// when it is not set or not solid), and the picture over it.
struct TSfondoLetto {
    std::optional<TColor> colore;
    std::optional<TImmagineDesktop> immagine;
    // Why the desktop draws neither, when it draws nothing from these
    // settings (MATE told not to draw the background). Empty otherwise.
    std::string nonDisegnato = {};
};

// One of the places where a Linux desktop keeps its background: a GSettings
// schema, Xfce's settings daemon, Plasma's shell, the X root window. The
// session's desktop (desktop_linux.cpp) reads its colour from the one its
// session runs, and assigns through all of them.
// What the desktop is told for every read and write: whether the site keeps
// its pictures (TDesktop::MantieniImmagini) and how long to wait for a
// desktop still starting (TDesktop::ImpostaAttesaAllAvvio).
struct TRegoleSfondo {
    bool mantieniImmagini = false;
    TAttesaShell attesa;
};

class TSfondoLinux
{
public:
    virtual ~TSfondoLinux() = default;

    // Where it keeps the colour, in Italian; `nomi` says what the session
    // calls its desktop.
    virtual std::string Descrizione(const std::string &nomi) const = 0;
    // The colour it shows, or why it is not known. With the site's pictures
    // kept, a colour set behind a picture reads as set.
    virtual TColoreDesktop Leggi(const TRegoleSfondo &regole) = 0;
    // `sessioneSua`: the session runs this desktop, so a desktop that cannot
    // take the colour is a failure, not one to skip. Unless the site keeps
    // its pictures, a picture drawn over the colour is turned off in the
    // same change.
    virtual void Scrivi(TColor rgb, bool sessioneSua, const TRegoleSfondo &regole) = 0;
    // What Scrivi would meet, without writing.
    virtual void ProvaScrittura(TColor rgb, bool sessioneSua, const TRegoleSfondo &regole) = 0;
};
