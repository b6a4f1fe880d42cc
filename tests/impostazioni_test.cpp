/*
 * Runs the reading and writing of settings in the table TABX against a real Firebird server,
 * together with the opening of the connection they need. Most tests prepare and inspect rows
 * through a TTabellaTest, which does not go through the functions under test, and call those
 * functions on a separate TDatabase opened by ConnettiDatabase. Expected failures are turned into
 * text by Fallimento and compared with the prefix built by Dove. The tests of silent networks and
 * of exchange counts put a TInoltroSilenzioso between client and server. Since the rows outlive a
 * test, each test that counts on the content of TABX empties it first.
 */
#include "common/parametri_connessione.h"
#include "settings/client_firebird.h"
#include "settings/database.h"
#include "settings/impostazioni.h"
#include "settings/query.h"
#include "settings/transazione.h"
#include "tests/support/ambiente.h"
#include "tests/support/inoltro.h"
#include "tests/support/tabella.h"

#include <gtest/gtest.h>

#include <barrier>
#include <csignal>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

// The four texts are positional and of like type, so a swapped pair would still compile. The
// default alias is evaluated at each call, and tests that need another database pass their own.
TParametriConnessione Parametri(const std::string &utente, const std::string &password,
                                const std::string &alias = ServerFirebird().alias)
{
    return {ServerFirebird().server, alias, utente, password};
}

// "Database server:alias, utente USER: ", the start of every database error.
std::string Dove(const std::string &alias, const std::string &utente)
{
    // The closing colon and blank belong to the prefix: callers match it at position 0 and may
    // search for the cause from its length onwards.
    return "Database " + ServerFirebird().server + ":" + alias + ", utente " + utente + ": ";
}

// Turns the outcome of an operation into text, so that a failure can be compared or carried out of
// a thread. Only exceptions derived from std::exception are caught; success gives the fixed text
// "(no failure)", which the concurrent test compares exactly.
std::string Fallimento(const std::function<void()> &operazione)
{
    try {
        operazione();
    } catch (const std::exception &errore) {
        return errore.what();
    }
    return "(no failure)";
}

// Two separate connections: tabella prepares and inspects rows, database is the one handed to the
// functions under test. What a test sees through tabella has therefore been committed by the other
// connection.
class ImpostazioniTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Rows are committed and survive the previous test, so the table is emptied before
        // anything else; tests that expect code 1 for a first row depend on it.
        tabella.Svuota();
        ConnettiDatabase(database, Parametri(ServerFirebird().utente, ServerFirebird().password));
    }

    TTabellaTest tabella;
    TDatabase database;
};

} // namespace

// A positive user code selects that user's rows, zero or less the rows whose user is NULL. There
// is no fallback from one to the other.
TEST_F(ImpostazioniTest, ReadsTheUsersRowOrEmptyText)
{
    tabella.Inserisci({1, "Colore", "FF8000", 12});
    tabella.Inserisci({2, "Colore", "00FF00", std::nullopt});
    tabella.Inserisci({3, "Colore", "0000FF", 7});

    // Code 4 gives user 12 a second name. Code 5 is inserted with an empty text and then set to
    // NULL by plain SQL, so that the read meets a real NULL and has to give empty text for it.
    tabella.Inserisci({4, "Altro", "1", 12});
    tabella.Inserisci({5, "Nullo", "", 12});
    tabella.Esegui("UPDATE TABX SET TESTO = NULL WHERE CODICE = 5");

    struct TCaso {
        std::int32_t utente;
        std::string colore; // "Colore"
        std::string altro;  // "Altro"
    };
    // 0 and -5 both reach row 2, "00FF00". User 99 has no row and gets empty text, although a row
    // of no user exists for the same name.
    for (const TCaso &caso : {TCaso{12, "FF8000", "1"}, TCaso{0, "00FF00", ""}, TCaso{-5, "00FF00", ""},
                              TCaso{99, "", ""}}) {
        SCOPED_TRACE(caso.utente);
        EXPECT_EQ(LeggiImpostazione(database, "Colore", caso.utente), caso.colore);
        EXPECT_EQ(LeggiImpostazione(database, "Altro", caso.utente), caso.altro);
        // Read together, in the order asked, with a name that has no row
        // and one whose text is NULL.
        EXPECT_EQ(LeggiImpostazioni(database, {"Altro", "Mancante", "Colore", "Nullo"}, caso.utente),
                  (std::vector<std::string>{caso.altro, "", caso.colore, ""}));
    }
}

