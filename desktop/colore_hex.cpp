/*
 * Chains ColorToRGB and TestoEsadecimale; on Linux a system colour thus gives 000000.
 */
#include "desktop/colore_hex.h"

#include "desktop/sfondo_desktop.h"
#include "colours/testo_colore.h"

std::string ColorToHex(TColor colore)
{
    return TestoEsadecimale(ColorToRGB(colore));
}
