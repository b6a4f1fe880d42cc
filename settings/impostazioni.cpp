#include "settings/impostazioni.h"

#include "settings/database.h"
#include "settings/errore_database.h"
#include "settings/query.h"
#include "settings/transazione.h"

#include <chrono>
#include <limits>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

// Enough for fifty desks saving their first row at the same moment, each
// try taking the highest CODICE anew.
constexpr int TentativiMassimi = 30;

// RDB$FIELD_TYPE of a CHAR column.
constexpr int TipoChar = 14;

bool PerUtente(std::int32_t utente)
{
    return utente > 0;
}

// The user code is a parameter only when it selects a user's own rows.
void LegaUtente(TQuery &query, std::int32_t utente)
{
    if (PerUtente(utente))
        query.LegaIntero("UTENTE", utente);
}

std::string CondizioneUtente(std::int32_t utente)
{
    return PerUtente(utente) ? "AND (UTENTE = :UTENTE)" : "AND (UTENTE IS NULL)";
}

void ImpostaSelezione(TQuery &query, const std::string &nome, std::int32_t utente)
{
    query.ImpostaSQL({"SELECT TESTO FROM TABX", "WHERE (NOME = :NOME)", CondizioneUtente(utente)});
    query.LegaTesto("NOME", nome);
    LegaUtente(query, utente);
}

