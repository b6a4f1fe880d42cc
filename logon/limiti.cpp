/*
 * Builds the two sentences given when a logon's time limit runs out, one for the start-up and one
 * for the reading of the parameters.
 */
#include "logon/limiti.h"

#include "app/messaggi_avvio.h"
#include "settings/database.h"

#include <cstdlib>
#include <string>

std::string MessaggioTempoScaduto(int secondi)
{
    const std::string entro = " entro " + std::to_string(secondi) + " secondi";
    if (const auto database = AttesaDatabaseInCorso())
        return std::string(TestoAvvioFallito) + *database + ": avvio non concluso" + entro
            + ", il server del database non risponde";
    const char *display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY count alike: no display is named, and the sentence ends at
    // "non risponde".
    const std::string dove = display != nullptr && *display != '\0' ? std::string(" (display ") + display + ")" : "";
    return std::string(TestoAvvioFallito) + "Avvio non concluso" + entro + ": il desktop non risponde" + dove;
}

std::string MessaggioParametriNonLetti()
{
    return std::string(TestoAvvioFallito) + "lettura dei parametri non conclusa entro "
        + std::to_string(MargineSecondi) + " secondi";
}
