/*
 * Passes what a logon has to say to SegnalaAvviso and SegnalaFallimento, and lets it run on the
 * real store and desktop, handed back as they came. A failure told through Fallimento is
 * remembered and becomes the exit code.
 */
#include "logon/resoconto.h"

#include "app/messaggi_avvio.h"
#include "reports/rapporto.h"

namespace {

class TResocontoNeiRegistri : public TResoconto
{
public:
    // Goes round Fallimento, so FFallito is not set; the time limits' texts already open with
    // TestoAvvioFallito.
    TSorvegliante::TRapporto RapportoScadenza() const override { return SegnalaFallimento; }
    void ParametriLetti(const TParametri &parametri) override
    {
        for (const std::string &avviso : parametri.RigheScartate)
            Avviso(avviso);
    }
    void Fallimento(const std::string &messaggio) override
    {
        SegnalaFallimento(std::string(TestoAvvioFallito) + messaggio);
        FFallito = true;
    }
    TArchivioImpostazioni &Archivio(TArchivioTABX &reale) override { return reale; }
    TDesktop &Desktop(TDesktop &reale) override { return reale; }
    void Esito(const std::optional<TRisultatoLogon> &risultato, const TParametri &parametri,
               const std::string &fallimento) override
    {
        // Fallimento puts TestoAvvioFallito in front, so `fallimento` comes here without it.
        if (!risultato) {
            Fallimento(fallimento);
            return;
        }
        if (const auto avviso = DettoDelLogon(*risultato, parametri.CodiceUtente).Avviso)
            Avviso(*avviso);
    }
    void Avviso(const std::string &riga) override { SegnalaAvviso(riga); }
    int CodiceUscita() const override { return FFallito ? 1 : 0; }

private:
    bool FFallito = false;
};

} // namespace

std::unique_ptr<TResoconto> ResocontoNeiRegistri()
{
    return std::make_unique<TResocontoNeiRegistri>();
}
