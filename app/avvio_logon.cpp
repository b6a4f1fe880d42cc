/*
 * Runs the logon start-up once against a desktop and a settings archive, then gathers what the
 * state holds afterwards into one result. The short overload supplies a mute view and a fresh
 * state, and the other does the work. The two text functions build their messages only from the
 * values passed to them.
 */
#include "app/avvio_logon.h"
#include "app/vista_muta.h"

#include "colours/colore_hex.h"
#include "colours/sessione_desktop.h"
#include "parameters/nomi_parametri.h"
#include "common/testo.h"

#include <chrono>
#include <string_view>

namespace {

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
    // Checked before Avvia, so in a session with no desktop the archive is not opened here and the
    // other result fields keep their defaults.
    if (auto motivo = desktop.SenzaDesktop()) {
        risultato.Esito = TEsitoAvvio::SenzaDesktop;
        risultato.MotivoSenzaDesktop = std::move(*motivo);
        return risultato;
    }
    // Must come before Avvia, which reads the desktop colour right after opening the archive.
    ImpostaAttesaDesktop(AttesaDesktop);
    risultato.Esito = stato.Avvia(archivio);
    risultato.Lette = stato.Lette();
    risultato.Desktop = stato.DesktopLetto();
    // When pictures are not kept the field stays empty, and AvvisoImmagineRimasta then gives no
    // value.
    if (desktop.MantieniImmagini())
        risultato.ImmagineRimasta = risultato.Desktop.Immagine;
    risultato.ColoreCorvida = stato.ColoreCorvida();
    risultato.Database = stato.DescrizioneDatabase();
    return risultato;
}

std::optional<std::string> AvvisoImmagineRimasta(TEsitoAvvio esito, TColor corvida,
                                                 const std::string &immagineRimasta)
{
    if (esito != TEsitoAvvio::Assegnato || immagineRimasta.empty())
        return std::nullopt;
    return "colore Corvida " + ColorToHex(corvida) + " assegnato dietro l'immagine dello sfondo, che resta ("
        + ParametroMantieniImmagine + " 1): " + immagineRimasta;
}

std::string AvvisoColoreMancante(std::int32_t utente, const TRisultatoLogon &risultato)
{
    const std::string &testo = risultato.Lette.ColoreCorvida;
    // The size is added only above 40 bytes: a stored text of 41 bytes gets " (41 byte)", one of
    // 40 gets nothing.
    return "nessun colore Corvida valido per il codice utente " + std::to_string(utente) + " (" + risultato.Database
        + "): " + (testo.empty() ? std::string("nessun colore salvato")
                                 : "il testo salvato \"" + TestoLeggibile(testo) + "\""
                                       + (testo.size() > 40 ? " (" + std::to_string(testo.size()) + " byte)" : "")
                                       + " non è un colore");
}