TEST_F(ImpostazioniTest, FirstWriteInsertsCodeOneThenUpdates)
{
    // On an empty table the first code is 1. The second write finds the row by name and user, so
    // it changes the text and keeps code 1.
    ScriviImpostazione(database, "ColoreFondoCorvida", 12, "00A0FF");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "ColoreFondoCorvida", "00A0FF", 12}}));

    ScriviImpostazione(database, "ColoreFondoCorvida", 12, "FF8000");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "ColoreFondoCorvida", "FF8000", 12}}));
}

TEST_F(ImpostazioniTest, NewRowTakesTheHighestCodePlusOne)
{
    // The new code is one more than the highest of the whole table, whatever the name or user of
    // that row: with 41 and 7 present, user 3's first "Colore" gets 42.
    tabella.Inserisci({41, "Altro", "x", 3});
    tabella.Inserisci({7, "Altro", "y", 4});
    ScriviImpostazione(database, "Colore", 3, "1");
    EXPECT_EQ(tabella.Righe().back(), (TRiga{42, "Colore", "1", 3}));
}

TEST_F(ImpostazioniTest, UserCodeZeroOrLessWritesTheRowsOfNoUser)
{
    // The write for 0 finds no row with a NULL user and inserts code 2; the one for -5 then
    // updates that same row. User 12's row changes only with the third write, so the two kinds of
    // row stay apart.
    tabella.Inserisci({1, "Colore", "AAAAAA", 12});
    ScriviImpostazione(database, "Colore", 0, "000000");
    ScriviImpostazione(database, "Colore", -5, "111111");
    ScriviImpostazione(database, "Colore", 12, "BBBBBB");

    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "Colore", "BBBBBB", 12},
                                                    {2, "Colore", "111111", std::nullopt}}));
}

TEST_F(ImpostazioniTest, TwoMatchingRowsAreBothUpdatedAndEitherIsRead)
{
    // Nothing here stops two rows with the same name and user. The read may give either text, so
    // the test accepts both, while the write must change both rows and add no third.
    tabella.Inserisci({1, "Colore", "AAAAAA", 12});
    tabella.Inserisci({2, "Colore", "BBBBBB", 12});
    const std::string letto = LeggiImpostazione(database, "Colore", 12);
    EXPECT_TRUE(letto == "AAAAAA" || letto == "BBBBBB") << letto;

    ScriviImpostazione(database, "Colore", 12, "CCCCCC");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "Colore", "CCCCCC", 12},
                                                    {2, "Colore", "CCCCCC", 12}}));
}

