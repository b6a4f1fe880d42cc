#pragma once

#include "app/vista_main.h"

#include <optional>
#include <string>

// A view that shows nothing and keeps the last value of each display, to
// show it later on another view: the state can start before its window
// exists. With no display call made, it shows nothing.
class TVistaDifferita : public TVistaMain
{
public:
    void MostraColoreDesktop(TColor colore) override
    {
        FColoreDesktop = colore;
        FMotivoIgnoto.reset();
    }
    void MostraColoreDesktopIgnoto(const std::string &motivo) override
    {
        FColoreDesktop.reset();
        FMotivoIgnoto = motivo;
    }
    void MostraColoreCorvida(TColor colore) override { FColoreCorvida = colore; }
    void MostraAssegnazioneAutomatica(bool attiva) override { FAssegnazione = attiva; }

    // Shows on `vista` what was shown here, in the order of the start-up.
    void Ripeti(TVistaMain &vista) const
    {
        if (FColoreDesktop)
            vista.MostraColoreDesktop(*FColoreDesktop);
        if (FMotivoIgnoto)
            vista.MostraColoreDesktopIgnoto(*FMotivoIgnoto);
        if (FColoreCorvida)
            vista.MostraColoreCorvida(*FColoreCorvida);
        if (FAssegnazione)
            vista.MostraAssegnazioneAutomatica(*FAssegnazione);
    }

private:
    std::optional<TColor> FColoreDesktop;
    std::optional<std::string> FMotivoIgnoto;
    std::optional<TColor> FColoreCorvida;
    std::optional<bool> FAssegnazione;
};
