#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// TABX on the test server, reached over a connection of its own (as the
// server's administrator) to arrange rows before and check them after the
// code under test.
struct TRiga {
    int codice;
    std::string nome;
    std::string testo;
    std::optional<int> utente;
    bool operator==(const TRiga &) const = default;
};

class TTabellaTest
{
public:
    TTabellaTest();
    ~TTabellaTest();
    TTabellaTest(const TTabellaTest &) = delete;
    TTabellaTest &operator=(const TTabellaTest &) = delete;

    void Svuota();
    void Inserisci(const TRiga &riga);
    void Esegui(const QString &sql);
    std::vector<TRiga> Righe(); // ordered by CODICE

private:
    QString FNome;
};

std::ostream &operator<<(std::ostream &os, const TRiga &riga);
