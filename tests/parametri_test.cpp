/*
 * Checks how the command line, the parameter files, the user-code file and the environment become
 * typed connection parameters, and which message a refusal gives. Many tests are tables: a case
 * struct pairs an input with its expected outcome, and one test body runs over the table. Values
 * and failure messages are often reduced to one string, so that a single comparison covers both
 * success and refusal. Tests that need files write real ones in a temporary folder, and
 * TFontiParametri hands the parser its files, login and environment values, so the outcome does
 * not depend on the account running the tests. The program name set through ImpostaNomeProgramma
 * outlives a call, so a test that changes it puts back a plain one.
 */
#include "command_line/argomenti.h"
#include "parameters/parametri.h"
#include "parameters/processo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Holds the five required names and no optional one, which lets tests append " dbtimeout 3" or cut
// the end off. The password comes last because one test removes it by cutting at " segreta".
const char *const Completo =
    "Codice_utente 7 DBServer 127.0.0.1/3051 DBalias settings DBuser velaturo DBpassword segreta";

// Turns a refusal into its message so that tests can compare strings. Only std::runtime_error is
// caught: an exception of another type leaves the function and fails the test, which keeps an
// unexpected kind of error from passing as a refusal.
std::string Fallimento(const std::optional<std::string_view> &argomento)
{
    try {
        AnalizzaParametri(argomento, TFontiParametri{});
    } catch (const std::runtime_error &errore) {
        return errore.what();
    }
    // A marker that no parser message equals, so a case expecting success can be compared the same
    // way as one expecting a message.
    return "(no failure)";
}

// The same reduction for a whole operation, used where the sources must be filled in or another
// function is under test. The constraint matters: without it this template would be an exact match
// for a string literal or std::nullopt and would win over the overload above, which needs a
// conversion.
template <typename TOperazione>
std::string Fallimento(TOperazione operazione)
    requires std::is_invocable_v<TOperazione>
{
    try {
        operazione();
    } catch (const std::runtime_error &errore) {
        return errore.what();
    }
    return "(no failure)";
}

// A parameter text and the "name=value" lines expected from it, in order. An empty righe means
// that the text yields no parameter.
struct CasoParametri {
    std::string testo;
    std::vector<std::string> righe;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Without it a failing case would be shown as raw bytes instead of its text.
void PrintTo(const CasoParametri &caso, std::ostream *os)
{
    *os << '"' << caso.testo << '"';
}

class DividiParametriTest : public testing::TestWithParam<CasoParametri> {};

} // namespace

TEST_P(DividiParametriTest, GathersTheWordsAfterEachName)
{
    // Compares the whole list, so an extra entry or a changed order fails as much as a wrong value
    // does.
    EXPECT_EQ(DividiParametri(GetParam().testo).Righe(), GetParam().righe);
}

// The cases fix these rules: names match in any case and come out in lower case; a value runs to
// the next name, keeps its inner spaces and loses the outer ones; words before the first name are
// dropped. A repeated name takes its last value, even when that is nothing: "dbalias a dbuser u
// dbalias" leaves only dbuser=u. Quotes are removed, and "dbüser" is a value because it is not the
// name dbuser.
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
        CasoParametri{"dbuser\tx", {"dbuser=x"}},
        CasoParametri{"DBpassword\tsegreta\tDBuser\tu", {"dbpassword=segreta", "dbuser=u"}},
        CasoParametri{"DBtimeout 5 dbuser u", {"dbtimeout=5", "dbuser=u"}}));

TEST(AnalizzaParametriTest, ReportsUsageOrTheMissingNames)
{
    // The usage text shows only the last part of this path, "velaturo-prova".
    ImpostaNomeProgramma("/opt/prova/velaturo-prova");
    // No argument at all gives the usage text, while an argument that lacks names gives the list
    // of those names.
    EXPECT_EQ(Fallimento(std::nullopt),
              "Parametri mancanti.\r\nUtilizzo:\r\n  velaturo-prova \"Codice_utente 1 DBServer <ip> "
              "DBalias <alias> DBuser <utente> DBpassword <pwd>\" [--sync]");
    // The name is kept between calls, so it is set back before the remaining checks and the tests
    // that follow.
    ImpostaNomeProgramma("velaturo");
    // A name without a value counts as missing, so codice_utente is listed here although it was
    // typed.
    EXPECT_EQ(Fallimento("Codice_utente"),
              "Parametri mancanti: codice_utente, dbserver, dbalias, dbuser, dbpassword");
    EXPECT_EQ(Fallimento(""),
              "Parametri mancanti: codice_utente, dbserver, dbalias, dbuser, dbpassword");
    // The cut falls just before the last value and leaves "DBpassword" as the final word, so only
    // dbpassword is reported.
    EXPECT_EQ(Fallimento(std::string(Completo).substr(0, std::string(Completo).find(" segreta"))),
              "Parametri mancanti: dbpassword");
    // The missing names come in the fixed order of the full list, not in an order taken from the
    // text: codice_utente is reported first, ahead of the names that follow the two given.
    EXPECT_EQ(Fallimento("dbserver s dbalias a"), "Parametri mancanti: codice_utente, dbuser, dbpassword");
    EXPECT_EQ(Fallimento(Completo), "(no failure)");
    // An optional name after the last required one ends the password's value; it does not become
    // part of it.
    EXPECT_EQ(Fallimento(std::string(Completo) + " dbtimeout 3"), "(no failure)");
}

TEST(AnalizzaParametriTest, GivesTheTypedValues)
{
    // The optional name is appended to the complete text, so the typed fields and the raw list can
    // be checked on one result.
    const TParametri parametri = AnalizzaParametri(std::string(Completo) + " dbtimeout 3", TFontiParametri{});
    EXPECT_EQ(parametri.CodiceUtente, 7);
    EXPECT_EQ(parametri.Connessione.Server, "127.0.0.1/3051");
    EXPECT_EQ(parametri.Connessione.Alias, "settings");
    EXPECT_EQ(parametri.Connessione.Utente, "velaturo");
    EXPECT_EQ(parametri.Connessione.Password, "segreta");
    EXPECT_EQ(parametri.Connessione.AttesaSecondi, 3);
    // The list keeps the value as the text "3", next to the number 3 in AttesaSecondi.
    EXPECT_EQ(parametri.Lista.Valore("dbtimeout"), "3");
    // Without dbtimeout the wait is 10 seconds.
    EXPECT_EQ(AnalizzaParametri(Completo, TFontiParametri{}).Connessione.AttesaSecondi, 10);
}

