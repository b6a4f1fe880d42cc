#include "settings/database.h"

#include "settings/errore_database.h"

#include <QAtomicInteger>

namespace {

QString NuovoNomeConnessione()
{
    static QAtomicInteger<int> contatore;
    return QStringLiteral("velaturo-%1").arg(++contatore);
}

} // namespace

TDatabase::TDatabase()
    : FNomeConnessione(NuovoNomeConnessione()),
      FConnessione(QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), FNomeConnessione))
{
}

TDatabase::~TDatabase()
{
    Chiudi();
    FConnessione = QSqlDatabase();
    QSqlDatabase::removeDatabase(FNomeConnessione);
}

void TDatabase::ImpostaNomeDatabase(const QString &nome)
{
    FConnessione.setDatabaseName(nome);
}

void TDatabase::ImpostaCredenziali(const QString &utente, const QString &password)
{
    FConnessione.setUserName(utente);
    FConnessione.setPassword(password);
}

void TDatabase::Apri()
{
    if (!FConnessione.open())
        throw TErroreDatabase(FConnessione.lastError());
}

bool TDatabase::Connesso() const
{
    return FConnessione.isOpen();
}

void TDatabase::Chiudi()
{
    if (FConnessione.isOpen())
        FConnessione.close();
}
