#pragma once

#include "settings/database.h"

#include <optional>
#include <ostream>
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
    // The settings database, or another database of the test server.
    explicit TTabellaTest(const std::string &alias = {});

    void Svuota();
    void Inserisci(const TRiga &riga);
    void Esegui(const std::string &sql);
    std::vector<TRiga> Righe(); // ordered by CODICE

    // The administrator's connection, for a transaction of the test's own.
    TDatabase &Database() { return FDatabase; }

private:
    TDatabase FDatabase;
};

// A CHECK constraint on TABX that refuses one text, dropped again at the end.
class TVincoloTesto
{
public:
    TVincoloTesto(TTabellaTest &tabella, const std::string &testo);
    ~TVincoloTesto();
    TVincoloTesto(const TVincoloTesto &) = delete;
    TVincoloTesto &operator=(const TVincoloTesto &) = delete;

private:
    TTabellaTest &FTabella;
};

// The events' trigger made inactive, so that no event comes, and active
// again at the end.
class TTriggerEventiSpento
{
public:
    explicit TTriggerEventiSpento(TTabellaTest &tabella) : FTabella(tabella)
    {
        FTabella.Esegui("ALTER TRIGGER TABX_EVENTI_VELATURO INACTIVE");
    }
    ~TTriggerEventiSpento() { FTabella.Esegui("ALTER TRIGGER TABX_EVENTI_VELATURO ACTIVE"); }
    TTriggerEventiSpento(const TTriggerEventiSpento &) = delete;
    TTriggerEventiSpento &operator=(const TTriggerEventiSpento &) = delete;

private:
    TTabellaTest &FTabella;
};

std::ostream &operator<<(std::ostream &os, const TRiga &riga);
