// The start of the program on Windows, run as a process the way Windows
// starts it (under Wine): the wide command line taken as Unicode, the
// password hidden from whoever reads the process's command line, and the
// silent mode's failure reaching the starter and the user's log.
#include "tests/windows/processo_windows.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <lmcons.h>
#include <shlobj.h>
#include <winternl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct TCasoPassword
{
    const char *nome;
    std::wstring password;
};

void PrintTo(const TCasoPassword &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class PasswordNascosta : public testing::TestWithParam<TCasoPassword>
{
};

} // namespace

TEST_P(PasswordNascosta, NonSiLeggeNellaRigaDiComando)
{
    const std::wstring &password = GetParam().password;
    TProcessoProva processo(
        {L"Codice_utente 1 DBServer srv DBalias ali DBuser ute DBpassword " + password});
    ASSERT_TRUE(processo.Avviato());
    // The program still has the password it was given.
    EXPECT_PRED_FORMAT2(testing::IsSubstring, "dbpassword=" + Utf8(password) + '\n',
                        processo.LeggiUscitaFinoARigaVuota());

    // Everything after "DBpassword " up to the closing quote becomes x.
    std::wstring attesa = processo.RigaDiComando();
    const std::size_t inizio = attesa.find(L"DBpassword ") + 11;
    attesa.replace(inizio, attesa.size() - 1 - inizio, attesa.size() - 1 - inizio, L'x');

    const auto righe = processo.RigheVisteDaFuori();
    ASSERT_FALSE(righe.empty());
    for (const std::wstring &riga : righe) {
        EXPECT_EQ(riga.find(password), std::wstring::npos) << Utf8(riga);
        EXPECT_EQ(Utf8(riga), Utf8(attesa));
    }
    EXPECT_EQ(processo.Attendi(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Password, PasswordNascosta,
    testing::Values(TCasoPassword{"Semplice", L"segreto"},
                    TCasoPassword{"NonAscii", L"p\u00e0ss\u03a9"},
                    TCasoPassword{"ConSpazi", L"due parole"},
                    TCasoPassword{"ConVirgolette", L"a\"b"},
                    TCasoPassword{"ConBarreFinali", L"c:\\x\\\\"}));

TEST(AvvioWindows, IParametriArrivanoInUnicode)
{
    // Ω and the emoji are in no ANSI code page of Western Europe.
    TProcessoProva processo({L"Codice_utente 7 DBServer h\u00f2st DBalias C:\\dati\\\u00e0rchivio "
                             L"\u03a9.fdb DBuser \u00f9tente DBpassword p\u00e0ss\u03a9\U0001F600"});
    ASSERT_TRUE(processo.Avviato());
    EXPECT_EQ(processo.LeggiUscitaFinoARigaVuota(),
              "codice_utente=7\n"
              "dbserver=h\u00f2st\n"
              "dbalias=C:\\dati\\\u00e0rchivio \u03a9.fdb\n"
              "dbuser=\u00f9tente\n"
              "dbpassword=p\u00e0ss\u03a9\U0001F600\n"
              "\n");
    EXPECT_EQ(processo.Attendi(), 0);
}

TEST(AvvioWindows, IlFallimentoSilenziosoVaSuStandardErrorENelRegistro)
{
    const std::wstring registro = FileRegistro();
    const std::string prima = LeggiFile(registro);

    TProcessoProva processo({L"Codice_utente 1 DBServer s DBalias \u00e0 DBpassword segreto", L"--sync"});
    ASSERT_TRUE(processo.Avviato());
    ASSERT_EQ(processo.Attendi(), 1);
    const std::string messaggio = "Impossibile inizializzare Velaturo:\r\nParametri mancanti: dbuser\r\n";
    EXPECT_EQ(processo.Errori(), messaggio);

    // Appended to what was there, with the local date and time in front.
    const std::string dopo = LeggiFile(registro);
    ASSERT_GE(dopo.size(), prima.size());
    EXPECT_EQ(dopo.substr(0, prima.size()), prima);
    const std::string voce = dopo.substr(prima.size());
    EXPECT_TRUE(std::regex_match(voce, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ([^]*)")))
        << voce;
    EXPECT_EQ(voce.substr(20), messaggio);
    EXPECT_EQ(dopo.find("segreto"), std::string::npos);
}

// No Firebird client in the Wine prefix: the silent mode goes as far as
// loading it, with the parameters as typed, and says what is missing.
TEST(AvvioWindows, SenzaClientFirebirdIlModoSilenziosoDiceCosaManca)
{
    const std::wstring registro = FileRegistro();
    const std::size_t prima = LeggiFile(registro).size();

    TProcessoProva processo({L"Codice_utente 1 DBServer h\u00f2st DBalias \u00e0lias\u03a9 "
                             L"DBuser \u00f9tente DBpassword p\u00e0ss\u03a9",
                             L"--sync"});
    ASSERT_TRUE(processo.Avviato());
    ASSERT_EQ(processo.Attendi(), 1);
    const std::string errori = processo.Errori();
    const std::string voce = LeggiFile(registro).substr(prima);
    for (const std::string &testo : {errori, voce}) {
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "Impossibile inizializzare Velaturo:\r\n", testo);
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "h\u00f2st:\u00e0lias\u03a9", testo);
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "\u00f9tente", testo);
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "fbclient.dll", testo);
        EXPECT_EQ(testo.find("p\u00e0ss\u03a9"), std::string::npos) << testo;
    }
}

