#pragma once

#include "desktop/desktop.h"

#include <optional>
#include <string>

// A desktop run dry, for the check: read for real, and assigned only in
// trial (TDesktop::ProvaAssegnazione), which fails where the real
// assignment would; the colour assigned is recorded instead of written.
class TDesktopInProva : public TDesktop
{
public:
    explicit TDesktopInProva(TDesktop &reale) : FReale(reale)
    {
        TDesktop::ImpostaMantieniImmagini(reale.MantieniImmagini());
    }

    std::string Descrizione() const override { return FReale.Descrizione(); }
    std::optional<std::string> SenzaDesktop() const override { return FReale.SenzaDesktop(); }
    TColoreDesktop LeggiColore() override
    {
        // A picture kept stays over the colour that would be assigned.
        if (FAssegnato)
            return {FAssegnato, {}, MantieniImmagini() && FLetto ? FLetto->Immagine : std::string()};
        FLetto = FReale.LeggiColore();
        return *FLetto;
    }
    void AssegnaColore(TColor rgb) override
    {
        FReale.ProvaAssegnazione(rgb);
        FAssegnato = rgb;
    }
    void ProvaAssegnazione(TColor rgb) override { FReale.ProvaAssegnazione(rgb); }
    void ImpostaMantieniImmagini(bool mantieni) override
    {
        TDesktop::ImpostaMantieniImmagini(mantieni);
        FReale.ImpostaMantieniImmagini(mantieni);
    }
    void ImpostaAttesaAllAvvio(std::chrono::milliseconds attesa) override
    {
        TDesktop::ImpostaAttesaAllAvvio(attesa);
        FReale.ImpostaAttesaAllAvvio(attesa);
    }

    // The colour that would have been assigned, when one would.
    const std::optional<TColor> &Assegnato() const { return FAssegnato; }
    // The colour read, when a read was made and did not fail.
    const std::optional<TColoreDesktop> &Letto() const { return FLetto; }

private:
    TDesktop &FReale;
    std::optional<TColor> FAssegnato;
    std::optional<TColoreDesktop> FLetto;
};