namespace {

// A value typed after Codice_utente and the number it must give.
struct CasoCodice {
    std::string valore;
    std::optional<std::int32_t> codice; // none: refused
};

void PrintTo(const CasoCodice &caso, std::ostream *os)
{
    *os << '"' << caso.valore << '"';
}

class CodiceUtenteTest : public testing::TestWithParam<CasoCodice> {};

} // namespace

// A code that is not plainly a number would select (and in the window
// write) the rows of no user: it is refused, quoted. Hex forms are refused
// too: codes are written in decimal, and "$FFFFFFFF" would be -1.
TEST_P(CodiceUtenteTest, IsAWholeNumberOrRefusedQuotingTheValue)
{
    // The code goes last so that its value runs to the end of the text. "1 # Mario" therefore
    // arrives whole and is refused whole: on the command line "#" starts no comment, unlike in a
    // parameter file.
    const std::string testo = "DBServer s DBalias a DBuser u DBpassword p Codice_utente " + GetParam().valore;
    if (GetParam().codice) {
        EXPECT_EQ(AnalizzaParametri(testo, TFontiParametri{}).CodiceUtente, *GetParam().codice);
    } else {
        // The value is quoted as typed, and the message gives the accepted range, which is that of
        // a signed 32-bit integer.
        EXPECT_EQ(Fallimento(testo), "Parametro codice_utente non valido: \"" + GetParam().valore
                                         + "\" (un numero intero, da -2147483648 a 2147483647)");
    }
}

// Both ends of the range are accepted and the next number beyond each is refused. The twenty-digit
// value would not fit in 64 bits either, so a parser that wraps around on overflow would be
// caught. "7O" ends in a letter, which shows that a valid beginning is not enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodiceUtenteTest,
    testing::Values(CasoCodice{"7", 7}, CasoCodice{"+12", 12}, CasoCodice{"007", 7}, CasoCodice{"0", 0},
                    CasoCodice{"-5", -5}, CasoCodice{"2147483647", 2147483647},
                    CasoCodice{"-2147483648", INT32_MIN}, CasoCodice{"7O", std::nullopt},
                    CasoCodice{"1e3", std::nullopt}, CasoCodice{"abc", std::nullopt},
                    CasoCodice{"1.5", std::nullopt}, CasoCodice{"1 # Mario", std::nullopt},
                    CasoCodice{"$C", std::nullopt}, CasoCodice{"0x1F", std::nullopt},
                    CasoCodice{"-", std::nullopt}, CasoCodice{"2147483648", std::nullopt},
                    CasoCodice{"-2147483649", std::nullopt}, CasoCodice{"99999999999999999999", std::nullopt}));

TEST(ArgomentiTest, OnlyTheFirstArgumentCounts)
{
    // Named strings supply the writable, null-terminated buffers that a char *argv[] needs; string
    // literals could not be used for it.
    std::string programma = "/usr/bin/velaturo";
    std::string primo = Completo;
    std::string secondo = "--sync";
    char *argv[] = {programma.data(), primo.data(), secondo.data(), nullptr};

    // The first argument is the parameter text, and "--sync" in second place switches on the
    // silent mode.
    const TArgomenti argomenti = LeggiArgomenti(3, argv);
    EXPECT_EQ(argomenti.Parametri, primo);
    EXPECT_TRUE(argomenti.Silenzioso);
    // The expected name is the last part of argv[0], without its folder.
    EXPECT_EQ(NomeProgramma(), "velaturo");

    char *soloProgramma[] = {programma.data(), nullptr};
    EXPECT_EQ(LeggiArgomenti(1, soloProgramma).Parametri, std::nullopt);
    // The same array with a count of 2: "--sync" is still there in the third slot but lies beyond
    // argc, so it must not be read.
    EXPECT_FALSE(LeggiArgomenti(2, argv).Silenzioso);

    // The parameter text expanded to nothing: still the silent mode.
    char *soloSync[] = {programma.data(), secondo.data(), nullptr};
    EXPECT_EQ(LeggiArgomenti(2, soloSync).Parametri, std::nullopt);
    EXPECT_TRUE(LeggiArgomenti(2, soloSync).Silenzioso);
}

TEST(AttesaConnessioneTest, DbtimeoutIsOneTo300SecondsWithADefaultOfTen)
{
    // An empty list means that dbtimeout was not given, which is no error.
    EXPECT_EQ(AttesaConnessione(TListaParametri()), 10);
    // A 0 in secondi marks a value that must be refused. It cannot be confused with an accepted
    // wait, because the smallest valid one is 1. The pairs 300 and 301, and 1 and 0, stand on
    // either side of the limits.
    for (const auto &[valore, secondi] : std::vector<std::pair<std::string, int>>{
             {"1", 1}, {"45", 45}, {"300", 300}, {"0", 0}, {"-5", 0}, {"301", 0}, {"abc", 0}}) {
        TListaParametri parametri;
        parametri.Imposta("dbtimeout", valore);
        // The streamed value names the failing pair, since all of them share these two lines of
        // code.
        if (secondi > 0)
            EXPECT_EQ(AttesaConnessione(parametri), secondi) << valore;
        else
            EXPECT_THROW(AttesaConnessione(parametri), std::runtime_error) << valore;
    }
}