// The read of several names runs one statement; of two rows of one name it
// gives the one that the rows' own selection sends first, in whatever order
// they were stored.
TEST_F(ImpostazioniTest, OfTwoRowsOfOneNameTheReadGivesTheOneTheSelectionSendsFirst)
{
    // Gives the reference answer: the plain selection of one name, without ORDER BY, read up to
    // its first row. The order is left to the server, so the test asks for it here instead of
    // assuming one.
    const auto primaInviata = [&](std::int32_t utente) {
        TTransazione transazione(database);
        TQuery query(database, transazione);
        query.ImpostaSQL({"SELECT TESTO FROM TABX", "WHERE (NOME = :NOME)",
                          utente > 0 ? "AND (UTENTE = :UTENTE)" : "AND (UTENTE IS NULL)"});
        query.LegaTesto("NOME", "Colore");
        // The IS NULL form of the statement has no :UTENTE parameter, so a value is bound only
        // when the other form was chosen.
        if (utente > 0)
            query.LegaIntero("UTENTE", utente);
        transazione.Avvia(TAccesso::Lettura);
        query.Apri();
        // The text is copied out while the query is still open on its row; only then are the query
        // closed and the transaction confirmed.
        const std::string testo = query.CampoTesto("TESTO");
        query.Chiudi();
        transazione.Conferma();
        return testo;
    };
    struct TCaso {
        const char *nome;
        std::vector<TRiga> righe;
        std::vector<std::string> dopo; // SQL run after the inserts
    };
    const std::optional<std::int32_t> nessuno;
    // The cases vary codes against order of insertion. In the third the first row is deleted and
    // another added with code 5, so neither the lowest code nor the oldest insertion can be taken
    // as the rule.
    const TCaso casi[] = {
        {"codes ascending", {{1, "Colore", "AAAAAA", 12}, {2, "Colore", "BBBBBB", 12}}, {}},
        {"codes descending", {{9, "Colore", "BBBBBB", 12}, {3, "Colore", "AAAAAA", 12}}, {}},
        {"first row stored again",
         {{1, "Colore", "AAAAAA", 12}, {2, "Colore", "BBBBBB", 12}},
         {"DELETE FROM TABX WHERE CODICE = 1", "INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES (5, 'Colore', 'CCCCCC', 12)"}},
        {"rows of no user", {{4, "Colore", "AAAAAA", nessuno}, {2, "Colore", "BBBBBB", nessuno}}, {}},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        tabella.Svuota();
        for (const TRiga &riga : caso.righe)
            tabella.Inserisci(riga);
        for (const std::string &sql : caso.dopo)
            tabella.Esegui(sql);
        // Rows of one case share the same user, so the first row speaks for them. A missing user
        // becomes 0, which both the reference and the functions under test treat as the rows of no
        // user.
        const std::int32_t utente = caso.righe.front().utente.value_or(0);
        const std::string attesa = primaInviata(utente);
        EXPECT_EQ(LeggiImpostazione(database, "Colore", utente), attesa);
        // "Altro" has no row: its empty text must still hold the first place, so that each result
        // stays at the position of its name.
        EXPECT_EQ(LeggiImpostazioni(database, {"Altro", "Colore"}, utente), (std::vector<std::string>{"", attesa}));
    }
}

TEST_F(ImpostazioniTest, TextComesBackExactlyAsWritten)
{
    // Quotes and SQL words stay data: every statement is parameterised.
    const std::string nome = "Nome'); DELETE FROM TABX; --";
    // Pasted into the SQL, the quote in this name would end the literal and let the DELETE run.
    // The count of two rows at the end shows that it did not, and " 1 " shows that outer blanks
    // are kept.
    ScriviImpostazione(database, nome, 5, " 1 ");
    ScriviImpostazione(database, "àèìòù", 5, "ü");
    EXPECT_EQ(LeggiImpostazione(database, nome, 5), " 1 ");
    EXPECT_EQ(LeggiImpostazione(database, "àèìòù", 5), "ü");
    EXPECT_EQ(tabella.Righe().size(), 2u);
}

TEST_F(ImpostazioniTest, RefusedWriteRollsBackAndLeavesTheTableUnchanged)
{
    // This row is what makes user 12 an update and user 13 an insert in the loop below, so both
    // kinds of write meet the refusal.
    tabella.Inserisci({1, "Colore", "AAAAAA", 12});
    TDatabase solaLettura;
    ConnettiDatabase(solaLettura, Parametri(ServerFirebird().utenteSolaLettura,
                                            ServerFirebird().passwordSolaLettura));

    EXPECT_EQ(LeggiImpostazione(solaLettura, "Colore", 12), "AAAAAA");
    for (const int utente : {12, 13}) { // an update, then an insert
        try {
            ScriviImpostazione(solaLettura, "Colore", utente, "BBBBBB");
            ADD_FAILURE() << "the write was accepted";
        } catch (const std::runtime_error &errore) {
            // Only a fragment of the message is compared, enough to tell a refused permission from
            // another failure.
            EXPECT_NE(std::string(errore.what()).find("no permission"), std::string::npos)
                << errore.what();
        }
    }
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "Colore", "AAAAAA", 12}}));
    // The connection is still usable: the failed transaction was rolled back.
    EXPECT_EQ(LeggiImpostazione(solaLettura, "Colore", 12), "AAAAAA");
}