std::int32_t NuovoCodice(TQuery &query)
{
    query.ImpostaSQL({"SELECT COALESCE(MAX(CODICE), 0) + 1 AS NUOVOCODICE", "FROM TABX"});
    query.Apri();
    const std::int64_t codice = query.CampoIntero("NUOVOCODICE");
    query.Chiudi();
    if (codice > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error("TABX: nessun CODICE libero dopo " + std::to_string(codice - 1));
    return static_cast<std::int32_t>(codice);
}

void ImpostaInserimento(TQuery &query, std::int32_t codice, const std::string &nome,
                        std::int32_t utente, const std::string &valore)
{
    query.ImpostaSQL({"INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE)",
                      PerUtente(utente) ? "VALUES (:CODICE, :NOME, :TESTO, :UTENTE)"
                                        : "VALUES (:CODICE, :NOME, :TESTO, NULL)"});
    query.LegaIntero("CODICE", codice);
    query.LegaTesto("NOME", nome);
    query.LegaTesto("TESTO", valore);
    LegaUtente(query, utente);
}

void ImpostaAggiornamento(TQuery &query, const std::string &nome, std::int32_t utente,
                          const std::string &valore)
{
    query.ImpostaSQL({"UPDATE TABX SET TESTO = :TESTO", "WHERE (NOME = :NOME)", CondizioneUtente(utente)});
    query.LegaTesto("TESTO", valore);
    query.LegaTesto("NOME", nome);
    LegaUtente(query, utente);
}

// A short random pause that grows with the tries, so that desks that
// collided do not collide again in step.
void PausaPrimaDiRiprovare(int tentativo)
{
    thread_local std::minstd_rand generatore{std::random_device{}()};
    std::uniform_int_distribution<int> millisecondi(0, 10 * std::min(tentativo, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(millisecondi(generatore)));
}

template<typename TOperazione>
auto ConRiprova(TDatabase &database, TOperazione operazione)
{
    using TOrologio = std::chrono::steady_clock;
    if (database.ConnessionePersa())
        database.Riapri();
    bool riaperta = false;
    for (int tentativo = 1;; ++tentativo) {
        const auto inizio = TOrologio::now();
        try {
            return operazione();
        } catch (const TErroreDatabase &errore) {
            if (errore.ConnessionePersa() && !riaperta) {
                riaperta = true;
                database.Riapri();
                continue;
            }
            if (!errore.Conflitto() || tentativo >= TentativiMassimi)
                throw;
            // The client reports a row lock waited for in vain with the same
            // codes as an update conflict with a finished transaction; only
            // the time waited tells them apart (the server's clock for the
            // wait is coarse, hence the second less). A duplicate key always
            // comes from a transaction that committed.
            if (!errore.ChiaveDuplicata()
                && TOrologio::now() - inizio >= std::chrono::seconds(TTransazione::AttesaBlocco - 1))
                throw TErroreDatabase(database.Descrizione(),
                                      "la riga è bloccata da un'altra transazione da oltre "
                                          + std::to_string(TTransazione::AttesaBlocco) + " secondi ("
                                          + errore.Testo() + ")");
            PausaPrimaDiRiprovare(tentativo);
        }
    }
}

} // namespace

void ImpostaConnessione(TDatabase &database, const TParametriConnessione &connessione)
{
    database.ImpostaNomeDatabase(connessione.Server + ':' + connessione.Alias);
    database.ImpostaCredenziali(connessione.Utente, connessione.Password);
    database.ImpostaAttesaConnessione(connessione.AttesaSecondi);
}

void ConnettiDatabase(TDatabase &database, const TParametriConnessione &connessione)
{
    ImpostaConnessione(database, connessione);
    database.Apri();
}

std::string LeggiImpostazione(TDatabase &database, const std::string &nome, std::int32_t utente)
{
    return LeggiImpostazioni(database, {nome}, utente).front();
}

// One statement of one row reads every name, so that the row comes back with
// the execution: at a logon over a slow link every exchange with the server
// counts. Each name's subquery selects the rows that the statement of a
// write selects, and gives the first the server finds, as reading those
// rows would. The last column tells whether TESTO is a CHAR column, whose
// texts come padded and are given back without the blanks at the end; the
// table and the column it asks about are bound, since as text literals they
// cost the server more at every new connection. The transaction is declared
// before the query so that the query is released first; a transaction still
// active on the way out (a failure) is rolled back.
std::vector<std::string> LeggiImpostazioni(TDatabase &database, const std::vector<std::string> &nomi,
                                           std::int32_t utente)
{
    std::vector<std::string> righe{"SELECT"};
    for (size_t i = 0; i < nomi.size(); ++i)
        righe.push_back("(SELECT FIRST 1 TESTO FROM TABX WHERE (NOME = :NOME" + std::to_string(i) + ") "
                        + CondizioneUtente(utente) + "),");
    righe.insert(righe.end(), {"(SELECT T.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS C",
                               " JOIN RDB$FIELDS T ON T.RDB$FIELD_NAME = C.RDB$FIELD_SOURCE",
                               " WHERE C.RDB$RELATION_NAME = :TABELLA AND C.RDB$FIELD_NAME = :COLONNA)",
                               "FROM RDB$DATABASE"});
    return ConRiprova(database, [&] {
        TTransazione transazione(database);
        TQuery query(database, transazione);
        query.ImpostaSQL(righe);
        for (size_t i = 0; i < nomi.size(); ++i)
            query.LegaTesto("NOME" + std::to_string(i), nomi[i]);
        LegaUtente(query, utente);
        query.LegaTesto("TABELLA", "TABX");
        query.LegaTesto("COLONNA", "TESTO");
        transazione.Avvia(TAccesso::Lettura);
        const std::vector<std::optional<std::string>> riga = query.LeggiRiga(static_cast<unsigned>(nomi.size() + 1));
        transazione.Conferma();

        const bool colonnaChar = riga.back() == std::to_string(TipoChar);
        std::vector<std::string> testi;
        for (size_t i = 0; i < nomi.size(); ++i) {
            std::string testo = riga[i].value_or("");
            if (colonnaChar)
                testo.erase(testo.find_last_not_of(' ') + 1);
            testi.push_back(std::move(testo));
        }
        return testi;
    });
}

void ScriviImpostazione(TDatabase &database, const std::string &nome, std::int32_t utente,
                        const std::string &valore)
{
    ConRiprova(database, [&] {
        TTransazione transazione(database);
        TQuery query(database, transazione);
        transazione.Avvia(TAccesso::Scrittura);

        ImpostaSelezione(query, nome, utente);
        query.Apri();
        const bool esiste = !query.FineDati();
        query.Chiudi();

        if (esiste)
            ImpostaAggiornamento(query, nome, utente, valore);
        else
            ImpostaInserimento(query, NuovoCodice(query), nome, utente, valore);
        query.Esegui();
        query.Chiudi();
        transazione.Conferma();
    });
}

// The same selection as the reads, so that the rows come in the same order.
std::vector<std::int32_t> CodiciRighe(TDatabase &database, const std::string &nome, std::int32_t utente)
{
    return ConRiprova(database, [&] {
        std::vector<std::int32_t> codici;
        TTransazione transazione(database);
        TQuery query(database, transazione);
        query.ImpostaSQL({"SELECT CODICE FROM TABX", "WHERE (NOME = :NOME)", CondizioneUtente(utente)});
        query.LegaTesto("NOME", nome);
        LegaUtente(query, utente);
        transazione.Avvia(TAccesso::Lettura);
        query.Apri();
        for (; !query.FineDati(); query.Successivo())
            codici.push_back(static_cast<std::int32_t>(query.CampoIntero("CODICE")));
        query.Chiudi();
        transazione.Conferma();
        return codici;
    });
}

