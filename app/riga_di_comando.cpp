/*
 * Protects the arguments, makes the changes visible, then reads the parameters, in that order.
 */
#include "app/riga_di_comando.h"

TArgomenti LeggiArgomentiDelProcesso(TRigaDiComando &riga)
{
    ProteggiArgomenti(riga.Argc(), riga.Argv());
    riga.RendiVisibiliLeModifiche();
    return LeggiArgomenti(riga.Argc(), riga.Argv());
}
