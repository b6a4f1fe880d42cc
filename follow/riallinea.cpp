/*
 * Rereads the settings, then assigns the background only if automatic assignment is on and a saved
 * colour differs.
 */
#include "follow/riallinea.h"

#include "app/stato_main.h"

void Riallinea(TStatoMain &stato)
{
    stato.RileggiImpostazioni();
    if (stato.AssegnazioneAutomatica() && stato.ColoreCorvidaSalvato() && stato.ColoreWindows() != stato.ColoreCorvida())
        stato.AssegnaFondoCorvidaAWindows();
}