TEST(MantieniImmagineTest, OneKeepsThePictureZeroOrNothingTurnsItOffAnythingElseIsRefused)
{
    // The name is optional, and leaving it out turns the setting off.
    EXPECT_FALSE(MantieniImmagine(TListaParametri()));
    // An empty optional marks a refusal, so false can stand for an accepted "0". "01" equals one
    // as a number and is still refused: only the exact texts "1" and "0" count.
    for (const auto &[valore, atteso] : std::vector<std::pair<std::string, std::optional<bool>>>{
             {"1", true}, {"0", false}, {"2", std::nullopt}, {"si", std::nullopt}, {"01", std::nullopt}}) {
        TListaParametri parametri;
        parametri.Imposta("mantieni_immagine", valore);
        if (atteso)
            EXPECT_EQ(MantieniImmagine(parametri), *atteso) << valore;
        else
            EXPECT_THROW(MantieniImmagine(parametri), std::runtime_error) << valore;
    }
    // A name like the others: in any case, in the text or a file.
    const TParametri letti = AnalizzaParametri(std::string(Completo) + " Mantieni_immagine 1", TFontiParametri{});
    // Checks the way from the parameter text to the typed field, where the loop above called the
    // conversion directly on a list.
    EXPECT_TRUE(letti.MantieniImmagine);
}

TEST(ArgomentiTest, OptionsInPlaceOfTheParameterText)
{
    std::string programma = "velaturo";
    // Each literal is copied into a std::string of its own, because argv needs a writable buffer.
    for (std::string opzione : {"--sync", "--help", "--version", "-h"}) {
        char *argv[] = {programma.data(), opzione.data(), nullptr};
        const TArgomenti argomenti = LeggiArgomenti(2, argv);
        // An option in first place is not taken as a parameter text, so Parametri stays empty
        // rather than holding "--sync".
        EXPECT_EQ(argomenti.Parametri, std::nullopt) << opzione;
        // Each option sets its own field and leaves the others alone; "-h" is the short form of
        // "--help".
        EXPECT_EQ(argomenti.Silenzioso, opzione == "--sync");
        EXPECT_EQ(argomenti.Aiuto, opzione == "--help" || opzione == "-h");
        EXPECT_EQ(argomenti.Versione, opzione == "--version");
        EXPECT_EQ(argomenti.OpzioneSconosciuta, std::nullopt);
    }
}

TEST(ArgomentiTest, AnyOtherOptionInFirstOrSecondPlaceIsUnknown)
{
    // The arguments after the program name, the option that must be reported as unknown, if there
    // is one, and whether help is asked for.
    struct Caso {
        std::vector<std::string> argomenti;
        std::optional<std::string> sconosciuta;
        bool aiuto;
    };
    // Only the first two places are examined, and only a word starting with "-" is taken for an
    // option there: "altro" in second place is passed over, while a lone "-" is reported. "--synk"
    // is reported both in place of the text and after it, so a mistyped option does not go
    // unnoticed.
    const Caso casi[] = {
        {{"-x"}, "-x", false},
        {{"--synk"}, "--synk", false},
        {{"-"}, "-", false},
        {{Completo, "--synk"}, "--synk", false},
        {{"--sync", "-v"}, "-v", false},
        {{Completo, "-h"}, std::nullopt, true},
        {{Completo, "--sync", "-x"}, std::nullopt, false}, // a third argument is ignored
        {{"--sync", "altro"}, std::nullopt, false},
    };
    for (const Caso &caso : casi) {
        // A copy, because the case is const and argv needs writable characters.
        std::vector<std::string> testi = caso.argomenti;
        // The program name must be in place before the pointers are collected below: inserting
        // afterwards would move the strings and could leave the pointers dangling.
        testi.insert(testi.begin(), "velaturo");
        std::vector<char *> argv;
        for (std::string &testo : testi)
            argv.push_back(testo.data());
        // Ends the array as main receives it. The count passed next comes from testi, so it leaves
        // this entry out.
        argv.push_back(nullptr);
        const TArgomenti argomenti = LeggiArgomenti(static_cast<int>(testi.size()), argv.data());
        EXPECT_EQ(argomenti.OpzioneSconosciuta, caso.sconosciuta) << testi[1];
        EXPECT_EQ(argomenti.Aiuto, caso.aiuto) << testi[1];
    }
}

namespace {

// One option as typed and the word that Esito must make of the result.
struct CasoBarra {
    std::string argomento;
    std::string esito; // the fields set, "?ARG" for an unknown option, or "text"
};

void PrintTo(const CasoBarra &caso, std::ostream *os)
{
    *os << caso.argomento;
}

class OpzioniConBarraTest : public testing::TestWithParam<CasoBarra> {};

// Reduces the parsed arguments to one word, looking at the unknown option first and at the
// parameter text next. A text hides the other fields, so a caller who wants to see them has to
// clear Parametri beforehand.
std::string Esito(const TArgomenti &argomenti)
{
    if (argomenti.OpzioneSconosciuta)
        return "?" + *argomenti.OpzioneSconosciuta;
    if (argomenti.Parametri)
        return "text";
    // The words are joined rather than chosen, so an option that set two fields would give
    // "helpsync" and match no expected outcome.
    return std::string(argomenti.Aiuto ? "help" : "") + (argomenti.Versione ? "version" : "")
        + (argomenti.Silenzioso ? "sync" : "");
}

} // namespace

// How Windows administrators type options: "/name" in any case stands for
// "--name", "/?" for help; an unknown "/x" is an unknown option, not a
// parameter text that would open the window.
TEST_P(OpzioniConBarraTest, MeanWhatTheirDashFormsMeanOnWindows)
{
    std::string programma = "velaturo.exe";
    std::string argomento = GetParam().argomento;
    char *argv[] = {programma.data(), argomento.data(), nullptr};
    // The style is passed explicitly, so the slash forms are checked on whatever platform runs the
    // tests.
    EXPECT_EQ(Esito(LeggiArgomenti(2, argv, TStileOpzioni::AncheBarre)), GetParam().esito);

    // In second place, after a parameter text, too.
    std::string testo = Completo;
    char *dopoIlTesto[] = {programma.data(), testo.data(), argomento.data(), nullptr};
    TArgomenti secondo = LeggiArgomenti(3, dopoIlTesto, TStileOpzioni::AncheBarre);
    // The text must come through unchanged when an option follows it.
    EXPECT_EQ(secondo.Parametri, testo);
    // Esito would answer "text" as long as the parameter text is set. Without it, the second place
    // can be compared with the same expected word as the first.
    secondo.Parametri.reset();
    EXPECT_EQ(Esito(secondo), GetParam().esito);

    // Elsewhere a "/" starts no option: a first argument "/x" is a text.
    if (argomento.starts_with('/')) {
        // Cases written with dashes are left out of this check, because they are options in this
        // style too.
        EXPECT_EQ(Esito(LeggiArgomenti(2, argv, TStileOpzioni::Trattini)), "text");
    }
}

