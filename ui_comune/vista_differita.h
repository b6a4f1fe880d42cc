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
        FImmagine.reset();
    }
    void MostraColoreDesktopIgnoto(const std::string &motivo) override
    {
        FColoreDesktop.reset();
        FMotivoIgnoto = motivo;
        FImmagine.reset();
    }
    void MostraImmagineDesktop(const std::string &immagine) override { FImmagine = immagine; }
    void MostraColoreCorvida(TColor colore) override { FColoreCorvida = colore; }
    void MostraAssegnazioneAutomatica(bool attiva) override { FAssegnazione = attiva; }

    // Shows on `vista` what was shown here, in the order of the start-up.
    void Ripeti(TVistaMain &vista) const
    {
        if (FColoreDesktop)
            vista.MostraColoreDesktop(*FColoreDesktop);
        if (FMotivoIgnoto)
            vista.MostraColoreDesktopIgnoto(*FMotivoIgnoto);
        if (FImmagine)
            vista.MostraImmagineDesktop(*FImmagine);
        if (FColoreCorvida)
            vista.MostraColoreCorvida(*FColoreCorvida);
        if (FAssegnazione)
            vista.MostraAssegnazioneAutomatica(*FAssegnazione);
    }

private:
    std::optional<TColor> FColoreDesktop;
    std::optional<std::string> FMotivoIgnoto;
    std::optional<std::string> FImmagine;
    std::optional<TColor> FColoreCorvida;
    std::optional<bool> FAssegnazione;
};
