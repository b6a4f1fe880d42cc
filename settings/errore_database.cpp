#include "settings/errore_database.h"

#include <ibase.h>

#include <algorithm>
#include <initializer_list>

TErroreDatabase::TErroreDatabase(const std::string &dove, const std::string &testo,
                                 std::vector<std::intptr_t> codici)
    : std::runtime_error(dove + ": " + testo), FTesto(testo), FCodici(std::move(codici))
{
}

namespace {

bool Contiene(const std::vector<std::intptr_t> &codici, std::intptr_t codice)
{
    return std::find(codici.begin(), codici.end(), codice) != codici.end();
}

std::string FraseItaliana(const std::vector<std::intptr_t> &codici)
{
    if (Contiene(codici, isc_login))
        return "utente o password del database errati";
    if (Contiene(codici, isc_no_priv))
        return "l'utente del database non ha i permessi necessari sulla tabella TABX";
    if (Contiene(codici, isc_dsql_relation_err))
        return "la tabella TABX non esiste nel database";
    if (Contiene(codici, isc_io_error) && Contiene(codici, isc_io_open_err))
        return "database non trovato sul server";
    if (Contiene(codici, isc_bad_db_format))
        return "il file indicato non è un database";
    if (Contiene(codici, isc_network_error))
        return "server del database non raggiungibile";
    if (Contiene(codici, isc_unavailable))
        return "server del database non disponibile";
    return "";
}

} // namespace

TErroreDatabase TErroreDatabase::DelClient(const std::string &dove, const std::string &testo,
                                           std::vector<std::intptr_t> codici)
{
    TErroreDatabase errore(dove, testo, codici);
    std::string frase = FraseItaliana(codici);
    if (frase.empty() && errore.ConnessionePersa())
        frase = "la connessione con il server del database si è interrotta";
    if (frase.empty())
        return errore;
    TErroreDatabase spiegato(dove, frase + " (" + testo + ")", std::move(codici));
    spiegato.FTesto = testo;
    return spiegato;
}

bool TErroreDatabase::Contiene(std::intptr_t codice) const
{
    return std::find(FCodici.begin(), FCodici.end(), codice) != FCodici.end();
}

bool TErroreDatabase::Conflitto() const
{
    const auto conflitti = {isc_update_conflict, isc_deadlock, isc_unique_key_violation, isc_no_dup};
    return std::any_of(conflitti.begin(), conflitti.end(),
                       [this](ISC_STATUS codice) { return Contiene(codice); });
}

bool TErroreDatabase::ChiaveDuplicata() const
{
    return Contiene(isc_unique_key_violation) || Contiene(isc_no_dup);
}

bool TErroreDatabase::ConnessionePersa() const
{
    const auto persa = {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                        isc_lost_db_connection, isc_att_shutdown, isc_shutdown};
    return std::any_of(persa.begin(), persa.end(),
                       [this](ISC_STATUS codice) { return Contiene(codice); });
}
