// The program as far as this build has it, a window apart: the process's
// arguments read and the password hidden as the entry does, then
//   with --help or --version: the answer, as the program gives it;
//   with --sync: the silent mode, as the program runs it;
//   without: the parameter list written to standard output, a "name=value"
//     line each in UTF-8, a line "ISC_PASSWORD nell'ambiente" when the
//     process's environment (which a child inherits) still holds it, then an
//     empty line, and a wait for standard input to close, so that a test can
//     look at the process meanwhile.
#include "desktop/desktop.h"
#include "command_line/argomenti.h"
#include "parameters/parametri.h"
#include "command_line/riga_di_comando.h"
#include "logon/logon.h"

#include <windows.h>

#include <string>

int main(int argc, char **argv)
{
    TRigaDiComando riga(argc, argv);
    const TArgomenti argomenti = LeggiArgomentiDelProcesso(riga);
    if (const auto esito = RispondiOpzioni(argomenti))
        return *esito;

    if (argomenti.Silenzioso)
        EseguiLogon(TModoLogon::Sincronizza, argomenti.Parametri, *DesktopDellaSessione());

    std::string uscita;
    for (const std::string &voce : DividiParametri(argomenti.Parametri.value_or("")).Righe())
        uscita += voce + '\n';
    if (GetEnvironmentVariableW(L"ISC_PASSWORD", nullptr, 0) > 0)
        uscita += "ISC_PASSWORD nell'ambiente\n";
    uscita += '\n';
    DWORD fatti = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), uscita.data(), static_cast<DWORD>(uscita.size()),
              &fatti, nullptr);
    char carattere;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &carattere, 1, &fatti, nullptr) && fatti > 0) {
    }
    return 0;
}
