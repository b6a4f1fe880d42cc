/*
 * Ties one user code to one database connection for the settings in TABX. The constructor only
 * configures the connection, Apri opens it, and reads and writes then pass the user code to free
 * functions along with the setting's name. Both saves go through Salva, which checks the mode.
 */
#include "settings/archivio_tabx.h"

#include "settings/eventi_database.h"
#include "settings/impostazioni.h"

#include <stdexcept>
#include <vector>

TArchivioTABX::TArchivioTABX(const TParametriConnessione &connessione, std::int32_t utente, TUso uso)
    : FUtente(utente), FUso(uso)
{
    ImpostaConnessione(FDatabase, connessione);
}

TArchivioTABX::~TArchivioTABX()
{
    if (FDatabase.Connesso())
        FDatabase.Chiudi();
}

std::string TArchivioTABX::Descrizione() const
{
    return FDatabase.Descrizione();
}

void TArchivioTABX::Apri()
{
    FDatabase.Apri();
}

TImpostazioniLette TArchivioTABX::Leggi()
{
    const std::vector<std::string> testi
        = LeggiImpostazioni(FDatabase, {ImpostazioneColoreCorvida, ImpostazioneAssegnazioneAutomatica}, FUtente);
    // Relies on one text per name, in the order the names were asked for: colour first, automatic
    // assignment second.
    return {testi[0], testi[1]};
}

void TArchivioTABX::SalvaColoreCorvida(const std::string &testo)
{
    Salva(ImpostazioneColoreCorvida, testo);
}

void TArchivioTABX::SalvaAssegnazioneAutomatica(const std::string &testo)
{
    Salva(ImpostazioneAssegnazioneAutomatica, testo);
}

void TArchivioTABX::Salva(const char *nome, const std::string &testo)
{
    // Refused before the database is touched, and as a logic_error, so a handler for
    // TErroreDatabase, a runtime_error, does not catch it.
    if (FUso == TUso::Lettura)
        throw std::logic_error(Descrizione() + ": le impostazioni sono aperte in sola lettura");
    ScriviImpostazione(FDatabase, nome, FUtente, testo);
}

std::vector<std::int32_t> TArchivioTABX::CodiciRighe(const char *nome)
{
    // Without the leading :: the name would find this one-argument member and not compile.
    return ::CodiciRighe(FDatabase, nome, FUtente);
}

bool TArchivioTABX::TriggerEventi()
{
    return TriggerEventiPresente(FDatabase);
}

