/*
 * Takes the session's lock for the follower and, after the start-up, gives SeguiCambi the work to
 * do at a change and the way to tell a notice. Both lambdas hold the caller's objects by
 * reference, so these must outlive the call.
 */
#include "logon/segui.h"

#include "cambi/attesa_notifiche.h"
#include "cambi/segui_cambi.h"
#include "logon/avvio_logon.h"
#include "settings/canale_cambi_firebird.h"
#include "settings/fine_processo.h"

#include <exception>
#include <string>

std::unique_ptr<TIstanzaUnica> IstanzaDellaSessione(TResoconto &resoconto)
{
    try {
        // An empty result means that another follower holds the lock, and falls through to the end
        // of the process; an exception means that the lock could not be tried, and following goes
        // on without it.
        if (auto istanza = PrendiIstanzaUnica())
            return istanza;
    } catch (const std::exception &errore) {
        resoconto.Avviso(std::string("impossibile verificare che --follow sia l'unico della sessione: ")
                         + errore.what());
        return nullptr;
    }
    resoconto.Avviso("un altro velaturo --follow segue già questa sessione: questo termina");
    TerminaDopoChiusuraConnessioni(0);
}

void SeguiDopoIlLogon(const TParametri &parametri, TStatoMain &stato, TDesktop &desktop, TResoconto &resoconto)
{
    // Each change brought in line says, as the logon does, a colour that went
    // behind a picture the site keeps.
    const auto riallinea = [&stato, &desktop, &resoconto] {
        const TEsitoAvvio esito = stato.Riallinea();
        // Asked for after Riallinea, so that the picture is the one the state holds once that call
        // is done.
        const std::string rimasta = desktop.MantieniImmagini() ? stato.DesktopLetto().Immagine : std::string();
        if (const auto avviso = AvvisoImmagineRimasta(esito, stato.ColoreCorvida(), rimasta))
            resoconto.Avviso(*avviso);
    };
    const auto avviso = [&resoconto](const std::string &riga) { resoconto.Avviso(riga); };
    TAttesaNotifiche attesa;
    const TFineCiclo fine = SeguiCambi(CanaleCambiFirebird(parametri.Connessione, parametri.CodiceUtente), riallinea,
                                       attesa, avviso);
    if (fine.tipo == TFineCiclo::TTipo::EventiImpossibili)
        resoconto.Avviso(fine.motivo + "; il colore resta quello assegnato all'accesso");
}