TEST(ImpostazioniSenzaTabellaTest, ReadAndWriteFailWithTheServersMessage)
{
    // aliasVuoto leads to a database without TABX: connecting succeeds and the failure comes from
    // the statement, whose message has to name the table.
    const TServerFirebird &server = ServerFirebird();
    TDatabase database;
    ConnettiDatabase(database, Parametri(server.utente, server.password, server.aliasVuoto));
    for (const auto &operazione : {
             // Each lambda has a type of its own; wrapping them in std::function gives the braced
             // list the single element type that the loop needs.
             std::function<void()>([&] { LeggiImpostazione(database, "Colore", 1); }),
             std::function<void()>([&] { ScriviImpostazione(database, "Colore", 1, "1"); }),
         }) {
        try {
            operazione();
            ADD_FAILURE() << "no failure without TABX";
        } catch (const std::runtime_error &errore) {
            EXPECT_NE(std::string(errore.what()).find("TABX"), std::string::npos) << errore.what();
        }
    }
}

TEST(ConnettiDatabaseTest, TheProcessKeepsItsSignalHandlers)
{
    // Otherwise the program can no longer be stopped with Ctrl+C or kill.
    TDatabase database;
    // Opening a connection and running one statement brings the client library into use, so
    // handlers it installed would be in place when they are examined.
    ConnettiDatabase(database, Parametri(ServerFirebird().utente, ServerFirebird().password));
    LeggiImpostazione(database, "Colore", 1);
    for (const int segnale : {SIGINT, SIGTERM}) {
        // The word struct is required, because a function of the same name hides the type. Passing
        // a null new action makes the call only read the current one.
        struct sigaction attuale {};
        sigaction(segnale, nullptr, &attuale);
        EXPECT_EQ(attuale.sa_handler, SIG_DFL) << segnale;
    }
}

TEST(ConnettiDatabaseTest, FailuresNameTheDatabaseAndUserThenTheClientsMessageAndNoPassword)
{
    const TServerFirebird &server = ServerFirebird();
    struct Caso {
        TParametriConnessione parametri;
        std::string dove;
        std::string attesa;
    };
    // After the slash comes the port. Nothing is expected to listen on port 1 of the local
    // machine, so this case fails before any login.
    TParametriConnessione serverSpento = Parametri(server.utente, server.password);
    serverSpento.Server = "127.0.0.1/1";
    const Caso casi[] = {
        {Parametri(server.utente, "password-sbagliata"), Dove(server.alias, server.utente), "password"},
        {Parametri(server.utente, server.password, "nessun-alias"), Dove("nessun-alias", server.utente),
         "nessun-alias"},
        {serverSpento, "Database 127.0.0.1/1:" + server.alias + ", utente " + server.utente + ": ",
         "127.0.0.1"},
    };
    for (const Caso &caso : casi) {
        TDatabase database;
        // The connection is a new one for each case, so the state checked at the end comes from
        // this failure alone.
        const std::string messaggio = Fallimento([&] { ConnettiDatabase(database, caso.parametri); });
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // message begins with the prefix.
        EXPECT_EQ(messaggio.rfind(caso.dove, 0), 0u) << messaggio;
        // The search starts past the prefix, which already holds the alias and the server: from
        // position 0, "nessun-alias" would be found even if the client's own message were lost.
        EXPECT_NE(messaggio.find(caso.attesa, caso.dove.size()), std::string::npos) << messaggio;
        EXPECT_EQ(messaggio.find(server.password), std::string::npos) << messaggio;
        EXPECT_FALSE(database.Connesso());
    }
}

TEST(ConnettiDatabaseTest, AMissingClientLibraryIsNamed)
{
    // Only the start is compared, since a reason may follow the library's name.
    EXPECT_EQ(Fallimento([] { CaricaClientFirebird("libfbclient-assente.so.2"); })
                  .rfind("Impossibile caricare la libreria client di Firebird \"libfbclient-assente.so.2\"", 0),
              0u);
}

