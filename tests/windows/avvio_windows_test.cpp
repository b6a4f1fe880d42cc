// The start of the program on Windows, run as a process the way Windows
// starts it (under Wine): the wide command line taken as Unicode, the
// password hidden from whoever reads the process's command line, and the
// silent mode's failure reaching the starter and the user's log.
#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <lmcons.h>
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

struct TChiudiHandle
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using THandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, TChiudiHandle>;

std::string Utf8(std::wstring_view testo)
{
    std::string risultato(4 * testo.size(), '\0');
    risultato.resize(WideCharToMultiByte(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()),
                                         risultato.data(), static_cast<int>(risultato.size()),
                                         nullptr, nullptr));
    return risultato;
}

std::wstring CartellaDeiProgrammi()
{
    std::wstring percorso(MAX_PATH, L'\0');
    percorso.resize(GetModuleFileNameW(nullptr, percorso.data(), MAX_PATH));
    return percorso.substr(0, percorso.rfind(L'\\') + 1);
}

// One argument quoted so that CommandLineToArgvW gives it back as it is.
std::wstring Quota(const std::wstring &argomento)
{
    std::wstring risultato = L"\"";
    std::size_t barre = 0;
    for (const wchar_t c : argomento) {
        if (c == L'\\') {
            ++barre;
            continue;
        }
        risultato.append(c == L'"' ? 2 * barre + 1 : barre, L'\\');
        barre = 0;
        risultato += c;
    }
    risultato.append(2 * barre, L'\\');
    return risultato + L'"';
}

// velaturo_prova.exe started with the given arguments; with pipes for its
// standard handles, or with none and no console, as Windows starts a
// GUI-subsystem program from a script.
class TProcessoProva
{
public:
    TProcessoProva(const std::vector<std::wstring> &argomenti, bool conPipe = true)
    {
        FRiga = Quota(CartellaDeiProgrammi() + L"velaturo_prova.exe");
        for (const std::wstring &argomento : argomenti)
            FRiga += L' ' + Quota(argomento);

        STARTUPINFOW avvio = {};
        avvio.cb = sizeof avvio;
        THandle ingressoFiglio, uscitaFiglio, erroriFiglio;
        if (conPipe) {
            SECURITY_ATTRIBUTES ereditabile = {sizeof ereditabile, nullptr, TRUE};
            HANDLE lettura = nullptr, scrittura = nullptr;
            CreatePipe(&lettura, &scrittura, &ereditabile, 0);
            ingressoFiglio.reset(lettura);
            FIngresso.reset(scrittura);
            CreatePipe(&lettura, &scrittura, &ereditabile, 0);
            FUscita.reset(lettura);
            uscitaFiglio.reset(scrittura);
            CreatePipe(&lettura, &scrittura, &ereditabile, 0);
            FErrori.reset(lettura);
            erroriFiglio.reset(scrittura);
            for (HANDLE nostro : {FIngresso.get(), FUscita.get(), FErrori.get()})
                SetHandleInformation(nostro, HANDLE_FLAG_INHERIT, 0);
            avvio.dwFlags = STARTF_USESTDHANDLES;
            avvio.hStdInput = ingressoFiglio.get();
            avvio.hStdOutput = uscitaFiglio.get();
            avvio.hStdError = erroriFiglio.get();
        }
        PROCESS_INFORMATION processo = {};
        std::wstring riga = FRiga;
        if (CreateProcessW(nullptr, riga.data(), nullptr, nullptr, conPipe,
                           conPipe ? 0 : DETACHED_PROCESS, nullptr, nullptr, &avvio, &processo)) {
            FProcesso.reset(processo.hProcess);
            CloseHandle(processo.hThread);
        }
    }

    bool Avviato() const { return FProcesso != nullptr; }
    const std::wstring &RigaDiComando() const { return FRiga; }

