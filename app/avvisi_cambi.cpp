/*
 * Follows the user's colour changes on a thread of its own, which lives as long as the object and
 * calls the given callback from that thread.
 */
#include "app/avvisi_cambi.h"

#include "app/ciclo_eventi.h"
#include "reports/rapporto.h"

#include <exception>
#include <string>
#include <utility>

namespace {

void Avviso(const std::string &riga)
{
    SegnalaAvviso("Velaturo: " + riga);
}

} // namespace

TAvvisiCambi::TAvvisiCambi(TParametriConnessione connessione, std::int32_t utente, std::function<void()> avvisa)
    : FConnessione(std::move(connessione)), FUtente(utente), FAvvisa(std::move(avvisa))
{
    // Started in the body, once the members Segui uses are built.
    FFilo = std::thread([this] { Segui(); });
}

TAvvisiCambi::~TAvvisiCambi()
{
    // Told before the join: Segui waits with no timer, so the join alone could block for ever.
    FAttesa.Notifica(TAttesaNotifiche::TMotivo::FineSessione);
    FFilo.join();
}

void TAvvisiCambi::Segui()
{
    try {
        const TFineCiclo fine = SeguiEventi(FConnessione, FUtente, FAvvisa, FAttesa, Avviso);
        // An end of session is the normal end and is not reported.
        if (fine.tipo == TFineCiclo::TTipo::EventiImpossibili)
            Avviso(fine.motivo + "; la finestra rilegge i colori quando torna in primo piano");
    } catch (const std::exception &errore) {
        // The window works on without following.
        Avviso(std::string("gli avvisi dei cambi di colore non arrivano alla finestra: ") + errore.what());
    }
}