// The slash replaces the dashes and is not added in front of them, so "/--sync" is unknown. An
// unknown option is reported as typed, slash included, and a lone "/" is unknown as well. The dash
// forms go on working beside the slash forms.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpzioniConBarraTest,
    testing::Values(CasoBarra{"/?", "help"}, CasoBarra{"/help", "help"}, CasoBarra{"/HELP", "help"},
                    CasoBarra{"/sync", "sync"}, CasoBarra{"/Sync", "sync"}, CasoBarra{"/SYNC", "sync"},
                    CasoBarra{"/version", "version"}, CasoBarra{"/VERSION", "version"},
                    CasoBarra{"--sync", "sync"}, CasoBarra{"-h", "help"}, CasoBarra{"/x", "?/x"},
                    CasoBarra{"/synk", "?/synk"}, CasoBarra{"/", "?/"}, CasoBarra{"/--sync", "?/--sync"}));

namespace {

// An argument before and after masking. Both have the same length, since each masked byte becomes
// one "x".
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
    // The masking writes into this buffer through argv, so the case's own string is copied first
    // and remains intact.
    std::string testo = GetParam().testo;
    char *argv[] = {programma.data(), testo.data(), nullptr};
    NascondiPassword(2, argv);
    // Read back through argv[1], which still points at the same buffer: the change is made in
    // place.
    EXPECT_EQ(std::string(argv[1]), GetParam().mascherato);
}

// The mask covers the bytes as typed, quotes included: "S3""cret" with its four quotes is ten
// bytes and gives ten x. A name inside quotes belongs to the value, and an unclosed quote runs to
// the end. Masking goes by position, not by content: with "dbpassword a DBalias a" only the first
// "a" changes. DBpasswordfile is another name, so its value stays readable.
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
        CasoMaschera{"DBalias segreta DBpasswordfile segreta", "DBalias segreta DBpasswordfile segreta"},
        CasoMaschera{"DBuser u\tDBpassword\tsegreta", "DBuser u\tDBpassword\txxxxxxx"},
        // No password there: nothing that would read as one once masked.
        CasoMaschera{"DBpassword \"\" DBuser u", "DBpassword \"\" DBuser u"},
        CasoMaschera{"DBpassword\t\"a\tb\"\tDBuser u", "DBpassword\txxxxx\tDBuser u"}));

namespace {

// A folder of files for one test, removed afterwards.
class CartellaTemporanea
{
public:
    // Must be built while a test is running, because the folder is named after the current test.
    // The name of a parameterized test ends in "/" and its index, which adds a level to the path;
    // hence create_directories, which makes the parent folders too.
    CartellaTemporanea()
        : FPercorso(std::filesystem::temp_directory_path()
                    / ("velaturo-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                       + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // Clears what an interrupted run may have left, so a test never sees files it did not
        // write.
        std::filesystem::remove_all(FPercorso);
        std::filesystem::create_directories(FPercorso);
    }
    ~CartellaTemporanea() { std::filesystem::remove_all(FPercorso); }

    // Writes one file and returns its path. The default permissions are the owner's alone, because
    // a password file that others can read is refused; a test of that refusal passes wider ones.
    std::filesystem::path Scrivi(const std::string &nome, const std::string &contenuto,
                                 std::filesystem::perms permessi = std::filesystem::perms::owner_read
                                     | std::filesystem::perms::owner_write) const
    {
        const auto percorso = FPercorso / nome;
        // The temporary stream is destroyed at the end of this statement, so the content is
        // written and the file closed before the permissions change. Binary mode keeps the line
        // ends exactly as given, which the tests on "\r\n" depend on.
        std::ofstream(percorso, std::ios::binary) << contenuto;
        std::filesystem::permissions(percorso, permessi);
        return percorso;
    }
    const std::filesystem::path &Percorso() const { return FPercorso; }

private:
    std::filesystem::path FPercorso;
};

// Lacks the user and the password, so these have to come from what a case appends, from a password
// file or from the environment.
const char *const SenzaLogin = "Codice_utente 7 DBServer s DBalias a";

// One combination of sources for the login. "DIR" in testo and in esito stands for the temporary
// folder, whose path is known only when the test runs.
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
    // GoogleTest builds a new fixture for each case, so each one starts with an empty folder of
    // its own.
    CartellaTemporanea cartella;
};

// Replaces every occurrence and returns the result, leaving the caller's string alone. The search
// resumes where the inserted value begins, so valore must not contain segnaposto.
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
    // Only the first line is the password, without its "\r\n": the expected value is "dal file",
    // and the second line is ignored.
    cartella.Scrivi("password", "dal file\r\nseconda riga\n");
    // A file holding just a line end counts as empty.
    cartella.Scrivi("vuoto", "\n");
    // This file and the next differ in who else may read them, the group or everyone; either is
    // enough for a refusal.
    cartella.Scrivi("leggibile", "dal file\n", perms::owner_read | perms::owner_write | perms::group_read);
    cartella.Scrivi("pubblico", "dal file\n", perms::owner_read | perms::others_read);

    TFontiParametri fonti;
    fonti.IscUser = GetParam().iscUser;
    fonti.IscPassword = GetParam().iscPassword;
    // The folder that "~" stands for, used by the case that names "~/password".
    fonti.Casa = cartellaTesto;
    const std::string testo = Sostituisci(GetParam().testo, "DIR", cartellaTesto);

