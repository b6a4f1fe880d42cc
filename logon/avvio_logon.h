#pragma once

#include "app/stato_main.h"
#include "desktop/desktop.h"
#include "settings/archivio_impostazioni.h"

#include <cstdint>
#include <optional>
#include <string>

// What the start-up at logon did, for the mode that ran it to report.
struct TRisultatoLogon {
    TEsitoAvvio Esito = TEsitoAvvio::NessunColore;
    // With SenzaDesktop: why no backend knows the session. The logon then
    // stops before the settings store: nothing is read and nothing written.
    std::string MotivoSenzaDesktop;
    // What was read, as TStatoMain keeps it.
    TImpostazioniLette Lette;
    TColoreDesktop Desktop;
    // A picture the site keeps over the colour (TColoreDesktop::Immagine),
    // which an assignment left in place; empty when there is none.
    std::string ImmagineRimasta;
    // The Corvida colour taken: assigned, or already on the desktop.
    TColor ColoreCorvida = 0;
    std::string Database;
};

// The start-up at logon, with no window: the same for the logon sync, its
// dry run (the check) and the follower, which differ only in the store and
// the desktop they give it. In a session no backend knows it stops before
// the desktop, and before the store too unless `archivioSenzaDesktop` (the
// check, whose reader learns whether the store can be reached); else it runs
// the state's start-up (TStatoMain::Avvia). At logon the desktop may still
// be starting: reading and assigning wait a bounded time for it. Throws with
// the failure's message (what failed, where, why).
TRisultatoLogon EseguiAvvioAlLogon(TArchivioImpostazioni &archivio, TDesktop &desktop,
                                   bool archivioSenzaDesktop = false);
// The same on a state the caller keeps, built on `desktop`: the follower goes
// on with it (TStatoMain::Riallinea at each change).
TRisultatoLogon EseguiAvvioAlLogon(TArchivioImpostazioni &archivio, TDesktop &desktop, TStatoMain &stato,
                                   bool archivioSenzaDesktop = false);

// What an outcome means to the person reading, said once for every mode:
// the check's verdict (what a --sync would do now) and the notice that the
// sync and the follower write in the logs, without the program's name in
// front (nothing for an outcome that needs none).
struct TDettoLogon {
    std::string Verdetto;
    std::optional<std::string> Avviso;
};
TDettoLogon DettoDelLogon(const TRisultatoLogon &risultato, std::int32_t utente);

// The notice for a user with no valid colour stored, without the program's
// name in front: what an administrator looks for in the logon logs to find
// the users still to be configured (keep the wording of its start stable),
// then what is stored instead, so that a text that is not a colour reads
// apart from no colour at all.
std::string AvvisoColoreMancante(std::int32_t utente, const TRisultatoLogon &risultato);

// The notice for a colour assigned behind a picture that the site keeps, so
// that the screen does not show it: nothing for any other outcome. Without
// the program's name in front.
std::optional<std::string> AvvisoImmagineRimasta(TEsitoAvvio esito, TColor corvida,
                                                 const std::string &immagineRimasta);