// The lock is held by a transaction of the table's own connection while the connection under test
// reads and then writes the same row.
TEST_F(ImpostazioniTest, ARowLockedByAnotherTransactionIsWaitedForABoundedTimeThenReported)
{
    tabella.Inserisci({1, "Colore", "AAAAAA", 12});
    {
        // An administrator's session left open after changing the row;
        // rolled back at the end of the block.
        TTransazione aperta(tabella.Database());
        // Declared after its transaction, the query is destroyed before it, so it does not outlive
        // what it runs in.
        TQuery modifica(tabella.Database(), aperta);
        aperta.Avvia();
        modifica.ImpostaSQL({"UPDATE TABX SET TESTO = 'CCCCCC' WHERE CODICE = 1"});
        // Left uncommitted on purpose: from here to the end of the block the row is locked, and
        // "CCCCCC" must not be seen by others.
        modifica.Esegui();

        // Reading does not wait: it sees the last committed text.
        EXPECT_EQ(LeggiImpostazione(database, "Colore", 12), "AAAAAA");
        // The write has to wait for the lock and then give up by itself, since the lock is
        // released only after this call returns. A wait without limit would hang the test here.
        const std::string messaggio = Fallimento([&] { ScriviImpostazione(database, "Colore", 12, "BBBBBB"); });
        EXPECT_EQ(messaggio.rfind(Dove(ServerFirebird().alias, ServerFirebird().utente), 0), 0u) << messaggio;
        EXPECT_NE(messaggio.find("bloccata da un'altra transazione"), std::string::npos) << messaggio;
    }
    // The same connection is used again: the write goes through now that the lock is gone, which
    // also shows that the failed attempt left the connection usable.
    ScriviImpostazione(database, "Colore", 12, "BBBBBB");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "Colore", "BBBBBB", 12}}));
}

TEST_F(ImpostazioniTest, ConcurrentWritersAllSucceedWithNoRowLostOrDuplicated)
{
    // Writers with different users compete for the next free code; writers with the same user
    // compete to insert what must end as a single row.
    struct Caso {
        int scrittori;
        bool stessoUtente; // else each writer saves its own user's first row
    };
    for (const Caso caso : {Caso{2, false}, Caso{50, false}, Caso{20, true}}) {
        tabella.Svuota();
        const TServerFirebird &server = ServerFirebird();
        // Each thread gets its own connection. They are opened here, before any thread starts, so
        // that the writes overlap and not the logins.
        std::vector<std::unique_ptr<TDatabase>> connessioni;
        for (int i = 0; i < caso.scrittori; ++i) {
            connessioni.push_back(std::make_unique<TDatabase>());
            ConnettiDatabase(*connessioni.back(), Parametri(server.utente, server.password));
        }
        // The barrier holds the threads until the last has arrived. Its count must equal the
        // number of threads started, or they would wait for ever.
        std::barrier partenza(caso.scrittori);
        // Sized in advance, so each thread assigns only its own element and no lock is needed.
        std::vector<std::string> errori(caso.scrittori);
        std::vector<std::thread> scrittori;
        for (int i = 0; i < caso.scrittori; ++i) {
            // The index is captured by value because the loop goes on changing it. The rest is
            // captured by reference and stays alive until the joins below.
            scrittori.emplace_back([&, i] {
                partenza.arrive_and_wait();
                // An exception that left the thread's function would end the whole process, so it
                // is turned into text here and judged after the joins.
                errori[i] = Fallimento([&] {
                    // User codes start from 1, because 0 would stand for no user and send the
                    // first writer to the rows with a NULL user.
                    ScriviImpostazione(*connessioni[i], "ColoreFondoCorvida", caso.stessoUtente ? 7 : i + 1,
                                       "00A0FF");
                });
            });
        }
        for (std::thread &scrittore : scrittori)
            scrittore.join();

        for (const std::string &errore : errori)
            EXPECT_EQ(errore, "(no failure)") << caso.scrittori;
        std::set<int> utenti;
        const std::vector<TRiga> righe = tabella.Righe();
        // The optional can be dereferenced because the writers pass positive codes, so a row
        // without a user is not expected.
        for (const TRiga &riga : righe)
            utenti.insert(*riga.utente);
        // With 50 separate users there must be 50 rows, with 20 writers of user 7 just one. As
        // many distinct users as rows means that no user has two.
        EXPECT_EQ(righe.size(), caso.stessoUtente ? 1u : static_cast<size_t>(caso.scrittori));
        EXPECT_EQ(utenti.size(), righe.size());
    }
}

