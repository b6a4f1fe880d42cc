#pragma once

#include "common/parametri_connessione.h"
#include "settings/archivio_impostazioni.h"
#include "settings/database.h"

#include <cstdint>
#include <string>
#include <vector>

// The user's settings in TABX on the Firebird server the parameters name.
// The connection opens at Apri and closes with the object.
class TArchivioTABX : public TArchivioImpostazioni
{
public:
    // How the settings may be used: a store that only reads refuses to save,
    // so that a dry run can write nothing by mistake.
    enum class TUso { Lettura, LetturaScrittura };

    TArchivioTABX(const TParametriConnessione &connessione, std::int32_t utente, TUso uso);
    ~TArchivioTABX() override;
    TArchivioTABX(const TArchivioTABX &) = delete;
    TArchivioTABX &operator=(const TArchivioTABX &) = delete;

    std::string Descrizione() const override;
    void Apri() override;
    TImpostazioniLette Leggi() override;
    void SalvaColoreCorvida(const std::string &testo) override;
    void SalvaAssegnazioneAutomatica(const std::string &testo) override;

    // The CODICE of each row of a setting of the user, the one the reads
    // take first: a user with two rows of one name is a slip an administrator
    // wants to hear of.
    std::vector<std::int32_t> CodiciRighe(const char *nome);

    // Whether TABX has the trigger that tells followers of changes
    // (TABX_EVENTI_VELATURO, packaging/tabx-eventi.sql), active, as the
    // system tables say. After Apri.
    bool TriggerEventi();

private:
    void Salva(const char *nome, const std::string &testo);

    std::int32_t FUtente;
    TUso FUso;
    TDatabase FDatabase;
};
