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
    void MostraColoreWindows(TColor colore) override
    {
        FColoreWindows = colore;
        FMotivoIgnoto.reset();
    }
    void MostraColoreWindowsIgnoto(const std::string &motivo) override
    {
        FColoreWindows.reset();
        FMotivoIgnoto = motivo;
    }
    void MostraColoreCorvida(TColor colore) override { FColoreCorvida = colore; }
    void MostraAssegnazioneAutomatica(bool attiva) override { FAssegnazione = attiva; }

    // Shows on `vista` what was shown here, in the order of the start-up.
    void Ripeti(TVistaMain &vista) const
    {
        if (FColoreWindows)
            vista.MostraColoreWindows(*FColoreWindows);
        if (FMotivoIgnoto)
            vista.MostraColoreWindowsIgnoto(*FMotivoIgnoto);
        if (FColoreCorvida)
            vista.MostraColoreCorvida(*FColoreCorvida);
        if (FAssegnazione)
            vista.MostraAssegnazioneAutomatica(*FAssegnazione);
    }

private:
    std::optional<TColor> FColoreWindows;
    std::optional<std::string> FMotivoIgnoto;
    std::optional<TColor> FColoreCorvida;
    std::optional<bool> FAssegnazione;
};
