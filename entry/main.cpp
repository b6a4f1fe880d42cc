#include "app/argomenti.h"
#include "app/segnali.h"
#include "app/sincronizza.h"
#include "entry/finestra.h"

int main(int argc, char **argv)
{
    TerminaAiSegnali();

    // Take the parameter text before the window toolkit strips its own
    // options from argv, then hide the password from the process list.
    const TArgomenti argomenti = LeggiArgomenti(argc, argv);
    NascondiPassword(argc, argv);

    if (argomenti.Silenzioso)
        Sincronizza(argomenti.Parametri);

    return AvviaFinestra(argc, argv, argomenti.Parametri ? argomenti.Parametri->c_str() : nullptr);
}
