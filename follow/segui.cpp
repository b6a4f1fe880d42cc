#include "follow/segui.h"

#include "app/avvio_logon.h"
#include "app/vista_muta.h"
#include "app/stato_main.h"
#include "app/testo_avvio.h"
#include "cambi/attesa_notifiche.h"
#include "cambi/segui_cambi.h"
#include "follow/fine_sessione.h"
#include "follow/istanza_unica.h"
#include "parameters/parametri.h"
#include "reports/rapporto.h"
#include "settings/archivio_tabx.h"
#include "settings/canale_cambi_firebird.h"
#include "settings/database.h"
#include "settings/fine_processo.h"
#include "silent/limiti_silenziosi.h"
#include "silent/sorvegliante.h"

#include <exception>
#include <memory>
#include <string>

namespace {

void Avviso(const std::string &riga)
{
    SegnalaAvviso("Velaturo: " + riga);
}

// The lock of the session, or the end of the process when another follower
// holds it. A lock that cannot be made at all does not stop following.
std::unique_ptr<TIstanzaUnica> IstanzaDellaSessione()
{
    try {
        if (auto istanza = PrendiIstanzaUnica())
            return istanza;
    } catch (const std::exception &errore) {
        Avviso(std::string("impossibile verificare che --follow sia l'unico della sessione: ") + errore.what());
        return nullptr;
    }
    Avviso("un altro velaturo --follow segue già questa sessione: questo termina");
    TerminaDopoChiusuraConnessioni(0);
}

} // namespace

void Segui(const std::optional<std::string> &testo, TDesktop &desktop)
{
    const std::unique_ptr<TIstanzaUnica> istanza = IstanzaDellaSessione();
    CaricaClientDatabase();
    int esito = 0;
    try {
        TParametri parametri;
        {
            const TSorvegliante sorvegliante(std::chrono::seconds(MargineSecondi), MessaggioParametriNonLetti);
            parametri = AnalizzaParametri(testo);
        }
        for (const std::string &avviso : parametri.Avvisi)
            Avviso(avviso);
        desktop.ImpostaMantieniImmagini(parametri.MantieniImmagine);
        TArchivioTABX archivio(parametri.Connessione, parametri.CodiceUtente, TArchivioTABX::TUso::LetturaScrittura);
        TVistaMuta vista;
        TStatoMain stato(vista, desktop);
        // At the end of the session the process ends at once, whatever it is
        // doing: the session must not wait for the server, which sees the
        // connections drop. A desktop write is atomic; reads write nothing.
        // Watched from before the logon's start-up: a session that ends while
        // it runs is not missed.
        const TFineSessione fineSessione([] { TerminaDopoChiusuraConnessioni(0); });
        TRisultatoLogon risultato;
        {
            // The logon's start-up within the logon's bound, as --sync runs it.
            const int limite = parametri.Connessione.AttesaSecondi + MargineSecondi;
            const TSorvegliante sorvegliante(std::chrono::seconds(limite),
                                             [limite] { return MessaggioTempoScaduto(limite); });
            risultato = EseguiAvvioAlLogon(archivio, desktop, stato);
        }
        // A session no backend knows has nothing to follow.
        if (risultato.Esito == TEsitoAvvio::SenzaDesktop) {
            if (!risultato.MotivoSenzaDesktop.empty())
                Avviso(risultato.MotivoSenzaDesktop);
            TerminaDopoChiusuraConnessioni(0);
        }
        if (risultato.Esito == TEsitoAvvio::NessunColore)
            Avviso(AvvisoColoreMancante(parametri.CodiceUtente, risultato));
        if (const auto avviso
            = AvvisoImmagineRimasta(risultato.Esito, risultato.ColoreCorvida, risultato.ImmagineRimasta))
            Avviso(*avviso);
        // Each change brought in line says, as the logon does, a colour that
        // went behind a picture the site keeps.
        const auto riallinea = [&stato, &desktop] {
            const TEsitoAvvio esito = stato.Riallinea();
            const std::string rimasta = desktop.MantieniImmagini() ? stato.DesktopLetto().Immagine : std::string();
            if (const auto avviso = AvvisoImmagineRimasta(esito, stato.ColoreCorvida(), rimasta))
                Avviso(*avviso);
        };

        TAttesaNotifiche attesa;
        const TFineCiclo fine = SeguiCambi(
            CanaleCambiFirebird(parametri.Connessione, parametri.CodiceUtente), riallinea, attesa, Avviso);
        if (fine.tipo == TFineCiclo::TTipo::EventiImpossibili)
            Avviso(fine.motivo + "; il colore resta quello assegnato all'accesso");
    } catch (const std::exception &errore) {
        SegnalaFallimento(std::string(TestoAvvioFallito) + errore.what());
        esito = 1;
    }
    TerminaDopoChiusuraConnessioni(esito);
}
