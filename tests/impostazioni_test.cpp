#include "common/lista_parametri.h"
#include "settings/database.h"
#include "settings/impostazioni.h"
#include "tests/support/ambiente.h"
#include "tests/support/tabella.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>

namespace {

TListaParametri Parametri(const std::string &utente, const std::string &password,
                          const std::string &alias = ServerFirebird().alias)
{
    TListaParametri parametri;
    parametri.Imposta("dbserver", ServerFirebird().server);
    parametri.Imposta("dbalias", alias);
    parametri.Imposta("dbuser", utente);
    parametri.Imposta("dbpassword", password);
    return parametri;
}

class ImpostazioniTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tabella.Svuota();
        ConnettiDatabase(database, Parametri(ServerFirebird().utente, ServerFirebird().password));
    }

    TTabellaTest tabella;
    TDatabase database;
};

} // namespace

TEST_F(ImpostazioniTest, ReadsTheUsersRowOrEmptyText)
{
    tabella.Inserisci({1, "Colore", "FF8000", 12});
    tabella.Inserisci({2, "Colore", "00FF00", std::nullopt});
    tabella.Inserisci({3, "Colore", "0000FF", 7});

    EXPECT_EQ(LeggiImpostazione(database, "Colore", 12), "FF8000");
    EXPECT_EQ(LeggiImpostazione(database, "Colore", 0), "00FF00");
    EXPECT_EQ(LeggiImpostazione(database, "Colore", -5), "00FF00");
    EXPECT_EQ(LeggiImpostazione(database, "Colore", 99), "");
    EXPECT_EQ(LeggiImpostazione(database, "Altro", 12), "");
}

TEST_F(ImpostazioniTest, FirstWriteInsertsCodeOneThenUpdates)
{
    ScriviImpostazione(database, "ColoreFondoCorvida", 12, "00A0FF");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "ColoreFondoCorvida", "00A0FF", 12}}));

    ScriviImpostazione(database, "ColoreFondoCorvida", 12, "FF8000");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "ColoreFondoCorvida", "FF8000", 12}}));
}

TEST_F(ImpostazioniTest, NewRowTakesTheHighestCodePlusOne)
{
    tabella.Inserisci({41, "Altro", "x", 3});
    tabella.Inserisci({7, "Altro", "y", 4});
    ScriviImpostazione(database, "Colore", 3, "1");
    EXPECT_EQ(tabella.Righe().back(), (TRiga{42, "Colore", "1", 3}));
}

TEST_F(ImpostazioniTest, UserCodeZeroOrLessWritesTheRowsOfNoUser)
{
    tabella.Inserisci({1, "Colore", "AAAAAA", 12});
    ScriviImpostazione(database, "Colore", 0, "000000");
    ScriviImpostazione(database, "Colore", -5, "111111");
    ScriviImpostazione(database, "Colore", 12, "BBBBBB");

    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "Colore", "BBBBBB", 12},
                                                    {2, "Colore", "111111", std::nullopt}}));
}

TEST_F(ImpostazioniTest, TwoMatchingRowsAreBothUpdatedAndEitherIsRead)
{
    tabella.Inserisci({1, "Colore", "AAAAAA", 12});
    tabella.Inserisci({2, "Colore", "BBBBBB", 12});
    const std::string letto = LeggiImpostazione(database, "Colore", 12);
    EXPECT_TRUE(letto == "AAAAAA" || letto == "BBBBBB") << letto;

    ScriviImpostazione(database, "Colore", 12, "CCCCCC");
    EXPECT_EQ(tabella.Righe(), (std::vector<TRiga>{{1, "Colore", "CCCCCC", 12},
                                                    {2, "Colore", "CCCCCC", 12}}));
}

TEST_F(ImpostazioniTest, TextComesBackExactlyAsWritten)
{
    // Quotes and SQL words stay data: every statement is parameterised.
    const std::string nome = "Nome'); DELETE FROM TABX; --";
    ScriviImpostazione(database, nome, 5, " 1 ");
    ScriviImpostazione(database, "àèìòù", 5, "ü");
    EXPECT_EQ(LeggiImpostazione(database, nome, 5), " 1 ");
    EXPECT_EQ(LeggiImpostazione(database, "àèìòù", 5), "ü");
    EXPECT_EQ(tabella.Righe().size(), 2u);
}

TEST_F(ImpostazioniTest, RefusedWriteRollsBackAndLeavesTheTableUnchanged)
{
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
    const TServerFirebird &server = ServerFirebird();
    TDatabase database;
    ConnettiDatabase(database, Parametri(server.utente, server.password, server.aliasVuoto));
    for (const auto &operazione : {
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
    ConnettiDatabase(database, Parametri(ServerFirebird().utente, ServerFirebird().password));
    LeggiImpostazione(database, "Colore", 1);
    for (const int segnale : {SIGINT, SIGTERM}) {
        struct sigaction attuale {};
        sigaction(segnale, nullptr, &attuale);
        EXPECT_EQ(attuale.sa_handler, SIG_DFL) << segnale;
    }
}

TEST(ConnettiDatabaseTest, FailuresCarryTheClientsMessageAndNoPassword)
{
    const TServerFirebird &server = ServerFirebird();
    struct Caso {
        TListaParametri parametri;
        std::string attesa;
    };
    TListaParametri serverSpento = Parametri(server.utente, server.password);
    serverSpento.Imposta("dbserver", "127.0.0.1/1");
    const Caso casi[] = {
        {Parametri(server.utente, "password-sbagliata"), "password"},
        {Parametri(server.utente, server.password, "nessun-alias"), "nessun-alias"},
        {serverSpento, "127.0.0.1"},
    };
    for (const Caso &caso : casi) {
        TDatabase database;
        try {
            ConnettiDatabase(database, caso.parametri);
            ADD_FAILURE() << "connected with " << caso.parametri.Righe().front();
        } catch (const std::runtime_error &errore) {
            const std::string messaggio = errore.what();
            EXPECT_NE(messaggio.find(caso.attesa), std::string::npos) << messaggio;
            EXPECT_EQ(messaggio.find(server.password), std::string::npos) << messaggio;
        }
        EXPECT_FALSE(database.Connesso());
    }
}
