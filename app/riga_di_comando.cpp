#include "app/riga_di_comando.h"

TArgomenti LeggiArgomentiDelProcesso(TRigaDiComando &riga)
{
    TArgomenti argomenti = LeggiArgomenti(riga.Argc(), riga.Argv());
    NascondiPassword(riga.Argc(), riga.Argv());
    riga.RendiVisibiliLeModifiche();
    return argomenti;
}
