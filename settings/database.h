#pragma once

#include <QSqlDatabase>
#include <QString>

// A connection to the settings database through the Firebird client. Each
// object owns its own Qt connection, removed again when it is destroyed.
class TDatabase
{
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    // "server:alias", the client's form of a database on a server.
    void ImpostaNomeDatabase(const QString &nome);
    void ImpostaCredenziali(const QString &utente, const QString &password);

    void Apri();
    bool Connesso() const;
    void Chiudi();

    QSqlDatabase &Connessione() { return FConnessione; }

private:
    QString FNomeConnessione;
    QSqlDatabase FConnessione;
};
