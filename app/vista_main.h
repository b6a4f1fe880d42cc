#pragma once

#include "colours/colore.h"

#include <string>

// What the main window shows of TStatoMain's state. The window implements it;
// the silent mode uses an implementation that shows nothing.
class TVistaMain
{
public:
    virtual ~TVistaMain() = default;

    virtual void MostraColoreWindows(TColor colore) = 0;
    // Shows that no desktop colour can be read in this session, and why (no
    // desktop backend knows the session: one Italian sentence). A view that
    // has no way of its own shows it as any unknown colour, black.
    virtual void MostraColoreWindowsIgnoto(const std::string &motivo)
    {
        static_cast<void>(motivo);
        MostraColoreWindows(0);
    }
    virtual void MostraColoreCorvida(TColor colore) = 0;
    // Shows the automatic-assignment switch without running its command.
    virtual void MostraAssegnazioneAutomatica(bool attiva) = 0;
};
