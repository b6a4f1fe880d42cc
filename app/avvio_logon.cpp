#include "app/avvio_logon.h"

#include "colours/sessione_desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// A stored text as a person can read it in one line of a log: quoted,
// control characters as \xNN, and shortened past a length.
std::string TestoLeggibile(std::string_view testo)
{
    constexpr std::size_t Massimo = 40;
    std::size_t taglio = std::min(testo.size(), Massimo);
    // Not inside a character of several bytes.
    while (taglio > 0 && taglio < testo.size() && (static_cast<unsigned char>(testo[taglio]) & 0xC0) == 0x80)
        --taglio;
    std::string mostrato = "\"";
    for (std::size_t i = 0; i < taglio; ++i) {
        const auto c = static_cast<unsigned char>(testo[i]);
        if (c < 0x20 || c == 0x7F) {
            char codice[5];
            std::snprintf(codice, sizeof codice, "\\x%02X", c);
            mostrato += codice;
        } else {
            mostrato += static_cast<char>(c);
        }
    }
    mostrato += "\"";
    if (taglio < testo.size())
        mostrato += "… (" + std::to_string(testo.size()) + " caratteri)";
    return mostrato;
}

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
                                 : "il testo salvato " + TestoLeggibile(testo) + " non è un colore");
}
