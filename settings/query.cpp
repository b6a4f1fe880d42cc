#include "settings/query.h"

#include "settings/database.h"
#include "settings/errore_database.h"

#include <QSqlRecord>

TQuery::TQuery(TDatabase &database) : FQuery(database.Connessione())
{
    FQuery.setForwardOnly(true);
}

TQuery::~TQuery()
{
    FQuery.finish();
}

void TQuery::ImpostaSQL(const QStringList &righe)
{
    Chiudi();
    FSQL = righe.join(QLatin1Char('\n'));
    FParametri.clear();
}

void TQuery::LegaTesto(const QString &parametro, const QString &valore)
{
    FParametri.emplace_back(QLatin1Char(':') + parametro, valore);
}

void TQuery::LegaIntero(const QString &parametro, int valore)
{
    FParametri.emplace_back(QLatin1Char(':') + parametro, valore);
}

void TQuery::Prepara()
{
    // A failed prepare() must be reported here: exec() would fail later
    // with an empty message.
    if (!FQuery.prepare(FSQL))
        throw TErroreDatabase(FQuery.lastError());
    for (const auto &[parametro, valore] : FParametri)
        FQuery.bindValue(parametro, valore);
}

void TQuery::Apri()
{
    Prepara();
    if (!FQuery.exec())
        throw TErroreDatabase(FQuery.lastError());
    FFineDati = !FQuery.next();
    if (FFineDati && FQuery.lastError().isValid())
        throw TErroreDatabase(FQuery.lastError());
}

QString TQuery::CampoTesto(const QString &colonna) const
{
    return FQuery.value(colonna).toString();
}

int TQuery::CampoIntero(const QString &colonna) const
{
    return FQuery.value(colonna).toInt();
}

void TQuery::Chiudi()
{
    FQuery.finish();
    FFineDati = true;
}

void TQuery::Esegui()
{
    Prepara();
    if (!FQuery.exec())
        throw TErroreDatabase(FQuery.lastError());
}
