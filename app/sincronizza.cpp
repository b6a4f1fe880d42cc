#include "app/sincronizza.h"

#include "app/stato_main.h"
#include "app/testo_avvio.h"
#include "settings/fine_processo.h"

#include <QCoreApplication>

#include <exception>
#include <iostream>

namespace {

// Nothing to show in the silent mode.
class TVistaMuta : public TVistaMain
{
public:
    void MostraColoreWindows(TColor) override {}
    void MostraColoreCorvida(TColor) override {}
    void MostraAssegnazioneAutomatica(bool) override {}
};

} // namespace

void Sincronizza(int argc, char **argv, const std::optional<std::string> &parametri)
{
    int esito = 0;
    {
        // The database driver is a Qt plugin, found through the application object.
        QCoreApplication applicazione(argc, argv);
        TVistaMuta vista;
        try {
            TStatoMain stato(vista);
            stato.FormCreate(parametri);
        } catch (const std::exception &errore) {
            std::cerr << TestoAvvioFallito << errore.what() << std::endl;
            esito = 1;
        }
    }
    // The connection closed with the state; the work is done.
    TerminaDopoChiusuraConnessioni(esito);
}
