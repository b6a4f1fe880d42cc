#pragma once

#include <string>

namespace Firebird {
class IAttachment;
}
class TStato;

// A connection to the settings database through the Firebird client.
class TDatabase
{
public:
    TDatabase() = default;
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    // "server:alias", the client's form of a database on a server.
    void ImpostaNomeDatabase(const std::string &nome);
    void ImpostaCredenziali(const std::string &utente, const std::string &password);
    // How long opening the connection may wait for the server.
    void ImpostaAttesaConnessione(int secondi);

    void Apri();
    bool Connesso() const { return FConnessione != nullptr; }
    void Chiudi();

    // Whether the server or the network dropped the connection; Riapri opens
    // it again with the same settings.
    bool ConnessionePersa() const { return FPersa; }
    void Riapri();

    // "Database server:alias, utente USER": where a failure happened.
    std::string Descrizione() const;

    // For transactions and queries on this connection.
    Firebird::IAttachment *Connessione() const { return FConnessione; }
    // Throws the failure in `stato` as a TErroreDatabase of this connection.
    [[noreturn]] void Fallimento(TStato &stato);

private:
    std::string FNome;
    std::string FUtente;
    std::string FPassword;
    int FAttesa = 10;
    Firebird::IAttachment *FConnessione = nullptr;
    bool FPersa = false;
};
