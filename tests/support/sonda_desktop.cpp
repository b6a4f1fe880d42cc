#include "desktop/desktop.h"
#include "desktop/sfondo_desktop.h"
#include "colours/testo_colore.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

// The desktop background layer in a process of its own, for tests that
// need an environment this test process cannot switch to (installed
// schemas, the settings backend, the session bus):
//   sonda_desktop leggi           prints the desktop colour as RRGGBB, or
//                                 "ignoto" when it is not known
//   sonda_desktop scrivi RRGGBB   assigns the colour
//   sonda_desktop prova RRGGBB    the assignment's trial (TDesktop::ProvaAssegnazione)
// With VELATURO_MANTIENI_IMMAGINI=1 in the environment the site keeps its
// pictures (TDesktop::ImpostaMantieniImmagini).
// A failure's message goes to standard error, with exit code 1.
int main(int argc, char **argv)
{
    PreparaProcessoDesktop();
    const std::string_view comando = argc > 1 ? argv[1] : "";
    const auto desktop = DesktopDellaSessione();
    const char *mantieni = std::getenv("VELATURO_MANTIENI_IMMAGINI");
    desktop->ImpostaMantieniImmagini(mantieni != nullptr && std::string_view(mantieni) == "1");
    try {
        if (comando == "leggi" && argc == 2) {
            const auto colore = desktop->LeggiColore().Colore;
            std::cout << (colore ? TestoEsadecimale(*colore) : "ignoto") << '\n';
            return 0;
        }
        if ((comando == "scrivi" || comando == "prova") && argc == 3) {
            const auto colore = HexToColor(argv[2]);
            if (colore) {
                if (comando == "scrivi")
                    desktop->AssegnaColore(*colore);
                else
                    desktop->ProvaAssegnazione(*colore);
                return 0;
            }
        }
    } catch (const std::exception &errore) {
        std::cerr << errore.what() << '\n';
        return 1;
    }
    std::cerr << "usage: sonda_desktop leggi | scrivi RRGGBB | prova RRGGBB\n";
    return 2;
}
