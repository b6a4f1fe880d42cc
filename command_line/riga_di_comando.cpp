/*
 * Fixes the start-up order: on Windows, RendiVisibiliLeModifiche copies only overwrites made
 * before it runs.
 */
#include "command_line/riga_di_comando.h"

#include "parameters/processo.h"

TArgomenti LeggiArgomentiDelProcesso(TRigaDiComando &riga)
{
    PrendiPasswordDellAmbiente();
    ProteggiArgomenti(riga.Argc(), riga.Argv());
    riga.RendiVisibiliLeModifiche();
    return LeggiArgomenti(riga.Argc(), riga.Argv());
}
