#include "app/avvio_parallelo.h"

#include <utility>

TAvvioParallelo::TAvvioParallelo(std::optional<std::string> parametri)
    : FParametri(std::move(parametri)), FStato(FRegistro)
{
    FFilo = std::thread([this] {
        try {
            FStato.FormCreate(FParametri);
        } catch (...) {
            FErrore = std::current_exception();
        }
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
