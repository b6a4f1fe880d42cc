#include "app/argomenti.h"
#include "app/parametri.h"
#include "settings/impostazioni.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char *const Completo =
    "Codice_utente 7 DBServer 127.0.0.1/3051 DBalias settings DBuser velaturo DBpassword segreta";

std::string Fallimento(const std::optional<std::string_view> &argomento)
{
    try {
        AnalizzaParametri(argomento);
    } catch (const std::runtime_error &errore) {
        return errore.what();
    }
    return "(no failure)";
}

struct CasoParametri {
    std::string testo;
    std::vector<std::string> righe;
};

void PrintTo(const CasoParametri &caso, std::ostream *os)
{
    *os << '"' << caso.testo << '"';
}

class DividiParametriTest : public testing::TestWithParam<CasoParametri> {};

} // namespace

TEST_P(DividiParametriTest, GathersTheWordsAfterEachName)
{
    EXPECT_EQ(DividiParametri(GetParam().testo).Righe(), GetParam().righe);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DividiParametriTest,
    testing::Values(
        CasoParametri{Completo,
                      {"codice_utente=7", "dbserver=127.0.0.1/3051", "dbalias=settings",
                       "dbuser=velaturo", "dbpassword=segreta"}},
        CasoParametri{"words before CODICE_UTENTE 7", {"codice_utente=7"}},
        CasoParametri{"DBalias my db", {"dbalias=my db"}},
        CasoParametri{"DBalias my   db ", {"dbalias=my   db"}},
        CasoParametri{"dbalias a dbalias b", {"dbalias=b"}},
        CasoParametri{"dbalias a dbuser u dbalias", {"dbuser=u"}},
        CasoParametri{"dbuser  u", {"dbuser=u"}},
        CasoParametri{"dbuser \tu\t", {"dbuser=u"}},
        CasoParametri{"DBUSER Dbpassword", {}},
        CasoParametri{"dbuser \"a b\"", {"dbuser=a b"}},
        CasoParametri{"dbuser dbüser", {"dbuser=dbüser"}},
        CasoParametri{"dbuser\tx", {}},
        CasoParametri{"DBtimeout 5 dbuser u", {"dbtimeout=5", "dbuser=u"}}));

TEST(AnalizzaParametriTest, ReportsUsageOrTheMissingNames)
{
    EXPECT_EQ(Fallimento(std::nullopt),
              "Parametri mancanti.\r\nUtilizzo:\r\n  Velaturo.exe \"Codice_utente 1 DBServer <ip> "
              "DBalias <alias> DBuser <utente> DBpassword <pwd>\"");
    EXPECT_EQ(Fallimento("Codice_utente"),
              "Parametri mancanti: codice_utente, dbserver, dbalias, dbuser, dbpassword");
    EXPECT_EQ(Fallimento(""),
              "Parametri mancanti: codice_utente, dbserver, dbalias, dbuser, dbpassword");
    EXPECT_EQ(Fallimento(std::string(Completo).substr(0, std::string(Completo).find(" segreta"))),
              "Parametri mancanti: dbpassword");
    EXPECT_EQ(Fallimento("dbserver s dbalias a"), "Parametri mancanti: codice_utente, dbuser, dbpassword");
    EXPECT_EQ(Fallimento(Completo), "(no failure)");
    EXPECT_EQ(Fallimento(std::string(Completo) + " dbtimeout 3"), "(no failure)");
}

TEST(LeggiCodiceUtenteTest, ReadsTheUserCodeOrZero)
{
    for (const auto &[valore, codice] : std::vector<std::pair<std::string, int>>{
             {"7", 7}, {"-5", -5}, {"abc", 0}, {"$C", 12}, {"99999999999", 0}}) {
        TListaParametri parametri;
        parametri.Imposta("codice_utente", valore);
        EXPECT_EQ(LeggiCodiceUtente(parametri), codice) << valore;
    }
}

TEST(ArgomentiTest, OnlyTheFirstArgumentCountsAndThePasswordIsHidden)
{
    std::string programma = "velaturo";
    std::string primo = std::string(Completo) + " DBalias segreta";
    std::string secondo = "--sync";
    char *argv[] = {programma.data(), primo.data(), secondo.data(), nullptr};

    const TArgomenti argomenti = LeggiArgomenti(3, argv);
    EXPECT_EQ(argomenti.Parametri, primo);
    EXPECT_TRUE(argomenti.Silenzioso);

    NascondiPassword(3, argv);
    EXPECT_EQ(std::string(argv[1]),
              "Codice_utente 7 DBServer 127.0.0.1/3051 DBalias settings DBuser velaturo "
              "DBpassword xxxxxxx DBalias xxxxxxx");
    EXPECT_EQ(std::string(argv[2]), "--sync");

    char *soloProgramma[] = {programma.data(), nullptr};
    EXPECT_EQ(LeggiArgomenti(1, soloProgramma).Parametri, std::nullopt);
    EXPECT_FALSE(LeggiArgomenti(2, argv).Silenzioso);

    // The parameter text expanded to nothing: still the silent mode.
    char *soloSync[] = {programma.data(), secondo.data(), nullptr};
    EXPECT_EQ(LeggiArgomenti(2, soloSync).Parametri, std::nullopt);
    EXPECT_TRUE(LeggiArgomenti(2, soloSync).Silenzioso);
}

TEST(AttesaConnessioneTest, DbtimeoutIsOneTo300SecondsWithADefaultOfTen)
{
    EXPECT_EQ(AttesaConnessione(TListaParametri()), 10);
    for (const auto &[valore, secondi] : std::vector<std::pair<std::string, int>>{
             {"1", 1}, {"45", 45}, {"300", 300}, {"0", 0}, {"-5", 0}, {"301", 0}, {"abc", 0}}) {
        TListaParametri parametri;
        parametri.Imposta("dbtimeout", valore);
        if (secondi > 0)
            EXPECT_EQ(AttesaConnessione(parametri), secondi) << valore;
        else
            EXPECT_THROW(AttesaConnessione(parametri), std::runtime_error) << valore;
    }
}