// This database holds texts in padded CHAR columns and users in a SMALLINT. Padding must not reach
// the caller, and a user code that does not fit must fail instead of being cut down to somebody
// else's.
TEST(ImpostazioniCharSmallintTest, CharTextsComeBackTrimmedAndAUserCodeBeyondSmallintNeverMatchesAnother)
{
    const TServerFirebird &server = ServerFirebird();
    TTabellaTest charSmallint(server.aliasCharSmallint);
    charSmallint.Svuota();
    // 70000 cut to 16 bits is 4464.
    charSmallint.Inserisci({1, "ColoreFondoCorvida", "00A0FF", 4464});
    // The two names differ much in length, so the shorter is stored with padding and has to be
    // matched all the same.
    charSmallint.Inserisci({2, "ColoreFondoAssegnaAutomaticamenteFondoCorvida", "1", 4464});
    const std::vector<TRiga> prima = charSmallint.Righe();
    TDatabase database;
    ConnettiDatabase(database, Parametri(server.utente, server.password, server.aliasCharSmallint));

    EXPECT_EQ(LeggiImpostazione(database, "ColoreFondoAssegnaAutomaticamenteFondoCorvida", 4464), "1");
    EXPECT_EQ(LeggiImpostazione(database, "ColoreFondoCorvida", 4464), "00A0FF");
    EXPECT_EQ(LeggiImpostazioni(database, {"ColoreFondoCorvida", "ColoreFondoAssegnaAutomaticamenteFondoCorvida"}, 4464),
              (std::vector<std::string>{"00A0FF", "1"}));
    // 70000 - 65536 = 4464, the user who owns both rows: with a cut code the reads would return
    // that user's texts and the write would overwrite one. The three calls must report an overflow
    // instead.
    for (const auto &operazione : {
             std::function<void()>([&] { LeggiImpostazione(database, "ColoreFondoCorvida", 70000); }),
             std::function<void()>([&] { LeggiImpostazioni(database, {"ColoreFondoCorvida"}, 70000); }),
             std::function<void()>([&] { ScriviImpostazione(database, "ColoreFondoCorvida", 70000, "FFFFFF"); }),
         }) {
        const std::string messaggio = Fallimento(operazione);
        EXPECT_EQ(messaggio.rfind(Dove(server.aliasCharSmallint, server.utente), 0), 0u) << messaggio;
        EXPECT_NE(messaggio.find("overflow"), std::string::npos) << messaggio;
    }
    // A code that fits still works on the same connection after the refusals.
    ScriviImpostazione(database, "ColoreFondoCorvida", 12, "FFFFFF");
    EXPECT_EQ(LeggiImpostazione(database, "ColoreFondoCorvida", 12), "FFFFFF");
    const std::vector<TRiga> dopo = charSmallint.Righe();
    // The accepted write adds a row for user 12, so only the first two rows are compared with the
    // earlier copy.
    EXPECT_EQ(std::vector<TRiga>(dopo.begin(), dopo.begin() + 2), prima);
}