    std::string esito;
    try {
        const TParametri parametri = AnalizzaParametri(testo, fonti);
        // User and password are joined so that one string shows which source supplied each of
        // them.
        esito = parametri.Connessione.Utente + "/" + parametri.Connessione.Password;
    } catch (const std::runtime_error &errore) {
        esito = errore.what();
    }
    // The placeholder is replaced in the expected text too, because the failure messages quote the
    // real path.
    EXPECT_EQ(esito, Sostituisci(GetParam().esito, "DIR", cartellaTesto));
}

// User and password are looked up separately: with only a password file named, the user still
// comes from the environment, giving "iu/dal file". DBpassword without a value does not stop the
// search, so "ip" is used. A named file that cannot be used is an error even though the
// environment has a password: the parser does not quietly fall back to it.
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
                        "Impossibile leggere il file della password DIR/manca: il file o la cartella non esiste "
                        "(No such file or directory)"}));

TEST(FileParametriTest, ReadsEachFileOnItsOwnInOrder)
{
    const CartellaTemporanea cartella;
    const auto sito = cartella.Scrivi("sito", "# commento\r\nDBServer s\r\n\r\n  # rientrato\nDBalias a\n");
    // A "#" after a space or a tab starts a comment; inside a word it belongs to the value, so the
    // user is "u#1".
    const auto utente = cartella.Scrivi("utente", "Codice_utente 7 # Mario\nDBalias b\t# altro\nDBuser u#1\n");
    const auto commenti = cartella.Scrivi("commenti", "# solo commenti\n\n");
    const auto manca = cartella.Percorso() / "manca";

    // The missing file in the middle is skipped without an error and the one after it is still
    // read.
    const auto voci = LeggiFileParametri({sito, manca, utente});
    ASSERT_TRUE(voci);
    std::vector<std::string> lette;
    for (const TVoceParametro &voce : *voci)
        lette.push_back(voce.Nome + "=" + voce.Valore + " @ " + voce.Origine.Descrizione());
    // Both values of dbalias are kept here, each with its file and line; choosing between them is
    // left to AnalizzaParametri.
    EXPECT_EQ(lette, (std::vector<std::string>{
                         "dbserver=s @ " + sito.string() + ", riga 2",
                         "dbalias=a @ " + sito.string() + ", riga 5",
                         "codice_utente=7 @ " + utente.string() + ", riga 1",
                         "dbalias=b @ " + utente.string() + ", riga 2",
                         "dbuser=u#1 @ " + utente.string() + ", riga 3",
                     }));
    // No entry from any of the files gives an empty optional instead of an empty list.
    EXPECT_EQ(LeggiFileParametri({manca, commenti}), std::nullopt);

    TFontiParametri fonti;
    // Counts the calls to the two functions below, which shows whether the parser looked for files
    // at all.
    int ricerche = 0;
    fonti.FileParametri = [&] {
        ++ricerche;
        return std::vector<TFileParametri>{sito, utente};
    };
    fonti.FileUtenti = [&] {
        ++ricerche;
        return std::optional<std::filesystem::path>();
    };
    fonti.IscUser = "iu";
    fonti.IscPassword = "p";
    const TParametri parametri = AnalizzaParametri(std::nullopt, fonti);
    // The later file wins, so dbalias is "b", but it keeps the position of its first appearance.
    // The user comes from the file although IscUser is set, and only the password is taken from
    // the environment.
    EXPECT_EQ(parametri.Lista.Righe(),
              (std::vector<std::string>{"dbserver=s", "dbalias=b", "codice_utente=7", "dbuser=u#1", "dbpassword=p"}));
    // A complete parameter text on the command line leaves the files unread,
    // and unlooked for.
    ricerche = 0;
    // The count was set back to zero just before, as the previous call had already raised it.
    EXPECT_EQ(AnalizzaParametri(std::string(Completo), fonti).Connessione.Alias, "settings");
    EXPECT_EQ(ricerche, 0);
}

TEST(FileParametriTest, EachValueCarriesItsOrigin)
{
    const CartellaTemporanea cartella;
    const auto sito = cartella.Scrivi("sito", "DBServer s\nDBalias a\n");
    const auto utente = cartella.Scrivi("utente", "\n# alias mio\nDBalias\n  b\n");
    const auto codici = cartella.Scrivi("utenti", "anna 3\nmario 12\n");

    TFontiParametri fonti;
    fonti.FileParametri = [&] { return std::vector<TFileParametri>{sito, utente}; };
    fonti.FileUtenti = [&] { return std::optional(codici); };
    fonti.Login = [] { return std::optional<std::string>("mario"); };
    fonti.IscUser = "iu";
    fonti.IscPassword = "ip";
    const TParametri dalleFonti = AnalizzaParametri(std::nullopt, fonti);
    // Origine returns a null pointer for a name that got no value, which is shown here as
    // "(none)". The names can be asked for in any case.
    const auto dove = [](const TParametri &parametri, const char *nome) {
        const TOrigine *origine = parametri.Origine(nome);
        return origine ? origine->Descrizione() : std::string("(none)");
    };
    EXPECT_EQ(dove(dalleFonti, "DBServer"), sito.string() + ", riga 1");
    EXPECT_EQ(dove(dalleFonti, "dbalias"), utente.string() + ", riga 3");
    // No parameter file gives a code, so it comes from the row of the login "mario", the second
    // line of the user-code file.
    EXPECT_EQ(dove(dalleFonti, "codice_utente"), codici.string() + ", riga 2");
    EXPECT_EQ(dove(dalleFonti, "dbuser"), "variabile d'ambiente ISC_USER");
    EXPECT_EQ(dove(dalleFonti, "dbpassword"), "variabile d'ambiente ISC_PASSWORD");
    EXPECT_EQ(dove(dalleFonti, "dbtimeout"), "(none)");
    EXPECT_EQ(dalleFonti.Origine("codice_utente")->Fonte, TOrigine::TFonte::FileUtenti);

    // The same sources are passed again, but the text is complete, so the origins are the command
    // line.
    const TParametri dalTesto = AnalizzaParametri("Codice_utente 4 DBServer s DBalias a DBuser u DBpassword p", fonti);
    EXPECT_EQ(dove(dalTesto, "codice_utente"), "riga di comando");
    EXPECT_EQ(dove(dalTesto, "dbpassword"), "riga di comando");
    EXPECT_EQ(dalTesto.Origine("dbpassword")->Fonte, TOrigine::TFonte::RigaDiComando);
}

