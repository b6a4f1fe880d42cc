/*
 * Merges a colour reading with the picture drawn over it; without a picture the reading passes
 * through unchanged.
 */
#include "desktop/immagine_desktop.h"

namespace {

const std::string PrefissoCopre = "un'immagine copre il colore: ";
const std::string PrefissoIntorno = "un'immagine lascia il colore visibile intorno: ";

} // namespace

TColoreDesktop ColoreConImmagine(TColoreDesktop colore, const std::optional<TImmagineDesktop> &immagine,
                                 bool mantieni)
{
    if (!immagine)
        return colore;
    // Copre is not consulted here: even a centred picture drops the colour and gets the covering
    // text.
    if (!mantieni) {
        const std::string coperto = PrefissoCopre + immagine->Descrizione;
        return {std::nullopt, coperto, coperto};
    }
    colore.Immagine = (immagine->Copre ? PrefissoCopre : PrefissoIntorno) + immagine->Descrizione;
    return colore;
}
