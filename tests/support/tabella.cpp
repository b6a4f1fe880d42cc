/*
 * Arranges and reads the rows of TABX over a SYSDBA connection, with one short transaction for
 * each operation. The query is closed before the commit, and the commit comes before the return,
 * so the program under test can see the rows from its own connection. TVincoloTesto sends its two
 * statements through the same Esegui.
 */
#include "tests/support/tabella.h"

#include "settings/query.h"
#include "settings/transazione.h"
#include "tests/support/server_firebird.h"

#include <gtest/gtest.h>

TTabellaTest::TTabellaTest(const std::string &alias)
{
    const TServerFirebird &server = ServerFirebird();
    FDatabase.ImpostaNomeDatabase(server.server + ":" + (alias.empty() ? server.alias : alias));
    FDatabase.ImpostaCredenziali("SYSDBA", server.passwordSysdba);
    FDatabase.Apri();
}

void TTabellaTest::Esegui(const std::string &sql)
{
    TTransazione transazione(FDatabase);
    TQuery query(FDatabase, transazione);
    transazione.Avvia();
    query.ImpostaSQL({sql});
    query.Esegui();
    query.Chiudi();
    transazione.Conferma();
}

void TTabellaTest::Svuota()
{
    Esegui("DELETE FROM TABX");
}

void TTabellaTest::Inserisci(const TRiga &riga)
{
    TTransazione transazione(FDatabase);
    TQuery query(FDatabase, transazione);
    transazione.Avvia();
    // A row without a user gets a literal NULL, so the UTENTE parameter exists just when there is
    // a value to bind; the test before LegaIntero must stay the same as this one.
    query.ImpostaSQL({"INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE)",
                      riga.utente ? "VALUES (:CODICE, :NOME, :TESTO, :UTENTE)"
                                  : "VALUES (:CODICE, :NOME, :TESTO, NULL)"});
    query.LegaIntero("CODICE", riga.codice);
    query.LegaTesto("NOME", riga.nome);
    query.LegaTesto("TESTO", riga.testo);
    if (riga.utente)
        query.LegaIntero("UTENTE", *riga.utente);
    query.Esegui();
    query.Chiudi();
    transazione.Conferma();
}

std::vector<TRiga> TTabellaTest::Righe()
{
    TTransazione transazione(FDatabase);
    TQuery query(FDatabase, transazione);
    transazione.Avvia(TAccesso::Lettura);
    query.ImpostaSQL({"SELECT CODICE, NOME, TESTO, UTENTE FROM TABX ORDER BY CODICE"});
    std::vector<TRiga> righe;
    for (query.Apri(); !query.FineDati(); query.Successivo()) {
        // CampoNullo is asked before the value is read, so a NULL user comes back as nullopt and
        // not as a number.
        righe.push_back({static_cast<int>(query.CampoIntero("CODICE")), query.CampoTesto("NOME"),
                         query.CampoTesto("TESTO"),
                         query.CampoNullo("UTENTE")
                             ? std::nullopt
                             : std::optional<int>(static_cast<int>(query.CampoIntero("UTENTE")))});
    }
    query.Chiudi();
    transazione.Conferma();
    return righe;
}

TVincoloTesto::TVincoloTesto(TTabellaTest &tabella, const std::string &testo) : FTabella(tabella)
{
    // The text becomes part of the statement, so it must not contain a single quote. The
    // constraint's name is fixed, so one such object at a time can exist for a database.
    FTabella.Esegui("ALTER TABLE TABX ADD CONSTRAINT TABX_TESTO_RIFIUTATO CHECK (TESTO <> '" + testo + "')");
}

TVincoloTesto::~TVincoloTesto()
{
    // An exception that left the destructor would end the test process, so a failed drop is
    // reported as a failure of the running test.
    try {
        FTabella.Esegui("ALTER TABLE TABX DROP CONSTRAINT TABX_TESTO_RIFIUTATO");
    } catch (const std::exception &errore) {
        ADD_FAILURE() << errore.what();
    }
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
