#include "app/sincronizza.h"

#include "app/TfrmMain.h"
#include "app/rapporto_silenzioso.h"

#include <QCoreApplication>

#include <exception>
#include <string>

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

int Sincronizza(int argc, char **argv, const std::optional<std::string> &parametri)
{
    // The database driver is a Qt plugin, found through the application object.
    QCoreApplication applicazione(argc, argv);
    TVistaMuta vista;
    try {
        TfrmMain frmMain(vista);
        frmMain.FormCreate(parametri);
    } catch (const std::exception &errore) {
        SegnalaFallimentoSilenzioso(std::string(TestoAvvioFallito) + errore.what());
        return 1;
    }
    return 0;
}
