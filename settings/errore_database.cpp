/*
 * Turns the client's error codes into a message for the user and into yes or no answers for the
 * code that handles the failure. DelClient picks an Italian sentence by code and keeps the
 * client's text beside it; the questions look only at the stored codes, so an error built without
 * codes answers no to each.
 */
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

constexpr const char *ConnessioneInterrotta = "la connessione con il server del database si è interrotta";

// The failures users meet, by the client's code, most telling first.
struct TFrase {
    std::intptr_t codice;
    const char *frase;
};
// Order matters: isc_network_error can come together with a read or write error, so it stays below
// them.
const TFrase Frasi[] = {
    {isc_login, "utente o password del database errati"},
    {isc_no_priv, "l'utente del database non ha i permessi necessari sulla tabella TABX"},
    {isc_dsql_relation_err, "la tabella TABX non esiste nel database"},
    {isc_io_open_err, "database non trovato sul server"},
    {isc_bad_db_format, "il file indicato non è un database"},
    {isc_net_read_err, ConnessioneInterrotta},
    {isc_net_write_err, ConnessioneInterrotta},
    {isc_conn_lost, ConnessioneInterrotta},
    {isc_lost_db_connection, ConnessioneInterrotta},
    {isc_att_shutdown, ConnessioneInterrotta},
    {isc_network_error, "server del database non raggiungibile"},
    {isc_unavailable, "server del database non disponibile"},
};

// Walks the table, not the codes, so the table's order decides: {isc_network_error,
// isc_net_read_err} gives the interrupted connection, not the unreachable server. Returns "" when
// no code is listed.
std::string FraseItaliana(const std::vector<std::intptr_t> &codici)
{
    for (const TFrase &frase : Frasi) {
        if (std::find(codici.begin(), codici.end(), frase.codice) != codici.end())
            return frase.frase;
    }
    return "";
}

} // namespace

TErroreDatabase TErroreDatabase::DelClient(const std::string &dove, const std::string &testo,
                                           std::vector<std::intptr_t> codici)
{
    const std::string frase = FraseItaliana(codici);
    if (frase.empty())
        return TErroreDatabase(dove, testo, std::move(codici));
    TErroreDatabase spiegato(dove, frase + " (" + testo + ")", std::move(codici));
    // The constructor stored the sentence and brackets as the text too; this puts back the
    // client's words alone, so what() reads "where: sentence (text)" while Testo() gives just
    // "text".
    spiegato.FTesto = testo;
    return spiegato;
}

// Searches the whole list, because the telling code often follows a more general one.
bool TErroreDatabase::Contiene(std::intptr_t codice) const
{
    return std::find(FCodici.begin(), FCodici.end(), codice) != FCodici.end();
}

bool TErroreDatabase::Conflitto() const
{
    // Includes both codes of ChiaveDuplicata, so a duplicate key answers yes to both questions.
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
    // TDatabase marks its connection lost from this answer. isc_shutdown counts here though it has
    // no sentence in Frasi. A call cut off for taking too long carries no codes and answers no;
    // TDatabase sets its own flag for that case.
    const auto persa = {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                        isc_lost_db_connection, isc_att_shutdown, isc_shutdown};
    return std::any_of(persa.begin(), persa.end(),
                       [this](ISC_STATUS codice) { return Contiene(codice); });
}

bool TErroreDatabase::CanaleEventiRifiutato() const
{
    // None of these codes is in ConnessionePersa's list, so on their own they do not mark the
    // connection as lost.
    return Contiene(isc_net_event_connect_err) || Contiene(isc_net_event_listen_err)
        || Contiene(isc_net_event_connect_timeout);
}
