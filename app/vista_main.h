#pragma once

#include "colours/colore.h"

// What the main window shows of TStatoMain's state. The window implements it;
// the silent mode uses an implementation that shows nothing.
class TVistaMain
{
public:
    virtual ~TVistaMain() = default;

    virtual void MostraColoreWindows(TColor colore) = 0;
    virtual void MostraColoreCorvida(TColor colore) = 0;
    // Shows the automatic-assignment switch without running its command.
    virtual void MostraAssegnazioneAutomatica(bool attiva) = 0;
};
