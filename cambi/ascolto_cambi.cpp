/*
 * Runs SeguiCambi on a thread of the object's own and turns a failed outcome into a warning. The
 * destructor stops that loop through FAttesa.
 */
#include "cambi/ascolto_cambi.h"

#include "cambi/segui_cambi.h"
#include "reports/rapporto.h"

#include <exception>
#include <string>
#include <utility>

namespace {

void Avviso(const std::string &riga)
{
    SegnalaAvviso(riga);
}

} // namespace

TAscoltoCambi::TAscoltoCambi(TCreaCanale creaCanale, std::function<void()> avvisa)
    : FCreaCanale(std::move(creaCanale)), FAvvisa(std::move(avvisa))
{
    FFilo = std::thread([this] { Segui(); });
}

TAscoltoCambi::~TAscoltoCambi()
{
    // Must come before the join: Segui may be asleep in FAttesa with no timer, and join would then
    // never return.
    FAttesa.Notifica(TAttesaNotifiche::TMotivo::FineSessione);
    FFilo.join();
}

void TAscoltoCambi::Segui()
{
    // An exception leaving the thread's function would terminate the process.
    try {
        const TFineCiclo fine = SeguiCambi(FCreaCanale, FAvvisa, FAttesa, Avviso);
        if (fine.tipo == TFineCiclo::TTipo::EventiImpossibili)
            Avviso(fine.motivo + "; la finestra rilegge i colori quando torna in primo piano");
    } catch (const std::exception &errore) {
        // The window works on without following.
        Avviso(std::string("gli avvisi dei cambi di colore non arrivano alla finestra: ") + errore.what());
    }
}
