#include "app/argomenti.h"
#include "app/parametri.h"
#include "settings/impostazioni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        AnalizzaParametri(argomento, TFontiParametri{});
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
    ImpostaNomeProgramma("/opt/prova/velaturo-prova");
    EXPECT_EQ(Fallimento(std::nullopt),
              "Parametri mancanti.\r\nUtilizzo:\r\n  velaturo-prova \"Codice_utente 1 DBServer <ip> "
              "DBalias <alias> DBuser <utente> DBpassword <pwd>\" [--sync]");
    ImpostaNomeProgramma("velaturo");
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

TEST(ArgomentiTest, OnlyTheFirstArgumentCounts)
{
    std::string programma = "/usr/bin/velaturo";
    std::string primo = Completo;
    std::string secondo = "--sync";
    char *argv[] = {programma.data(), primo.data(), secondo.data(), nullptr};

    const TArgomenti argomenti = LeggiArgomenti(3, argv);
    EXPECT_EQ(argomenti.Parametri, primo);
    EXPECT_TRUE(argomenti.Silenzioso);
    EXPECT_EQ(NomeProgramma(), "velaturo");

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

TEST(ArgomentiTest, OptionsInPlaceOfTheParameterText)
{
    std::string programma = "velaturo";
    for (std::string opzione : {"--sync", "--help", "--version"}) {
        char *argv[] = {programma.data(), opzione.data(), nullptr};
        const TArgomenti argomenti = LeggiArgomenti(2, argv);
        EXPECT_EQ(argomenti.Parametri, std::nullopt) << opzione;
        EXPECT_EQ(argomenti.Silenzioso, opzione == "--sync");
        EXPECT_EQ(argomenti.Aiuto, opzione == "--help");
        EXPECT_EQ(argomenti.Versione, opzione == "--version");
    }
}

namespace {

struct CasoMaschera {
    std::string testo;
    std::string mascherato;
};

void PrintTo(const CasoMaschera &caso, std::ostream *os)
{
    *os << caso.testo;
}

class NascondiPasswordTest : public testing::TestWithParam<CasoMaschera> {};

} // namespace

TEST_P(NascondiPasswordTest, MasksTheBytesThatSpellThePassword)
{
    std::string programma = "velaturo";
    std::string testo = GetParam().testo;
    char *argv[] = {programma.data(), testo.data(), nullptr};
    NascondiPassword(2, argv);
    EXPECT_EQ(std::string(argv[1]), GetParam().mascherato);
}

INSTANTIATE_TEST_SUITE_P(
    QuotingForms, NascondiPasswordTest,
    testing::Values(
        CasoMaschera{"DBuser u DBpassword segreta", "DBuser u DBpassword xxxxxxx"},
        CasoMaschera{"DBpassword \"S3\"\"cret\" DBuser u", "DBpassword xxxxxxxxxx DBuser u"},
        CasoMaschera{"DBpassword \"a DBuser b\"", "DBpassword xxxxxxxxxxxx"},
        CasoMaschera{"DBpassword \"ab\"cd ef", "DBpassword xxxxxxxxx"},
        CasoMaschera{"DBpassword \"open end", "DBpassword xxxxxxxxx"},
        CasoMaschera{"\"DBpassword\" s dbPASSWORD  due  parole ", "\"DBpassword\" x dbPASSWORD  xxxxxxxxxxx "},
        CasoMaschera{"dbpassword a DBalias a dbpassword", "dbpassword x DBalias a dbpassword"},
        CasoMaschera{"DBalias segreta DBpasswordfile segreta", "DBalias segreta DBpasswordfile segreta"}));

namespace {

// A folder of files for one test, removed afterwards.
class CartellaTemporanea
{
public:
    CartellaTemporanea()
        : FPercorso(std::filesystem::temp_directory_path()
                    / ("velaturo-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                       + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(FPercorso);
        std::filesystem::create_directories(FPercorso);
    }
    ~CartellaTemporanea() { std::filesystem::remove_all(FPercorso); }

    std::filesystem::path Scrivi(const std::string &nome, const std::string &contenuto,
                                 std::filesystem::perms permessi = std::filesystem::perms::owner_read
                                     | std::filesystem::perms::owner_write) const
    {
        const auto percorso = FPercorso / nome;
        std::ofstream(percorso, std::ios::binary) << contenuto;
        std::filesystem::permissions(percorso, permessi);
        return percorso;
    }
    const std::filesystem::path &Percorso() const { return FPercorso; }

private:
    std::filesystem::path FPercorso;
};

const char *const SenzaLogin = "Codice_utente 7 DBServer s DBalias a";

struct CasoCredenziali {
    std::string descrizione;
    std::string testo;
    std::optional<std::string> iscUser;
    std::optional<std::string> iscPassword;
    std::string esito; // "user/password" or the failure's message
};

void PrintTo(const CasoCredenziali &caso, std::ostream *os)
{
    *os << caso.descrizione;
}

class CredenzialiTest : public testing::TestWithParam<CasoCredenziali>
{
protected:
    CartellaTemporanea cartella;
};

std::string Sostituisci(std::string testo, const std::string &segnaposto, const std::string &valore)
{
    for (auto pos = testo.find(segnaposto); pos != std::string::npos; pos = testo.find(segnaposto, pos))
        testo.replace(pos, segnaposto.size(), valore);
    return testo;
}

} // namespace

TEST_P(CredenzialiTest, TakesTheLoginFromTheTextThenTheFileThenTheEnvironment)
{
    using std::filesystem::perms;
    const std::string cartellaTesto = cartella.Percorso().string();
    cartella.Scrivi("password", "dal file\r\nseconda riga\n");
    cartella.Scrivi("vuoto", "\n");
    cartella.Scrivi("leggibile", "dal file\n", perms::owner_read | perms::owner_write | perms::group_read);
    cartella.Scrivi("pubblico", "dal file\n", perms::owner_read | perms::others_read);

    TFontiParametri fonti;
    fonti.IscUser = GetParam().iscUser;
    fonti.IscPassword = GetParam().iscPassword;
    fonti.Casa = cartellaTesto;
    const std::string testo = Sostituisci(GetParam().testo, "DIR", cartellaTesto);

    std::string esito;
    try {
        const TListaParametri parametri = AnalizzaParametri(testo, fonti);
        esito = parametri.Valore("dbuser").value_or("-") + "/" + parametri.Valore("dbpassword").value_or("-");
    } catch (const std::runtime_error &errore) {
        esito = errore.what();
    }
    EXPECT_EQ(esito, Sostituisci(GetParam().esito, "DIR", cartellaTesto));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CredenzialiTest,
    testing::Values(
        CasoCredenziali{"text_first", std::string(SenzaLogin) + " DBuser u DBpassword p DBpasswordfile DIR/password",
                        "iu", "ip", "u/p"},
        CasoCredenziali{"environment", SenzaLogin, "iu", "ip", "iu/ip"},
        CasoCredenziali{"file_before_environment", std::string(SenzaLogin) + " DBpasswordfile DIR/password",
                        "iu", "ip", "iu/dal file"},
        CasoCredenziali{"file_in_home", std::string(SenzaLogin) + " DBuser u DBpasswordfile ~/password",
                        std::nullopt, std::nullopt, "u/dal file"},
        CasoCredenziali{"nothing", SenzaLogin, std::nullopt, std::nullopt,
                        "Parametri mancanti: dbuser, dbpassword"},
        CasoCredenziali{"empty_password_name", std::string(SenzaLogin) + " DBuser u DBpassword", std::nullopt,
                        "ip", "u/ip"},
        CasoCredenziali{"group_readable", std::string(SenzaLogin) + " DBpasswordfile DIR/leggibile", "iu", "ip",
                        "Il file della password DIR/leggibile è leggibile da altri utenti: lo renda leggibile "
                        "solo dal proprietario (chmod 600 DIR/leggibile)"},
        CasoCredenziali{"others_readable", std::string(SenzaLogin) + " DBpasswordfile DIR/pubblico", "iu", "ip",
                        "Il file della password DIR/pubblico è leggibile da altri utenti: lo renda leggibile "
                        "solo dal proprietario (chmod 600 DIR/pubblico)"},
        CasoCredenziali{"empty_file", std::string(SenzaLogin) + " DBpasswordfile DIR/vuoto", "iu", "ip",
                        "Il file della password DIR/vuoto è vuoto"},
        CasoCredenziali{"missing_file", std::string(SenzaLogin) + " DBpasswordfile DIR/manca", "iu", "ip",
                        "Impossibile leggere il file della password DIR/manca: No such file or directory"}));

TEST(FileParametriTest, JoinsTheLinesOfTheFilesInOrder)
{
    const CartellaTemporanea cartella;
    const auto sito = cartella.Scrivi("sito", "# commento\r\nDBServer s\r\n\r\n  # rientrato\nDBalias a\n");
    const auto utente = cartella.Scrivi("utente", "Codice_utente 7\nDBalias b");
    const auto commenti = cartella.Scrivi("commenti", "# solo commenti\n\n");
    const auto manca = cartella.Percorso() / "manca";

    EXPECT_EQ(LeggiFileParametri({sito, manca, utente}), "DBServer s DBalias a Codice_utente 7 DBalias b");
    EXPECT_EQ(LeggiFileParametri({manca, commenti}), std::nullopt);

    TFontiParametri fonti;
    fonti.FileParametri = {sito, utente};
    fonti.IscUser = "u";
    fonti.IscPassword = "p";
    EXPECT_EQ(AnalizzaParametri(std::nullopt, fonti).Righe(),
              (std::vector<std::string>{"dbserver=s", "dbalias=b", "codice_utente=7", "dbuser=u", "dbpassword=p"}));
    // A parameter text on the command line leaves the files unread.
    EXPECT_EQ(AnalizzaParametri(std::string(Completo), fonti).Valore("dbalias"), "settings");
}
