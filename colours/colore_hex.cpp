/*
 * Passes each colour through ColorToRGB first, so TestoEsadecimale formats the resolved value.
 */
#include "colours/colore_hex.h"

#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"

std::string ColorToHex(TColor colore)
{
    return TestoEsadecimale(ColorToRGB(colore));
}
