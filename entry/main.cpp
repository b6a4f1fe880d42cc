#include "app/argomenti.h"
#include "app/segnali.h"
#include "app/sincronizza.h"
#include "entry/finestra.h"

int main(int argc, char **argv)
{
    TerminaAiSegnali();

    // Hide the password from the process list (where the platform could not
    // do it earlier), then take the parameter text before the window toolkit
    // strips its own options from argv.
    ProteggiArgomenti(argc, argv);
    const TArgomenti argomenti = LeggiArgomenti(argc, argv);
    if (const auto esito = RispondiOpzioni(argomenti))
        return *esito;

    if (argomenti.Silenzioso)
        Sincronizza(argomenti.Parametri);

    return AvviaFinestra(argc, argv, argomenti.Parametri ? argomenti.Parametri->c_str() : nullptr);
}