TEST(FileUtentiTest, GivesTheCodeOfTheLoginOrSaysWhyNot)
{
    const CartellaTemporanea cartella;
    // The last word of a row is the code and everything before it is the login, which may
    // therefore contain spaces. Rows 6 and 7 repeat a login, and the code in row 9 ends in a
    // letter.
    const auto file = cartella.Scrivi("utenti", "# codici degli utenti\r\n"
                                                "mario 12   # Mario Rossi\r\n"
                                                "\n"
                                                "  anna\t7\n"
                                                "Maria Bianchi 30\n"
                                                "luca 5\n"
                                                "luca 6\n"
                                                "zero 0\n"
                                                "sbagliato 7O\n");
    const std::string percorso = file.string();
    struct Caso {
        std::optional<std::string> login;
        std::string esito; // the code and line, or the failure's message
    };
    // The notice for row 9, which comes along with the result for any login whose own row is good.
    const std::string sbagliata = "Riga 9 del file dei codici utente " + percorso
        + " non valida: \"sbagliato 7O\" (il codice non è un numero intero)";
    // A bad row is only a notice to other users but a failure for the login it belongs to.
    // Likewise a repeated login fails only for that login: "mario" still gets 12. A code of 0 is a
    // real code, not a sign that nothing was found.
    const Caso casi[] = {
        {"mario", "12 @ 2 | " + sbagliata},
        {"anna", "7 @ 4 | " + sbagliata},
        {"Maria Bianchi", "30 @ 5 | " + sbagliata},
        {"luca", "Il login luca è su più righe del file dei codici utente " + percorso
                     + " (righe 6 e 7): lasciarne una sola"},
        {"zero", "0 @ 8 | " + sbagliata},
        {"giulia", "Il login giulia non è nel file dei codici utente " + percorso
                       + ": aggiungere una riga \"giulia CODICE\"\n" + sbagliata},
        {"sbagliato", "Parametro codice_utente non valido: \"7O\" (un numero intero, da -2147483648 a "
                      "2147483647), per il login sbagliato nel file " + percorso + " (riga 9)"},
        {std::nullopt, "Impossibile conoscere il login dell'utente per cercarne il codice nel file " + percorso},
    };
    for (const Caso &caso : casi) {
        std::string esito;
        try {
            // If no result came back, value() would throw std::bad_optional_access. That is not a
            // std::runtime_error, so it would pass the catch below and fail the test.
            const TCodiceDalFile trovato = CodiceDalFileUtenti(file, [&] { return caso.login; }).value();
            esito = std::to_string(trovato.Codice) + " @ " + std::to_string(trovato.Riga);
            for (const std::string &avviso : trovato.RigheScartate)
                esito += " | " + avviso;
        } catch (const std::runtime_error &errore) {
            esito = errore.what();
        }
        EXPECT_EQ(esito, caso.esito) << caso.login.value_or("(none)");
    }

    const auto rotto = cartella.Scrivi("rotto", "mario 12\nsolounaparola\n");
    // A row with a single word has no code. As the login is found nowhere, the message goes on
    // with the bad row, which may be the reason.
    EXPECT_EQ(Fallimento([&] { CodiceDalFileUtenti(rotto, [] { return std::optional<std::string>("anna"); }); }),
              "Il login anna non è nel file dei codici utente " + rotto.string()
                  + ": aggiungere una riga \"anna CODICE\"\nRiga 2 del file dei codici utente " + rotto.string()
                  + " non valida: \"solounaparola\" (attesi il login e il codice)");
    // No file: no code from it, and no need to know the login.
    EXPECT_EQ(CodiceDalFileUtenti(cartella.Percorso() / "manca", [] {
                  ADD_FAILURE() << "login asked";
                  return std::optional<std::string>("mario");
              }),
              std::nullopt);
}

TEST(FileUtentiTest, ServesOnlyATextWithoutUserCode)
{
    const CartellaTemporanea cartella;
    TFontiParametri fonti;
    const auto codici = cartella.Scrivi("utenti", "mario 12\n");
    fonti.FileUtenti = [&] { return std::optional(codici); };
    fonti.Login = [] { return std::optional<std::string>("mario"); };
    const std::string connessione = "DBServer s DBalias a DBuser u DBpassword p";

    const TParametri dalFile = AnalizzaParametri(connessione, fonti);
    EXPECT_EQ(dalFile.CodiceUtente, 12);
    // The code found in the file is entered in the list as text too, as if it had been typed.
    EXPECT_EQ(dalFile.Lista.Valore("codice_utente"), "12");
    // A code in the text wins over the file; -1 is an ordinary value here.
    EXPECT_EQ(AnalizzaParametri("Codice_utente -1 " + connessione, fonti).CodiceUtente, -1);

    // Now the function names a file that does not exist. That is no error in itself: the code is
    // simply reported as a missing name.
    fonti.FileUtenti = [&] { return std::optional(cartella.Percorso() / "manca"); };
    EXPECT_EQ(Fallimento([&] { AnalizzaParametri(connessione, fonti); }), "Parametri mancanti: codice_utente");
}

using namespace std::string_literals;

namespace {

// Text as UTF-16 with its byte-order mark, the way Notepad's "Unicode" and
// PowerShell 5's ">" write it; the text given is UTF-8 with code points
// below U+0800.
std::string Utf16(std::string_view testo, bool bigEndian)
{
    // The byte-order mark comes first, so an empty text still gives a file of two bytes.
    std::string byte = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t i = 0; i < testo.size(); ++i) {
        // The cast avoids sign extension: where char is signed, a byte such as 0xC3 would
        // otherwise become a huge value.
        unsigned codice = static_cast<unsigned char>(testo[i]);
        // A byte from 0xC0 up starts a two-byte sequence, given the stated limit on code points.
        // For C3 A9 the low five bits of the first are 3 and the low six of the second are 0x29,
        // so the result is (3 << 6) | 0x29 = 0xE9. The index then skips the second byte.
        if (codice >= 0xC0) {
            codice = ((codice & 0x1F) << 6) | (static_cast<unsigned char>(testo[i + 1]) & 0x3F);
            ++i;
        }
        const char alto = static_cast<char>(codice >> 8);
        const char basso = static_cast<char>(codice & 0xFF);
        // The braces build a string of exactly two characters, so the zero byte of an ASCII letter
        // is kept: "D" becomes 44 00 in little-endian order.
        byte += bigEndian ? std::string{alto, basso} : std::string{basso, alto};
    }
    return byte;
}