// A read first asks for 1024 characters a column: a longer text, whether it
// is refused as truncated or its padding is cut without a word, is read
// again whole.
TEST(ImpostazioniCharSmallintTest, TextsLongerThanTheFirstLengthAskedForComeBackWhole)
{
    const TServerFirebird &server = ServerFirebird();
    TTabellaTest charSmallint(server.aliasCharSmallint);
    charSmallint.Svuota();
    // 1502 characters, with a blank and a letter at the very end: a text cut at 1024, or trimmed
    // too early, would lose the final "B".
    const std::string lungo = std::string(1500, 'A') + " B";
    std::string accenti;
    // In UTF-8 this letter takes two bytes, so the text is under 1024 counted in characters (700)
    // and over it in bytes (1400).
    for (int i = 0; i < 700; ++i)
        accenti += "è"; // 1400 bytes
    charSmallint.Inserisci({1, "Lungo", lungo, 5});
    charSmallint.Inserisci({2, "Accenti", accenti, 5});
    charSmallint.Inserisci({3, "Corto", "1", 5});
    TDatabase database;
    ConnettiDatabase(database, Parametri(server.utente, server.password, server.aliasCharSmallint));

    // The short text is asked for together with the long ones, so reading again must keep each
    // text at the place of its name.
    EXPECT_EQ(LeggiImpostazioni(database, {"Lungo", "Accenti", "Corto"}, 5),
              (std::vector<std::string>{lungo, accenti, "1"}));
    EXPECT_EQ(LeggiImpostazioni(database, {"Corto", "Mancante"}, 5), (std::vector<std::string>{"1", ""}));
}

// A network that goes silent on an open connection (no answer, no reset):
// the call waiting for the server gives up after the connection's wait plus
// the margin, the failure names the database and the user, and nothing of
// the operation is committed.
TEST(ConnessioneSilenziosaTest, AnOperationCutOffByASilentNetworkFailsNamingTheDatabaseAndWritesNothing)
{
    const TServerFirebird &server = ServerFirebird();
    TTabellaTest tabella;
    tabella.Svuota();
    tabella.Inserisci({1, "Colore", "AAAAAA", 12});
    // Copied through the direct connection, so that the final comparison does not depend on the
    // relay.
    const std::vector<TRiga> prima = tabella.Righe();
    enum class TQuando { PrimaChiamata, UltimaChiamata };
    struct Caso {
        const char *nome;
        std::function<void(TDatabase &)> operazione;
        TQuando quando;
    };
    const Caso casi[] = {
        {"read", [](TDatabase &database) { LeggiImpostazione(database, "Colore", 12); }, TQuando::PrimaChiamata},
        {"write", [](TDatabase &database) { ScriviImpostazione(database, "Colore", 12, "BBBBBB"); },
         TQuando::PrimaChiamata},
        // The commit: the update reached the server, the commit does not.
        {"commit", [](TDatabase &database) { ScriviImpostazione(database, "Colore", 12, "BBBBBB"); },
         TQuando::UltimaChiamata},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new relay for each case, so that neither the silence nor the turns of the previous one
        // carry over.
        TInoltroSilenzioso inoltro;
        TParametriConnessione parametri = Parametri(server.utente, server.password);
        // The client connects to the relay's address, and that address is what the error message
        // must name.
        parametri.Server = inoltro.Server();
        // With a wait of 1 second the message below gives 9, the other 8 being the margin.
        parametri.AttesaSecondi = 1;
        TDatabase database;
        ConnettiDatabase(database, parametri);
        if (caso.quando == TQuando::PrimaChiamata) {
            // Silenced only after the connection is open, so the first call of the operation is
            // the one left without an answer.
            inoltro.Silenzia();
        } else {
            // The same write of the same text, once through the relay, counts
            // the client's turns up to its last one.
            const int aperta = inoltro.TurniClient();
            // The text is the one already stored, so this trial takes the same update path and
            // leaves the table equal to the copy taken at the start.
            ScriviImpostazione(database, "Colore", 12, "AAAAAA");
            const int ultima = inoltro.TurniClient();
            // The write must take at least two turns: with one alone, silence before the last turn
            // would already fall at the end of the opening.
            ASSERT_GT(ultima, aperta + 1);
            database.Chiudi();
            // If the opening took 4 turns and the write 3, the last would be 7: silence after 6
            // lets the update through and stops the commit. The limit is set between closing and
            // reconnecting, so that the new connection is counted from its first turn.
            inoltro.SilenziaDopoTurni(ultima - 1);
            ConnettiDatabase(database, parametri);
        }

        const std::string messaggio = Fallimento([&] { caso.operazione(database); });
        EXPECT_EQ(messaggio.rfind("Database " + inoltro.Server() + ":" + server.alias + ", utente " + server.utente
                                      + ": nessuna risposta dal server entro 9 secondi, connessione chiusa",
                                  0),
                  0u)
            << messaggio;
        // The connection must know that it is lost, and not merely that one statement failed.
        EXPECT_TRUE(database.ConnessionePersa());
    }
    EXPECT_EQ(tabella.Righe(), prima);
}