    // What it writes to standard output up to an empty line.
    std::string LeggiUscitaFinoARigaVuota()
    {
        std::string letto;
        char pezzo[256];
        DWORD quanti = 0;
        while (letto.find("\n\n") == std::string::npos
               && ReadFile(FUscita.get(), pezzo, sizeof pezzo, &quanti, nullptr) && quanti > 0)
            letto.append(pezzo, quanti);
        return letto;
    }

    // Closes its standard input and waits for it to end; its exit code, or
    // -1 when it does not end in time.
    int Attendi()
    {
        FIngresso.reset();
        if (WaitForSingleObject(FProcesso.get(), 30000) != WAIT_OBJECT_0)
            return -1;
        DWORD codice = 0;
        GetExitCodeProcess(FProcesso.get(), &codice);
        return static_cast<int>(codice);
    }

    // Its standard output, read to the end (after it ended).
    std::string Uscita() { return LeggiTutto(FUscita.get()); }

    // Its standard error, read to the end (after it ended).
    std::string Errori() { return LeggiTutto(FErrori.get()); }

    static std::string LeggiTutto(HANDLE lettura)
    {
        std::string letto;
        char pezzo[256];
        DWORD quanti = 0;
        while (ReadFile(lettura, pezzo, sizeof pezzo, &quanti, nullptr) && quanti > 0)
            letto.append(pezzo, quanti);
        return letto;
    }

    // Its command line as other programs read it: from its process
    // parameters in its memory (as task managers and WMI do), and through
    // ProcessCommandLineInformation where the system has it.
    std::vector<std::wstring> RigheVisteDaFuori() const
    {
        std::vector<std::wstring> righe;
        const HANDLE processo = FProcesso.get();
        PROCESS_BASIC_INFORMATION base = {};
        PEB peb = {};
        RTL_USER_PROCESS_PARAMETERS parametri = {};
        SIZE_T letti = 0;
        if (NtQueryInformationProcess(processo, ProcessBasicInformation, &base, sizeof base,
                                      nullptr)
                == 0
            && ReadProcessMemory(processo, base.PebBaseAddress, &peb, sizeof peb, &letti)
            && ReadProcessMemory(processo, peb.ProcessParameters, &parametri, sizeof parametri,
                                 &letti)) {
            std::wstring riga(parametri.CommandLine.Length / sizeof(wchar_t), L'\0');
            if (ReadProcessMemory(processo, parametri.CommandLine.Buffer, riga.data(),
                                  parametri.CommandLine.Length, &letti))
                righe.push_back(riga);
        }
        constexpr auto ProcessCommandLineInformation = static_cast<PROCESSINFOCLASS>(60);
        std::vector<BYTE> dati(65536);
        if (NtQueryInformationProcess(processo, ProcessCommandLineInformation, dati.data(),
                                      static_cast<ULONG>(dati.size()), nullptr)
            == 0) {
            const auto *testo = reinterpret_cast<const UNICODE_STRING *>(dati.data());
            righe.emplace_back(testo->Buffer, testo->Length / sizeof(wchar_t));
        }
        return righe;
    }

    ~TProcessoProva()
    {
        if (FProcesso && Attendi() == -1)
            TerminateProcess(FProcesso.get(), 1);
    }

private:
    std::wstring FRiga;
    THandle FProcesso, FIngresso, FUscita, FErrori;
};

std::wstring FileRegistro()
{
    wchar_t *cartella = nullptr;
    SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &cartella);
    const std::wstring percorso = std::wstring(cartella) + L"\\Velaturo\\velaturo.log";
    CoTaskMemFree(cartella);
    return percorso;
}

std::string LeggiFile(const std::wstring &percorso)
{
    std::ifstream file(std::filesystem::path(percorso), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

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

std::filesystem::path CartellaNota(REFKNOWNFOLDERID id)
{
    wchar_t *cartella = nullptr;
    SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &cartella);
    const std::filesystem::path percorso(cartella);
    CoTaskMemFree(cartella);
    return percorso;
}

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
        {login + " 12\r\n", "Database h\u00f2st:a, utente u: "},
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
