#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

class TDatabase;

// A statement with named parameters (":NOME") run in the connection's
// current transaction.
class TQuery
{
public:
    explicit TQuery(TDatabase &database);
    ~TQuery();
    TQuery(const TQuery &) = delete;
    TQuery &operator=(const TQuery &) = delete;

    // Replaces the statement; earlier bindings are dropped.
    void ImpostaSQL(const QStringList &righe);
    void LegaTesto(const QString &parametro, const QString &valore);
    void LegaIntero(const QString &parametro, int valore);

    // Runs a selecting statement and moves to its first row, if any.
    void Apri();
    bool FineDati() const { return FFineDati; }
    QString CampoTesto(const QString &colonna) const;
    int CampoIntero(const QString &colonna) const;
    void Chiudi();

    // Runs a statement that returns no rows.
    void Esegui();

private:
    void Prepara();

    QSqlQuery FQuery;
    QString FSQL;
    std::vector<std::pair<QString, QVariant>> FParametri;
    bool FFineDati = true;
};
