#include "desktop/desktop.h"
#include "desktop/sfondo_desktop.h"
#include "command_line/riga_di_comando.h"
#include "entry/finestra.h"
#include "logon/logon.h"
#include "sessione/segnali.h"

int main(int argc, char **argv)
{
    // Before any thread: it may change the environment.
    PreparaProcessoDesktop();
    TerminaAiSegnali();

    // Read the arguments the platform's way, hide the password from the
    // process list (where the platform could not do it earlier), then take
    // the parameter text before the window toolkit strips its own options
    // from argv.
    TRigaDiComando riga(argc, argv);
    const TArgomenti argomenti = LeggiArgomentiDelProcesso(riga);
    if (const auto esito = RispondiOpzioni(argomenti))
        return *esito;

    if (argomenti.Verifica || argomenti.Silenzioso || argomenti.Segui) {
        const auto desktop = DesktopDellaSessione();
        const TModoLogon modo = argomenti.Verifica ? TModoLogon::Verifica
            : argomenti.Silenzioso                 ? TModoLogon::Sincronizza
                                                   : TModoLogon::Segui;
        EseguiLogon(modo, argomenti.Parametri, *desktop);
    }

    return AvviaFinestra(argc, argv, argomenti.Parametri ? argomenti.Parametri->c_str() : nullptr);
}
