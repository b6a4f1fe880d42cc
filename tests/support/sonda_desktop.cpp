#include "colours/desktop.h"
#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"

#include <exception>
#include <iostream>
#include <string_view>

// The desktop background layer in a process of its own, for tests that
// need an environment this test process cannot switch to (installed
// schemas, the settings backend, the session bus):
//   sonda_desktop leggi           prints the desktop colour as RRGGBB, or
//                                 "ignoto" when it is not known
//   sonda_desktop scrivi RRGGBB   assigns the colour
// A failure's message goes to standard error, with exit code 1.
int main(int argc, char **argv)
{
    PreparaProcessoDesktop();
    const std::string_view comando = argc > 1 ? argv[1] : "";
    const auto desktop = DesktopDellaSessione();
    try {
        if (comando == "leggi" && argc == 2) {
            const auto colore = desktop->LeggiColore().Colore;
            std::cout << (colore ? TestoEsadecimale(*colore) : "ignoto") << '\n';
            return 0;
        }
        if (comando == "scrivi" && argc == 3) {
            const auto colore = HexToColor(argv[2]);
            if (colore) {
                desktop->AssegnaColore(*colore);
                return 0;
            }
        }
    } catch (const std::exception &errore) {
        std::cerr << errore.what() << '\n';
        return 1;
    }
    std::cerr << "usage: sonda_desktop leggi | scrivi RRGGBB\n";
    return 2;
}
