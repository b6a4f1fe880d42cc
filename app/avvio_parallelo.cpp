/*
 * Runs the start-up on a second thread against a recording view, and after joining that thread
 * replays the record on the real view and hands over any failure.
 */
#include "app/avvio_parallelo.h"

#include <utility>

TAvvioParallelo::TAvvioParallelo(std::optional<std::string> parametri, TDesktop &desktop,
                                 TCreaArchivio creaArchivio)
    : FParametri(std::move(parametri)), FCreaArchivio(std::move(creaArchivio)), FStato(FRegistro, desktop)
{
    FFilo = std::thread([this] {
        try {
            FArchivio = FCreaArchivio(AnalizzaParametri(FParametri));
            FStato.Avvia(*FArchivio);
        } catch (...) {
            FErrore = std::current_exception();
        }
        FConcluso.store(true, std::memory_order_release);
    });
}

TAvvioParallelo::~TAvvioParallelo()
{
    // Destroying a std::thread that is still joinable terminates the program, so a start-up nobody
    // waited for is joined here.
    if (FFilo.joinable())
        FFilo.join();
}

std::exception_ptr TAvvioParallelo::Attendi(TVistaMain &vista)
{
    if (FFilo.joinable())
        FFilo.join();
    FRegistro.Ripeti(vista);
    FStato.ImpostaVista(vista);
    return FErrore;
}
