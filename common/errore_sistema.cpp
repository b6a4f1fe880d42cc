/*
 * Turns a system error code into one message: a per-platform function sorts the code into a kind,
 * the table here gives that kind its phrase, and a second per-platform function adds the system's
 * own words.
 */
#include "common/errore_sistema.h"

namespace {

struct TFrase {
    TTipoErroreSistema tipo;
    const char *frase;
};

// The one table of the Italian reasons, for every platform.
constexpr TFrase Frasi[] = {
    {TTipoErroreSistema::NonEsiste, "il file o la cartella non esiste"},
    {TTipoErroreSistema::Cartella, "è una cartella, non un file"},
    {TTipoErroreSistema::PermessoNegato, "permesso negato"},
    {TTipoErroreSistema::DiscoPieno, "il disco è pieno"},
    {TTipoErroreSistema::SolaLettura, "il file system è in sola lettura"},
    {TTipoErroreSistema::ErroreDisco, "errore di lettura o scrittura del disco"},
};

} // namespace

std::string MotivoErroreSistema(unsigned long codice)
{
    const TTipoErroreSistema tipo = TipoErroreSistema(codice);
    // Altro has no row in the table, so for that kind this numbered text survives the loop.
    std::string motivo = "errore di sistema " + std::to_string(codice);
    for (const TFrase &frase : Frasi) {
        if (frase.tipo == tipo)
            motivo = frase.frase;
    }
    const std::string sistema = TestoErroreSistema(codice);
    return sistema.empty() ? motivo : motivo + " (" + sistema + ")";
}