// The ANSI code page's fallback where the system has one (Windows).
bool ConCodificaLocale()
{
    // The lone byte E9 before "r" is not valid UTF-8, so a value here means that the fallback
    // exists. The cases with such bytes choose their expected outcome by this answer.
    return TestoDaCodificaLocale("P\xE9rez").has_value();
}

// The raw bytes of a file and what reading it must give. Contents with a zero byte are written
// with the s suffix, since a conversion from a plain literal would stop at that byte.
struct CasoFile {
    std::string descrizione;
    std::string contenuto;
    std::string esito; // "name=value@line ..." or the failure after "FILE: "
};

void PrintTo(const CasoFile &caso, std::ostream *os)
{
    *os << caso.descrizione;
}

class FileComeLiScrivonoGliEditorTest : public testing::TestWithParam<CasoFile>
{
protected:
    CartellaTemporanea cartella;
};

// Joins the entries as "name=value@line" with single spaces, so order, values and line numbers are
// compared at once.
std::string Voci(const std::vector<TVoceParametro> &voci)
{
    std::string testo;
    for (const TVoceParametro &voce : voci)
        testo += (testo.empty() ? "" : " ") + voce.Nome + "=" + voce.Valore + "@" + std::to_string(voce.Origine.Riga);
    return testo;
}

} // namespace

TEST_P(FileComeLiScrivonoGliEditorTest, GiveTheParametersOrSayWhichLineIsWrong)
{
    const auto file = cartella.Scrivi("parametri", GetParam().contenuto);
    std::string esito;
    try {
        const auto voci = LeggiFileParametri({file});
        // A file with nothing but comments or a mark gives no entries, shown as "(no text)" to
        // tell it from a failure.
        esito = voci ? Voci(*voci) : "(no text)";
    } catch (const std::runtime_error &errore) {
        // The real path differs from run to run, so it is replaced before the message is compared.
        esito = Sostituisci(errore.what(), file.string(), "FILE");
    }
    EXPECT_EQ(esito, GetParam().esito);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, FileComeLiScrivonoGliEditorTest,
    testing::Values(
        CasoFile{"utf8", "DBServer s\nDBuser P\xC3\xA9rez\n", "dbserver=s@1 dbuser=P\xC3\xA9rez@2"},
        CasoFile{"utf8_bom", "\xEF\xBB\xBF" "Codice_utente 7\nDBalias a\n", "codice_utente=7@1 dbalias=a@2"},
        CasoFile{"utf16le_bom", Utf16("Codice_utente 7\r\nDBuser P\xC3\xA9rez\r\n", false),
                 "codice_utente=7@1 dbuser=P\xC3\xA9rez@2"},
        CasoFile{"utf16be_bom", Utf16("Codice_utente 7\nDBalias a\n", true), "codice_utente=7@1 dbalias=a@2"},
        CasoFile{"crlf", "# sito\r\nDBServer s\r\n\r\nDBalias a\r\n", "dbserver=s@2 dbalias=a@4"},
        CasoFile{"no_line_end", "DBServer s", "dbserver=s@1"},
        CasoFile{"dos_end_of_file", "DBServer s\r\nDBalias a\r\n\x1A", "dbserver=s@1 dbalias=a@2"},
        CasoFile{"tabs", "DBServer\ts\n\tDBpassword\tsegreta\t# commento\n",
                 "dbserver=s@1 dbpassword=segreta@2"},
        CasoFile{"hash_in_quotes", "DBpassword \"ab #cd\" # commento\nDBalias \"/dati/a #b.fdb\"\nDBuser u#1\n",
                 "dbpassword=ab #cd@1 dbalias=/dati/a #b.fdb@2 dbuser=u#1@3"},
        CasoFile{"value_on_next_line", "DBalias\n  impostazioni\nDBuser u\n", "dbalias=impostazioni@1 dbuser=u@3"},
        CasoFile{"comments_only", "\xEF\xBB\xBF# nulla\r\n\r\n", "(no text)"},
        CasoFile{"utf16_empty", Utf16("", false), "(no text)"},
        CasoFile{"ansi", "DBServer s\nDBuser P\xE9rez\n",
                 ConCodificaLocale() ? "dbserver=s@1 dbuser=P\xC3\xA9rez@2"
                                     : "Riga 2 del file dei parametri FILE non valida: non è testo UTF-8 "
                                       "(salvare il file in UTF-8)"},
        CasoFile{"nul", "DBServer s\nDBalias a\0b\n"s,
                 "Riga 2 del file dei parametri FILE non valida: contiene un carattere di controllo (0x00)"},
        CasoFile{"nul_in_utf16", Utf16("DBServer s\n\0"s, false),
                 "Riga 2 del file dei parametri FILE non valida: contiene un carattere di controllo (0x00)"},
        CasoFile{"escape", "DBServer s\x1b[0m\n",
                 "Riga 1 del file dei parametri FILE non valida: contiene un carattere di controllo (0x1B)"},
        CasoFile{"old_mac_line_ends", "DBServer s\rDBalias a\r",
                 "Riga 1 del file dei parametri FILE non valida: contiene un carattere di controllo (0x0D)"},
        CasoFile{"too_big", "DBServer s\n" + std::string(DimensioneMassimaFileParametri, '#'),
                 "Il file dei parametri FILE è troppo grande: più di 64 KiB"}));

