#pragma once

#include "desktop/desktop.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A desktop for the rules: the colour it shows (or why none), a session no
// backend knows, where it fails, and every colour assigned or tried.
class TDesktopRegistrato : public TDesktop
{
public:
    TColoreDesktop Mostrato{0x302010, {}};
    std::optional<std::string> SenzaSessione;
    std::optional<std::string> GuastoLettura;
    std::optional<std::string> GuastoScrittura;
    std::vector<TColor> Assegnati;
    std::vector<TColor> Provati;

    std::string Descrizione() const override { return "desktop di prova"; }
    std::optional<std::string> SenzaDesktop() const override { return SenzaSessione; }
    TColoreDesktop LeggiColore() override
    {
        if (GuastoLettura)
            throw std::runtime_error(*GuastoLettura);
        return Mostrato;
    }
    void AssegnaColore(TColor rgb) override
    {
        if (GuastoScrittura)
            throw std::runtime_error(*GuastoScrittura);
        Assegnati.push_back(rgb);
        // As the real desktops do: a picture goes unless the site keeps it.
        Mostrato = {rgb, {}, MantieniImmagini() ? Mostrato.Immagine : std::string()};
    }
    void ProvaAssegnazione(TColor rgb) override
    {
        Provati.push_back(rgb);
        if (GuastoScrittura)
            throw std::runtime_error(*GuastoScrittura);
    }
};
