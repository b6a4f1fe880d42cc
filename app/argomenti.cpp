#include "app/argomenti.h"

#include "app/parametri.h"

#include <algorithm>
#include <string_view>

TArgomenti LeggiArgomenti(int argc, char **argv)
{
    TArgomenti argomenti;
    // "velaturo $PARAMETRI --sync" with the parameter text expanded to
    // nothing still asks for the silent mode.
    if (argc == 2 && std::string_view(argv[1]) == "--sync") {
        argomenti.Silenzioso = true;
        return argomenti;
    }
    if (argc > 1)
        argomenti.Parametri = argv[1];
    argomenti.Silenzioso = argc > 2 && std::string_view(argv[2]) == "--sync";
    return argomenti;
}

void NascondiPassword(int argc, char **argv)
{
    if (argc < 2)
        return;
    const auto password = DividiParametri(argv[1]).Valore(ParametroPassword);
    if (!password)
        return;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argomento(argv[i]);
        for (auto pos = argomento.find(*password); pos != std::string_view::npos;
             pos = argomento.find(*password, pos + password->size())) {
            std::fill_n(argv[i] + pos, password->size(), 'x');
        }
    }
}
