#pragma once

#include "app/vista_main.h"
#include "colours/colore_hex.h"

#include <string>
#include <vector>

// Records what TStatoMain asks its window to show, in order.
class TVistaRegistrata : public TVistaMain
{
public:
    void MostraColoreWindows(TColor colore) override { Eventi.push_back("Windows " + ColorToHex(colore)); }
    void MostraColoreWindowsIgnoto(const std::string &motivo) override
    {
        Eventi.push_back("Windows ignoto: " + motivo);
    }
    void MostraColoreCorvida(TColor colore) override { Eventi.push_back("Corvida " + ColorToHex(colore)); }
    void MostraAssegnazioneAutomatica(bool attiva) override
    {
        Eventi.push_back(attiva ? "Switch on" : "Switch off");
    }

    std::vector<std::string> Eventi;
};