// Each file is read on its own: a mark at the start of the user's file, or
// words before its first name, never continue the site's last value.
TEST(FileParametriTest, NothingOfAFileContinuesTheValueOfAnother)
{
    const CartellaTemporanea cartella;
    // The last line has no line end on purpose: if the files were simply joined, the first words
    // of the next one would continue this alias.
    const auto sito = cartella.Scrivi("sito", "DBServer s\nDBalias impostazioni");
    const auto conBom = cartella.Scrivi("bom", "\xEF\xBB\xBF" "Codice_utente 7\n");
    const auto parole = cartella.Scrivi("parole", "mie parole DBuser u\n");
    const auto utf16 = cartella.Scrivi("utf16", Utf16("DBuser u\n", false));
    EXPECT_EQ(Voci(LeggiFileParametri({sito, conBom}).value()),
              "dbserver=s@1 dbalias=impostazioni@2 codice_utente=7@1");
    // "mie parole" stands before the first name of its file, so it is dropped instead of being
    // added to "impostazioni".
    EXPECT_EQ(Voci(LeggiFileParametri({sito, parole}).value()), "dbserver=s@1 dbalias=impostazioni@2 dbuser=u@1");
    EXPECT_EQ(Voci(LeggiFileParametri({sito, utf16}).value()), "dbserver=s@1 dbalias=impostazioni@2 dbuser=u@1");
}

namespace {

// A user-code file, the login to look up in it and the expected outcome.
struct CasoMappa {
    std::string descrizione;
    std::string contenuto;
    std::string login;
    std::string esito; // "code@line", with " | " and each notice; or the failure after "FILE: "
};

void PrintTo(const CasoMappa &caso, std::ostream *os)
{
    *os << caso.descrizione;
}

class MappaComeLaScrivonoGliEditorTest : public testing::TestWithParam<CasoMappa>
{
protected:
    CartellaTemporanea cartella;
};

} // namespace

TEST_P(MappaComeLaScrivonoGliEditorTest, GivesTheUsersCodeOrSaysWhy)
{
    const auto file = cartella.Scrivi("utenti", GetParam().contenuto);
    std::string esito;
    try {
        const TCodiceDalFile trovato = CodiceDalFileUtenti(file, [&] { return GetParam().login; }).value();
        esito = std::to_string(trovato.Codice) + "@" + std::to_string(trovato.Riga);
        for (const std::string &avviso : trovato.RigheScartate)
            esito += " | " + avviso;
    } catch (const std::runtime_error &errore) {
        esito = errore.what();
    }
    // The path is replaced after both branches, since the notices that come with a success quote
    // it as well as the failures.
    EXPECT_EQ(Sostituisci(esito, file.string(), "FILE"), GetParam().esito);
}

// Whether "root" and "ROOT" are one login is asked of StessoLogin, so the expected outcome follows
// the rule in force where the tests run. When the login is not found, the unreadable rows are all
// listed, in file order. The oversized file is one byte over the limit and full of zero bytes, yet
// the message is about its size and not about control characters.
INSTANTIATE_TEST_SUITE_P(
    Editors, MappaComeLaScrivonoGliEditorTest,
    testing::Values(
        CasoMappa{"utf8_bom", "\xEF\xBB\xBFmrossi 7\r\nlbianchi 12\r\n", "mrossi", "7@1"},
        CasoMappa{"utf16le_bom", Utf16("# codici\r\nmrossi 7\r\nP\xC3\xA9rez 9\r\n", false), "P\xC3\xA9rez", "9@3"},
        CasoMappa{"utf16be_bom", Utf16("mrossi 7\nlbianchi 12\n", true), "lbianchi", "12@2"},
        CasoMappa{"tabs", "mrossi\t7\t# Mario\n", "mrossi", "7@1"},
        CasoMappa{"twice", "mrossi 7\nlbianchi 12\nmrossi 8\n", "mrossi",
                  "Il login mrossi è su più righe del file dei codici utente FILE (righe 1 e 3): lasciarne una sola"},
        CasoMappa{"twice_another_login", "mrossi 7\nlbianchi 12\nmrossi 8\n", "lbianchi", "12@2"},
        CasoMappa{"twice_but_for_case", "root 8\nROOT 9\n", "root",
                  StessoLogin("root", "ROOT")
                      ? "Il login root è su più righe del file dei codici utente FILE (righe 1 e 2): lasciarne una sola"
                      : "8@1"},
        CasoMappa{"twice_but_for_case_not_ascii", "P\xC3\xA9rez 9\nP\xC3\x89REZ 8\n", "P\xC3\xA9rez",
                  StessoLogin("P\xC3\xA9rez", "P\xC3\x89REZ")
                      ? "Il login P\xC3\xA9rez è su più righe del file dei codici utente FILE (righe 1 e 2): lasciarne "
                        "una sola"
                      : "9@1"},
        CasoMappa{"nul_on_another_line", "mrossi 7\nlb\0anchi 12\n"s, "mrossi",
                  "7@1 | Riga 2 del file dei codici utente FILE non valida: contiene un carattere di controllo (0x00)"},
        CasoMappa{"bad_lines_and_no_login", "mrossi\nlb\0anchi 12\nanna 7O\n"s, "giulia",
                  "Il login giulia non è nel file dei codici utente FILE: aggiungere una riga \"giulia CODICE\"\n"
                  "Riga 1 del file dei codici utente FILE non valida: \"mrossi\" (attesi il login e il codice)\n"
                  "Riga 2 del file dei codici utente FILE non valida: contiene un carattere di controllo (0x00)\n"
                  "Riga 3 del file dei codici utente FILE non valida: \"anna 7O\" (il codice non è un numero "
                  "intero)"},
        CasoMappa{"ansi_on_another_line", "mrossi 7\nP\xE9rez 9\n", "mrossi",
                  ConCodificaLocale() ? "7@1"
                                      : "7@1 | Riga 2 del file dei codici utente FILE non valida: non è testo "
                                        "UTF-8 (salvare il file in UTF-8)"},
        CasoMappa{"too_big", std::string(DimensioneMassimaFileUtenti + 1, '\0'), "mrossi",
                  "Il file dei codici utente FILE è troppo grande: più di 8192 KiB"}));
