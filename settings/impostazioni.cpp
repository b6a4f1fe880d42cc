#include "settings/impostazioni.h"

#include "common/lista_parametri.h"
#include "common/nomi_parametri.h"
#include "settings/database.h"
#include "settings/query.h"
#include "settings/transazione.h"

namespace {

QString Q(const std::string &testo)
{
    return QString::fromStdString(testo);
}

QString Parametro(const TListaParametri &parametri, const char *nome)
{
    return Q(parametri.Valore(nome).value_or(std::string()));
}

bool PerUtente(std::int32_t utente)
{
    return utente > 0;
}

// The user code is a parameter only when it selects a user's own rows.
void LegaUtente(TQuery &query, std::int32_t utente)
{
    if (PerUtente(utente))
        query.LegaIntero(QStringLiteral("UTENTE"), utente);
}

QString CondizioneUtente(std::int32_t utente)
{
    return PerUtente(utente) ? QStringLiteral("AND (UTENTE = :UTENTE)")
                             : QStringLiteral("AND (UTENTE IS NULL)");
}

void ImpostaSelezione(TQuery &query, const std::string &nome, std::int32_t utente)
{
    query.ImpostaSQL({QStringLiteral("SELECT TESTO FROM TABX"),
                      QStringLiteral("WHERE (NOME = :NOME)"),
                      CondizioneUtente(utente)});
    query.LegaTesto(QStringLiteral("NOME"), Q(nome));
    LegaUtente(query, utente);
}

int NuovoCodice(TQuery &query)
{
    query.ImpostaSQL({QStringLiteral("SELECT COALESCE(MAX(CODICE), 0) + 1 AS NUOVOCODICE"),
                      QStringLiteral("FROM TABX")});
    query.Apri();
    const int codice = query.CampoIntero(QStringLiteral("NUOVOCODICE"));
    query.Chiudi();
    return codice;
}

void ImpostaInserimento(TQuery &query, int codice, const std::string &nome, std::int32_t utente,
                        const std::string &valore)
{
    query.ImpostaSQL({QStringLiteral("INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE)"),
                      PerUtente(utente) ? QStringLiteral("VALUES (:CODICE, :NOME, :TESTO, :UTENTE)")
                                        : QStringLiteral("VALUES (:CODICE, :NOME, :TESTO, NULL)")});
    query.LegaIntero(QStringLiteral("CODICE"), codice);
    query.LegaTesto(QStringLiteral("NOME"), Q(nome));
    query.LegaTesto(QStringLiteral("TESTO"), Q(valore));
    LegaUtente(query, utente);
}

void ImpostaAggiornamento(TQuery &query, const std::string &nome, std::int32_t utente,
                          const std::string &valore)
{
    query.ImpostaSQL({QStringLiteral("UPDATE TABX SET TESTO = :TESTO"),
                      QStringLiteral("WHERE (NOME = :NOME)"),
                      CondizioneUtente(utente)});
    query.LegaTesto(QStringLiteral("TESTO"), Q(valore));
    query.LegaTesto(QStringLiteral("NOME"), Q(nome));
    LegaUtente(query, utente);
}

} // namespace

void ConnettiDatabase(TDatabase &database, const TListaParametri &parametri)
{
    database.ImpostaNomeDatabase(Parametro(parametri, ParametroServer) + QLatin1Char(':')
                                 + Parametro(parametri, ParametroAlias));
    database.ImpostaCredenziali(Parametro(parametri, ParametroUtente),
                                Parametro(parametri, ParametroPassword));
    database.Apri();
}

// The transaction is declared before the query so that the query is released
// first; a transaction still active on the way out (a failure) is rolled back.
std::string LeggiImpostazione(TDatabase &database, const std::string &nome, std::int32_t utente)
{
    std::string risultato;
    TTransazione transazione(database);
    TQuery query(database);
    ImpostaSelezione(query, nome, utente);
    transazione.Avvia();
    query.Apri();
    if (!query.FineDati())
        risultato = query.CampoTesto(QStringLiteral("TESTO")).toStdString();
    query.Chiudi();
    transazione.Conferma();
    return risultato;
}

void ScriviImpostazione(TDatabase &database, const std::string &nome, std::int32_t utente,
                        const std::string &valore)
{
    TTransazione transazione(database);
    TQuery query(database);
    transazione.Avvia();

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
}
