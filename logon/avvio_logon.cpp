#include "logon/avvio_logon.h"
#include "app/vista_muta.h"

#include "desktop/colore_hex.h"
#include "parameters/nomi_parametri.h"
#include "common/testo.h"

#include <chrono>
#include <exception>
#include <string_view>

namespace {

// At logon the desktop may come up after this program starts (Plasma's
// shell): reading and assigning the colour wait for it this long at most,
// well within the start-up's time limit.
constexpr std::chrono::seconds AttesaDesktop{15};

} // namespace

TRisultatoLogon EseguiAvvioAlLogon(TArchivioImpostazioni &archivio, TDesktop &desktop, bool archivioSenzaDesktop)
{
    TVistaMuta vista;
    TStatoMain stato(vista, desktop);
    return EseguiAvvioAlLogon(archivio, desktop, stato, archivioSenzaDesktop);
}

TRisultatoLogon EseguiAvvioAlLogon(TArchivioImpostazioni &archivio, TDesktop &desktop, TStatoMain &stato,
                                   bool archivioSenzaDesktop)
{
    TRisultatoLogon risultato;
    if (auto motivo = desktop.SenzaDesktop()) {
        risultato.Esito = TEsitoAvvio::SenzaDesktop;
        risultato.MotivoSenzaDesktop = std::move(*motivo);
        // Read for the reader alone (the check's, which watches the store and
        // tells its failure): the start-up itself stops here, and a store
        // that cannot be reached fails nothing.
        if (archivioSenzaDesktop) {
            try {
                archivio.Apri();
                risultato.Lette = archivio.Leggi();
            } catch (const std::exception &) {
            }
        }
        return risultato;
    }
    desktop.ImpostaAttesaAllAvvio(AttesaDesktop);
    risultato.Esito = stato.Avvia(archivio);
    risultato.Lette = stato.Lette();
    risultato.Desktop = stato.DesktopLetto();
    if (desktop.MantieniImmagini())
        risultato.ImmagineRimasta = risultato.Desktop.Immagine;
    risultato.ColoreCorvida = stato.ColoreCorvida();
    risultato.Database = stato.DescrizioneDatabase();
    return risultato;
}

TDettoLogon DettoDelLogon(const TRisultatoLogon &risultato, std::int32_t utente)
{
    const std::string colore = ColorToHex(risultato.ColoreCorvida);
    switch (risultato.Esito) {
    case TEsitoAvvio::SenzaDesktop:
        return {"niente da fare: " + risultato.MotivoSenzaDesktop, risultato.MotivoSenzaDesktop};
    case TEsitoAvvio::NessunColore: {
        const std::string avviso = AvvisoColoreMancante(utente, risultato);
        return {"niente da fare: " + avviso, avviso};
    }
    case TEsitoAvvio::AssegnazioneSpenta:
        return {"niente da fare: l'assegnazione automatica è spenta", std::nullopt};
    case TEsitoAvvio::GiaUguale:
        if (!risultato.ImmagineRimasta.empty())
            return {"niente da fare: il colore " + colore + " è già impostato; " + risultato.ImmagineRimasta,
                    std::nullopt};
        return {"niente da fare: il desktop mostra già " + colore, std::nullopt};
    case TEsitoAvvio::Assegnato:
        break;
    }
    const auto avviso = AvvisoImmagineRimasta(risultato.Esito, risultato.ColoreCorvida, risultato.ImmagineRimasta);
    if (!risultato.ImmagineRimasta.empty())
        return {"assegnerebbe " + colore + " dietro l'immagine, che resta: " + risultato.ImmagineRimasta, avviso};
    if (!risultato.Desktop.Immagine.empty())
        return {"assegnerebbe " + colore + " e toglierebbe l'immagine (ora " + risultato.Desktop.Immagine + ")",
                avviso};
    return {"assegnerebbe " + colore, avviso};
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
    return "nessun colore Corvida valido per il codice utente " + std::to_string(utente) + " (" + risultato.Database
        + "): " + (testo.empty() ? std::string("nessun colore salvato")
                                 : "il testo salvato \"" + TestoLeggibile(testo) + "\""
                                       + (testo.size() > 40 ? " (" + std::to_string(testo.size()) + " byte)" : "")
                                       + " non è un colore");
}
