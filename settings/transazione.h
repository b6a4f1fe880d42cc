#pragma once

class TDatabase;

// One transaction on a connection. A transaction still active when the
// object goes away is rolled back.
class TTransazione
{
public:
    explicit TTransazione(TDatabase &database);
    ~TTransazione();
    TTransazione(const TTransazione &) = delete;
    TTransazione &operator=(const TTransazione &) = delete;

    void Avvia();
    void Conferma();
    bool Attiva() const { return FAttiva; }

private:
    TDatabase &FDatabase;
    bool FAttiva = false;
};
