#pragma once

namespace Firebird {
class ITransaction;
}
class TDatabase;

enum class TAccesso { Lettura, Scrittura };

// One transaction on a connection. A transaction still active when the
// object goes away is rolled back. A row lock held by another transaction
// is waited for at most AttesaBlocco seconds, then reported.
class TTransazione
{
public:
    static constexpr int AttesaBlocco = 5;

    explicit TTransazione(TDatabase &database);
    ~TTransazione();
    TTransazione(const TTransazione &) = delete;
    TTransazione &operator=(const TTransazione &) = delete;

    // A reading transaction sees the last committed rows and also works
    // for a login or a database that may only read.
    void Avvia(TAccesso accesso = TAccesso::Scrittura);
    void Conferma();
    bool Attiva() const { return FTransazione != nullptr; }

    Firebird::ITransaction *Transazione() const { return FTransazione; }

private:
    TDatabase &FDatabase;
    Firebird::ITransaction *FTransazione = nullptr;
};
