#pragma once

#include "colours/desktop.h"

#include <string>

// One of the places where a Linux desktop keeps its background: a GSettings
// schema, Xfce's settings daemon, Plasma's shell, the X root window. The
// session's desktop (desktop_linux.cpp) reads its colour from the one its
// session runs, and assigns through all of them.
class TSfondoLinux
{
public:
    virtual ~TSfondoLinux() = default;

    // Where it keeps the colour, in Italian; `nomi` says what the session
    // calls its desktop.
    virtual std::string Descrizione(const std::string &nomi) const = 0;
    // The colour it shows, or why it is not known.
    virtual TColoreDesktop Leggi() = 0;
    // `sessioneSua`: the session runs this desktop, so a desktop that cannot
    // take the colour is a failure, not one to skip.
    virtual void Scrivi(TColor rgb, bool sessioneSua) = 0;
    // What Scrivi would meet, without writing.
    virtual void ProvaScrittura(TColor rgb, bool sessioneSua) = 0;
};
