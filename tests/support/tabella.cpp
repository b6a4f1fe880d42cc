#include "tests/support/tabella.h"

#include "tests/support/ambiente.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <ostream>
#include <stdexcept>

namespace {

void Verifica(bool riuscito, const QSqlError &errore)
{
    if (!riuscito)
        throw std::runtime_error("test table: " + errore.text().toStdString());
}

} // namespace

TTabellaTest::TTabellaTest() : FNome(QStringLiteral("tabella-test"))
{
    const TServerFirebird &server = ServerFirebird();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), FNome);
    db.setDatabaseName(QString::fromStdString(server.server + ":" + server.alias));
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(QString::fromStdString(server.passwordSysdba));
    Verifica(db.open(), db.lastError());
}

TTabellaTest::~TTabellaTest()
{
    QSqlDatabase::database(FNome, false).close();
    QSqlDatabase::removeDatabase(FNome);
}

void TTabellaTest::Esegui(const QString &sql)
{
    QSqlDatabase db = QSqlDatabase::database(FNome);
    QSqlQuery query(db);
    Verifica(query.exec(sql), query.lastError());
}

void TTabellaTest::Svuota()
{
    Esegui(QStringLiteral("DELETE FROM TABX"));
}

void TTabellaTest::Inserisci(const TRiga &riga)
{
    QSqlDatabase db = QSqlDatabase::database(FNome);
    QSqlQuery query(db);
    Verifica(query.prepare(QStringLiteral(
                 "INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES (?, ?, ?, ?)")),
             query.lastError());
    query.addBindValue(riga.codice);
    query.addBindValue(QString::fromStdString(riga.nome));
    query.addBindValue(QString::fromStdString(riga.testo));
    query.addBindValue(riga.utente ? QVariant(*riga.utente) : QVariant(QMetaType(QMetaType::Int)));
    Verifica(query.exec(), query.lastError());
}

std::vector<TRiga> TTabellaTest::Righe()
{
    QSqlDatabase db = QSqlDatabase::database(FNome);
    QSqlQuery query(db);
    Verifica(query.exec(QStringLiteral(
                 "SELECT CODICE, NOME, TESTO, UTENTE FROM TABX ORDER BY CODICE")),
             query.lastError());
    std::vector<TRiga> righe;
    while (query.next()) {
        righe.push_back({query.value(0).toInt(), query.value(1).toString().toStdString(),
                         query.value(2).toString().toStdString(),
                         query.value(3).isNull() ? std::nullopt
                                                 : std::optional<int>(query.value(3).toInt())});
    }
    return righe;
}

std::ostream &operator<<(std::ostream &os, const TRiga &riga)
{
    os << "{" << riga.codice << ", " << riga.nome << ", \"" << riga.testo << "\", ";
    if (riga.utente)
        os << *riga.utente;
    else
        os << "NULL";
    return os << "}";
}
