#include "settings/database.h"

#include "settings/errore_database.h"

#include <QAtomicInteger>

#include <csignal>

namespace {

QString NuovoNomeConnessione()
{
    static QAtomicInteger<int> contatore;
    return QStringLiteral("velaturo-%1").arg(++contatore);
}

// The Firebird client puts its own SIGINT and SIGTERM handlers in place on
// its first connection, and those do not end the process: a program that
// connected could no longer be stopped by Ctrl+C or kill. Keep the handlers
// the process had.
class TGestoriSegnaliConservati
{
public:
    TGestoriSegnaliConservati() : FInt(Leggi(SIGINT)), FTerm(Leggi(SIGTERM)) {}
    ~TGestoriSegnaliConservati()
    {
        std::signal(SIGINT, FInt);
        std::signal(SIGTERM, FTerm);
    }
    TGestoriSegnaliConservati(const TGestoriSegnaliConservati &) = delete;
    TGestoriSegnaliConservati &operator=(const TGestoriSegnaliConservati &) = delete;

private:
    using TGestore = void (*)(int);
    static TGestore Leggi(int segnale)
    {
        const TGestore gestore = std::signal(segnale, SIG_DFL);
        std::signal(segnale, gestore);
        return gestore;
    }

    TGestore FInt;
    TGestore FTerm;
};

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
    const TGestoriSegnaliConservati segnali;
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
