#include "app/avvio_logon.h"

#include "colours/sessione_desktop.h"
#include "common/testo.h"

#include <chrono>
#include <string_view>

namespace {

// Nothing to show with no window.
class TVistaMuta : public TVistaMain
{
public:
    void MostraColoreWindows(TColor) override {}
    void MostraColoreCorvida(TColor) override {}
    void MostraAssegnazioneAutomatica(bool) override {}
};

// At logon the desktop may come up after this program starts (Plasma's
// shell): reading and assigning the colour wait for it this long at most,
// well within the start-up's time limit.
constexpr std::chrono::seconds AttesaDesktop{15};

} // namespace

TRisultatoLogon EseguiAvvioAlLogon(TArchivioImpostazioni &archivio, TDesktop &desktop)
{
    TVistaMuta vista;
    TStatoMain stato(vista, desktop);
    return EseguiAvvioAlLogon(archivio, desktop, stato);
}

TRisultatoLogon EseguiAvvioAlLogon(TArchivioImpostazioni &archivio, TDesktop &desktop, TStatoMain &stato)
{
    TRisultatoLogon risultato;
    if (auto motivo = desktop.SenzaDesktop()) {
        risultato.Esito = TEsitoAvvio::SenzaDesktop;
        risultato.MotivoSenzaDesktop = std::move(*motivo);
        return risultato;
    }
    ImpostaAttesaDesktop(AttesaDesktop);
    risultato.Esito = stato.Avvia(archivio);
    risultato.Lette = stato.Lette();
    risultato.Desktop = stato.DesktopLetto();
    risultato.ColoreCorvida = stato.ColoreCorvida();
    risultato.Database = stato.DescrizioneDatabase();
    return risultato;
}

std::string AvvisoColoreMancante(std::int32_t utente, const TRisultatoLogon &risultato)
{
    const std::string &testo = risultato.Lette.ColoreCorvida;
    return "nessun colore Corvida valido per il codice utente " + std::to_string(utente) + " (" + risultato.Database
        + "): " + (testo.empty() ? std::string("nessun colore salvato")
                                 : "il testo salvato \"" + TestoLeggibile(testo) + "\""
                                       + (testo.size() > 40 ? " (" + std::to_string(testo.size()) + " byte)" : "")
                                       + " non è un colore");
}