// A GUI-subsystem program has no console of its own: --help and --version
// still answer on the redirected standard output, with CR LF line ends.
TEST(AvvioWindows, HelpEVersionRispondonoSuStandardOutput)
{
    TProcessoProva versione({L"--version"});
    ASSERT_TRUE(versione.Avviato());
    ASSERT_EQ(versione.Attendi(), 0);
    EXPECT_TRUE(std::regex_match(versione.Uscita(), std::regex("velaturo_prova(\\.exe)? \\d+\\.\\d+\r\n")))
        << versione.Uscita();

    TProcessoProva aiuto({L"--help"});
    ASSERT_TRUE(aiuto.Avviato());
    ASSERT_EQ(aiuto.Attendi(), 0);
    const std::string testo = aiuto.Uscita();
    EXPECT_EQ(testo.rfind("Utilizzo:\r\n", 0), 0u) << testo;
    EXPECT_PRED_FORMAT2(testing::IsSubstring, "--sync", testo);
    EXPECT_EQ(testo.find("\n\n"), std::string::npos) << "a LF without its CR";
}

// As Windows administrators type options: "/?" and "/VERSION" answer as
// their "--" forms do, and the help names Windows' files and password
// sources; "/sync" is the silent mode (no box: its failure goes to standard
// error); an unknown "/x" is an unknown option, exit 2.
TEST(AvvioWindows, LeOpzioniConLaBarraValgonoComeQuelleConITrattini)
{
    TProcessoProva aiuto({L"/?"});
    ASSERT_TRUE(aiuto.Avviato());
    ASSERT_EQ(aiuto.Attendi(), 0);
    const std::string testo = aiuto.Uscita();
    EXPECT_EQ(testo.rfind("Utilizzo:\r\n", 0), 0u) << testo;
    for (const char *parte : {"/sync", "%ProgramData%\\Velaturo\\parametri", "%APPDATA%\\Velaturo\\parametri",
                              "ISC_PASSWORD"})
        EXPECT_PRED_FORMAT2(testing::IsSubstring, parte, testo);
    for (const char *parte : {"DBpasswordfile", "/etc/", "~/.config"})
        EXPECT_EQ(testo.find(parte), std::string::npos) << parte;

    TProcessoProva versione({L"/VERSION"});
    ASSERT_TRUE(versione.Avviato());
    ASSERT_EQ(versione.Attendi(), 0);
    EXPECT_TRUE(std::regex_match(versione.Uscita(), std::regex("velaturo_prova(\\.exe)? \\d+\\.\\d+\r\n")))
        << versione.Uscita();

    TProcessoProva silenzioso({L"Codice_utente 1 DBServer s DBalias a DBuser u", L"/Sync"});
    ASSERT_TRUE(silenzioso.Avviato());
    ASSERT_EQ(silenzioso.Attendi(), 1);
    EXPECT_EQ(silenzioso.Errori(), "Impossibile inizializzare Velaturo:\r\nParametri mancanti: dbpassword\r\n");

    TProcessoProva sconosciuta({L"/x"});
    ASSERT_TRUE(sconosciuta.Avviato());
    ASSERT_EQ(sconosciuta.Attendi(), 2);
    EXPECT_EQ(sconosciuta.Errori().rfind("Opzione sconosciuta: /x\r\nUtilizzo:\r\n", 0), 0u) << sconosciuta.Errori();
}

