#include "settings/errore_database.h"

#include <ibase.h>

#include <algorithm>
#include <initializer_list>

TErroreDatabase::TErroreDatabase(const std::string &dove, const std::string &testo,
                                 std::vector<std::intptr_t> codici)
    : std::runtime_error(dove + ": " + testo), FTesto(testo), FCodici(std::move(codici))
{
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
