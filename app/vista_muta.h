#pragma once

#include "app/vista_main.h"

// A view that shows nothing: for the modes with no window.
class TVistaMuta : public TVistaMain
{
public:
    void MostraColoreDesktop(TColor) override {}
    void MostraColoreCorvida(TColor) override {}
    void MostraAssegnazioneAutomatica(bool) override {}
};