// At a logon over a slow link every exchange with the server counts: once
// the connection is open, reading settings takes three (the transaction's
// start, the statement answered with its row, the commit), however many
// names are read, and nothing that waits for an answer is left for later.
TEST(ImpostazioniScambiTest, ReadingSettingsTakesThreeExchangesWithTheServer)
{
    const TServerFirebird &server = ServerFirebird();
    TTabellaTest tabella;
    tabella.Svuota();
    tabella.Inserisci({1, "ColoreFondoCorvida", "00A0FF", 12});
    tabella.Inserisci({2, "ColoreFondoAssegnaAutomaticamenteFondoCorvida", "1", 12});
    TInoltroSilenzioso inoltro;
    TParametriConnessione parametri = Parametri(server.utente, server.password);
    parametri.Server = inoltro.Server();
    TDatabase database;
    ConnettiDatabase(database, parametri);
    // The lists have one, two and four names, some without a row. Each ends with a name that has
    // one, so the last text can be checked.
    const std::vector<std::vector<std::string>> letture = {
        {"ColoreFondoCorvida", "ColoreFondoAssegnaAutomaticamenteFondoCorvida"},
        {"ColoreFondoCorvida"},
        {"A", "B", "C", "ColoreFondoAssegnaAutomaticamenteFondoCorvida"},
    };
    for (const std::vector<std::string> &nomi : letture) {
        SCOPED_TRACE(nomi.size());
        // The relay has also counted the turns of the opening and of earlier reads, so only the
        // difference belongs to this read.
        const int prima = inoltro.TurniClient();
        const std::vector<std::string> testi = LeggiImpostazioni(database, nomi, 12);
        EXPECT_EQ(inoltro.TurniClient() - prima, 3);
        // The list of one name ends with the colour, the other two with the setting whose text is
        // "1".
        EXPECT_EQ(testi.back(), nomi.size() == 1 ? "00A0FF" : "1");
    }
    // The function for a single name must cost the same three exchanges as the one for several.
    const int prima = inoltro.TurniClient();
    EXPECT_EQ(LeggiImpostazione(database, "ColoreFondoCorvida", 12), "00A0FF");
    EXPECT_EQ(inoltro.TurniClient() - prima, 3);
}

// The client's own timeout covers only the server's first answer; a network
// that goes silent later in the opening (the login, the encryption) is
// given up all the same.
TEST(ConnessioneSilenziosaTest, AConnectionThatGoesSilentWhileOpeningFailsNamingTheDatabase)
{
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro;
    TParametriConnessione parametri = Parametri(server.utente, server.password);
    parametri.Server = inoltro.Server();
    parametri.AttesaSecondi = 1;
    // Declared outside the block because the count is needed after the trial connection has been
    // destroyed; it is taken before that, so turns spent on closing are left out.
    int turni;
    {
        TDatabase database;
        ConnettiDatabase(database, parametri);
        turni = inoltro.TurniClient();
    }
    // With fewer than two turns the loop would try only a silence from the very start, and not one
    // that begins after the server's first answer.
    ASSERT_GE(turni, 2);
    // 0 silences the network from the first turn, turni - 1 lets through all but the last. The
    // value turni itself is left out because the opening would then succeed.
    for (int dopo = 0; dopo < turni; ++dopo) {
        SCOPED_TRACE(dopo);
        inoltro.SilenziaDopoTurni(dopo);
        TDatabase database;
        const std::string messaggio = Fallimento([&] { ConnettiDatabase(database, parametri); });
        // The prefix stops before the number of seconds, so this test does not fix how long the
        // opening may wait.
        EXPECT_EQ(messaggio.rfind("Database " + inoltro.Server() + ":" + server.alias + ", utente " + server.utente
                                      + ": nessuna risposta dal server entro ",
                                  0),
                  0u)
            << messaggio;
        EXPECT_FALSE(database.Connesso());
    }
}
