/*
 * Runs the start-up on a worker thread and hands its outcome to whoever calls Attendi(). Until the
 * worker ends, FLetti, FArchivio and FErrore are its own; SeguiCambi() reads them afterwards.
 */
#include "ui_comune/avvio_parallelo.h"

#include "settings/canale_cambi_firebird.h"

#include <utility>

TAvvioParallelo::TAvvioParallelo(std::optional<std::string> parametri, TDesktop &desktop,
                                 TCreaArchivio creaArchivio)
    : FParametri(std::move(parametri)), FCreaArchivio(std::move(creaArchivio)), FStato(FRegistro, desktop)
{
    FFilo = std::thread([this, &desktop] {
        try {
            FLetti = AnalizzaParametri(FParametri);
            desktop.ImpostaMantieniImmagini(FLetti->MantieniImmagine);
            FArchivio = FCreaArchivio(*FLetti);
            FStato.Avvia(*FArchivio);
        } catch (...) {
            // An exception leaving the thread's function would terminate the program, so it is
            // kept for Attendi() to return.
            FErrore = std::current_exception();
        }
        // Stored last, with release: a caller that reads true through Concluso() also sees FLetti
        // and FErrore as written above.
        FConcluso.store(true, std::memory_order_release);
    });
}

TAvvioParallelo::~TAvvioParallelo()
{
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

std::unique_ptr<TAscoltoCambi> TAvvioParallelo::SeguiCambi(std::function<void()> avvisa) const
{
    if (!Concluso() || FErrore || !FLetti)
        return nullptr;
    return std::make_unique<TAscoltoCambi>(CanaleCambiFirebird(FLetti->Connessione, FLetti->CodiceUtente),
                                          std::move(avvisa));
}