TEST(AvvioWindows, IlFallimentoSilenziosoRaggiungeLaConsoleDelloScript)
{
    // This test becomes the script: a console of its own, on which the
    // program, started without one, must write.
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    const THandle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      0, nullptr));
    ASSERT_NE(console.get(), INVALID_HANDLE_VALUE);

    {
        TProcessoProva processo({L"Codice_utente 1 DBServer s DBalias \u03a9 DBuser u", L"--sync"},
                                false);
        ASSERT_TRUE(processo.Avviato());
        ASSERT_EQ(processo.Attendi(), 1);
    }

    CONSOLE_SCREEN_BUFFER_INFO schermo = {};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(console.get(), &schermo));
    std::vector<std::wstring> righe;
    for (SHORT y = 0; y < 3; ++y) {
        std::wstring riga(schermo.dwSize.X, L' ');
        DWORD letti = 0;
        ReadConsoleOutputCharacterW(console.get(), riga.data(), schermo.dwSize.X, {0, y}, &letti);
        riga.erase(riga.find_last_not_of(L' ') + 1);
        righe.push_back(Utf8(riga) == "" ? std::wstring() : riga);
    }
    EXPECT_EQ(Utf8(righe[0]), "Impossibile inizializzare Velaturo:");
    EXPECT_EQ(Utf8(righe[1]), "Parametri mancanti: dbpassword");
    FreeConsole();
}

namespace {

// Files written for one test in a folder of the user's profile, removed
// afterwards; and ISC_PASSWORD set in this process (so in the program's)
// meanwhile.
class TFileDiVelaturo
{
public:
    TFileDiVelaturo() { SetEnvironmentVariableW(L"ISC_PASSWORD", L"segretoAmbiente"); }
    ~TFileDiVelaturo()
    {
        SetEnvironmentVariableW(L"ISC_PASSWORD", nullptr);
        for (const auto &file : FScritti)
            std::filesystem::remove(file);
    }
    void Scrivi(const std::filesystem::path &file, const std::string &testo)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << testo;
        FScritti.push_back(file);
    }

private:
    std::vector<std::filesystem::path> FScritti;
};

std::string LoginUtente()
{
    wchar_t nome[256];
    DWORD lunghezza = 256;
    GetUserNameW(nome, &lunghezza);
    return Utf8(std::wstring_view(nome, lunghezza - 1));
}

std::string Maiuscolo(std::string testo)
{
    for (char &c : testo)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return testo;
}

} // namespace

// Without a parameter text the program reads %ProgramData%\Velaturo\parametri
// then %APPDATA%\Velaturo\parametri, takes the password from ISC_PASSWORD,
// and a missing user code from %ProgramData%\Velaturo\utenti by the login
// name, which Windows compares without regard to case.
TEST(AvvioWindows, SenzaTestoLeggeIFileDelSitoEDellUtenteEICodiciPerLogin)
{
    const std::filesystem::path sito = CartellaNota(FOLDERID_ProgramData) / L"Velaturo";
    const std::filesystem::path utente = CartellaNota(FOLDERID_RoamingAppData) / L"Velaturo";
    TFileDiVelaturo file;
    file.Scrivi(sito / L"parametri", "# del sito\r\nDBServer h\u00f2st # il server\r\nDBalias a\r\n");
    file.Scrivi(utente / L"parametri", "DBuser u\r\n");
    const std::string login = LoginUtente();
    const std::string fileUtenti = (sito / L"utenti").string();
    struct Caso {
        std::string utenti;
        std::string atteso;
    };
    const Caso casi[] = {
        {"altro 3\r\n", "Il login " + login + " non \u00e8 nel file dei codici utente " + fileUtenti},
        {"# codici\r\n" + Maiuscolo(login) + " 7O\r\n",
         "Parametro codice_utente non valido: \"7O\" (un numero intero, da -2147483648 a 2147483647), per il login "
             + login + " nel file " + fileUtenti},
        // Found: the start-up goes on to the client library, which this
        // prefix lacks, with the files' connection and ISC_PASSWORD's password.
        {login + " 12\r\n", "Impossibile connettersi al database: Database h\u00f2st:a, utente u: "},
    };
    for (const Caso &caso : casi) {
        file.Scrivi(sito / L"utenti", caso.utenti);
        TProcessoProva processo({L"--sync"});
        ASSERT_TRUE(processo.Avviato());
        ASSERT_EQ(processo.Attendi(), 1);
        const std::string errori = processo.Errori();
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "Impossibile inizializzare Velaturo:\r\n" + caso.atteso, errori);
        EXPECT_EQ(errori.find("segretoAmbiente"), std::string::npos) << errori;
    }
}

TEST(AvvioWindows, IscPasswordLasciaLAmbienteUnaVoltaLetta)
{
    TFileDiVelaturo file;
    TProcessoProva processo({L"Codice_utente 1 DBServer s"});
    ASSERT_TRUE(processo.Avviato());
    EXPECT_EQ(processo.LeggiUscitaFinoARigaVuota(), "codice_utente=1\ndbserver=s\n\n");
}
