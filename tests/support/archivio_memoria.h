#pragma once

#include "settings/archivio_impostazioni.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A settings store kept in memory, for the rules: what it holds, where it
// fails (each failure's reason, as the real store gives it after where), and
// every save, in order.
class TArchivioMemoria : public TArchivioImpostazioni
{
public:
    TImpostazioniLette Salvate;
    std::optional<std::string> GuastoApertura;
    std::optional<std::string> GuastoLettura;
    std::optional<std::string> GuastoScrittura;
    std::vector<std::string> Scritture;
    int Letture = 0;

    std::string Descrizione() const override { return "Database prova:impostazioni, utente VELATURO"; }
    void Apri() override
    {
        Fallisci(GuastoApertura);
        FAperto = true;
    }
    TImpostazioniLette Leggi() override
    {
        if (!FAperto)
            throw std::logic_error("letto prima di aprire");
        ++Letture;
        Fallisci(GuastoLettura);
        return Salvate;
    }
    void SalvaColoreCorvida(const std::string &testo) override
    {
        Fallisci(GuastoScrittura);
        Salvate.ColoreCorvida = testo;
        Scritture.push_back("colore " + testo);
    }
    void SalvaAssegnazioneAutomatica(const std::string &testo) override
    {
        Fallisci(GuastoScrittura);
        Salvate.AssegnazioneAutomatica = testo;
        Scritture.push_back("assegnazione " + testo);
    }

private:
    void Fallisci(const std::optional<std::string> &guasto) const
    {
        if (guasto)
            throw std::runtime_error(Descrizione() + ": " + *guasto);
    }

    bool FAperto = false;
};
