// The program's start as far as this build has it (no window, no database):
// the process's arguments read and the password hidden as the entry does,
// then
//   with --sync: the parameters checked as the start-up checks them, a
//     failure reported the silent mode's way and exit code 1;
//   without: the parameter list written to standard output, a "name=value"
//     line each in UTF-8 and then an empty line, and a wait for standard
//     input to close, so that a test can look at the process meanwhile.
#include "app/parametri.h"
#include "app/rapporto_silenzioso.h"
#include "app/riga_di_comando.h"

#include <windows.h>

#include <exception>
#include <string>

int main(int argc, char **argv)
{
    TRigaDiComando riga(argc, argv);
    const TArgomenti argomenti = LeggiArgomentiDelProcesso(riga);

    if (argomenti.Silenzioso) {
        try {
            AnalizzaParametri(argomenti.Parametri);
        } catch (const std::exception &errore) {
            SegnalaFallimentoSilenzioso(std::string("Impossibile inizializzare Velaturo:\r\n")
                                        + errore.what());
            return 1;
        }
        return 0;
    }

    std::string uscita;
    for (const std::string &voce : DividiParametri(argomenti.Parametri.value_or("")).Righe())
        uscita += voce + '\n';
    uscita += '\n';
    DWORD fatti = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), uscita.data(), static_cast<DWORD>(uscita.size()),
              &fatti, nullptr);
    char carattere;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &carattere, 1, &fatti, nullptr) && fatti > 0) {
    }
    return 0;
}
