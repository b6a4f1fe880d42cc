#pragma once

#include "app/vista_main.h"
#include "desktop/colore_hex.h"
#include "colours/testo_colore.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Records what the state and the window's commands ask the window to show,
// in order; its boxes answer as the test says.
class TVistaRegistrata : public TVistaFinestra
{
public:
    void MostraColoreDesktop(TColor colore) override { Eventi.push_back("Desktop " + ColorToHex(colore)); }
    void MostraColoreDesktopIgnoto(const std::string &motivo) override
    {
        Eventi.push_back("Desktop ignoto: " + motivo);
    }
    // Only a picture is recorded: every colour shown clears the remark.
    void MostraImmagineDesktop(const std::string &immagine) override
    {
        if (!immagine.empty())
            Eventi.push_back("Picture: " + immagine);
    }
    void MostraColoreCorvida(TColor colore) override { Eventi.push_back("Corvida " + ColorToHex(colore)); }
    void MostraAssegnazioneAutomatica(bool attiva) override
    {
        Eventi.push_back(attiva ? "Switch on" : "Switch off");
    }
    void MostraAnteprimaCorvida(TColor rgb) override { Eventi.push_back("Preview " + TestoEsadecimale(rgb)); }
    void MostraErrore(const std::string &messaggio) override
    {
        Eventi.push_back("Error box");
        Messaggi.push_back(messaggio);
        if (MentreIlBoxEAperto)
            MentreIlBoxEAperto();
    }
    void MostraErroreAvvio(const std::string &testo) override
    {
        Eventi.push_back("Start-up box");
        Messaggi.push_back(testo);
    }
    std::optional<TColor> ScegliColore(TColor rgb) override
    {
        Eventi.push_back("Colour dialog " + TestoEsadecimale(rgb));
        if (DuranteLaScelta)
            DuranteLaScelta();
        return Scelta;
    }

    std::vector<std::string> Eventi;
    std::vector<std::string> Messaggi; // of the boxes, in order
    std::optional<TColor> Scelta;      // what the colour dialog confirms; nothing: cancelled
    std::function<void()> MentreIlBoxEAperto; // what happens while an error box is open
    std::function<void()> DuranteLaScelta;    // and while the colour dialog is
};
