#include "app/sincronizza.h"

#include "app/stato_main.h"
#include "app/testo_avvio.h"

#include <QCoreApplication>

#include <exception>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Standard error is a text stream: a plain LF ends a line there, and the C
// library writes it as the platform's line end (CR LF on Windows).
std::string RigheDiTesto(std::string_view testo)
{
    std::string risultato;
    for (std::size_t pos = 0; pos < testo.size(); ++pos) {
        if (testo[pos] == '\r' && pos + 1 < testo.size() && testo[pos + 1] == '\n')
            continue;
        risultato += testo[pos];
    }
    return risultato;
}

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
        TStatoMain stato(vista);
        stato.FormCreate(parametri);
    } catch (const std::exception &errore) {
        std::cerr << RigheDiTesto(std::string(TestoAvvioFallito) + errore.what()) << std::endl;
        return 1;
    }
    return 0;
}
