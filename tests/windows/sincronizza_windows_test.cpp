// The whole program's silent mode on Windows, run from the package folder
// (velaturo.exe with fbclient.dll and firebird.msg beside it) the way a logon
// script runs it, against the test server: the stored colour reaches the
// user's registry and the session's system colour, and a failure reaches the
// script and the user's log, naming the database and the login but never the
// password.
#include "tests/support/inoltro.h"
#include "tests/support/server_firebird.h"
#include "tests/support/tabella.h"
#include "tests/windows/processo_windows.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <sddl.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";

std::optional<std::wstring> SfondoNelRegistro()
{
    wchar_t testo[64] = {};
    DWORD dimensione = sizeof testo;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", RRF_RT_REG_SZ,
                     nullptr, testo, &dimensione)
        != ERROR_SUCCESS)
        return std::nullopt;
    return testo;
}

// The system colour as a process started now sees it.
COLORREF ColoreDiSistema()
{
    TProcessoProva processo({}, true, CartellaDeiProgrammi() + L"colore_sistema.exe");
    return static_cast<COLORREF>(processo.Attendi());
}

void ImpostaSfondo(COLORREF colore)
{
    const std::wstring testo = std::to_wstring(GetRValue(colore)) + L' '
        + std::to_wstring(GetGValue(colore)) + L' ' + std::to_wstring(GetBValue(colore));
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", REG_SZ,
                              testo.c_str(), static_cast<DWORD>((testo.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const INT elemento = COLOR_BACKGROUND;
    ASSERT_TRUE(SetSysColors(1, &elemento, &colore));
}

class SincronizzaWindows : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // This test arranges TABX through the same client the package ships.
        AddDllDirectory(CartellaPacchetto().c_str());
    }

    void SetUp() override
    {
        tabella.emplace();
        tabella->Svuota();
        ImpostaSfondo(RGB(0x10, 0x20, 0x30));
    }

    // velaturo.exe PARAMETERS --sync from the package folder.
    static TProcessoProva Sincronizza(const std::string &parametri)
    {
        return TProcessoProva({Largo(parametri), L"--sync"}, true,
                              CartellaPacchetto() + L"velaturo.exe");
    }

    std::optional<TTabellaTest> tabella;
};

struct TCasoSwitch
{
    const char *nome;
    std::string testoSwitch;
    std::wstring registroAtteso;
    COLORREF coloreAtteso;
};

void PrintTo(const TCasoSwitch &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class SincronizzaSwitch : public SincronizzaWindows,
                          public testing::WithParamInterface<TCasoSwitch>
{
};

struct TCasoFallimento
{
    const char *nome;
    std::string server;
    std::string password;
    std::string motivo; // the start of the Italian reason
    // Through a relay that goes silent after the server's first answer,
    // half-way through the opening.
    bool silenzioNellApertura = false;
};

void PrintTo(const TCasoFallimento &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class SincronizzaFallimento : public SincronizzaWindows,
                              public testing::WithParamInterface<TCasoFallimento>
{
};

} // namespace

TEST_P(SincronizzaSwitch, AssegnaIlColoreSoloConLoSwitchAcceso)
{
    const TCasoSwitch &caso = GetParam();
    tabella->Inserisci({1, Colore, "00A0FF", 12});
    tabella->Inserisci({2, Switch, caso.testoSwitch, 12});

    TProcessoProva processo = Sincronizza(ServerFirebird().Parametri("12"));
    ASSERT_TRUE(processo.Avviato());
    EXPECT_EQ(processo.Attendi(), 0);
    EXPECT_EQ(processo.Errori(), "");
    EXPECT_EQ(SfondoNelRegistro(), caso.registroAtteso);
    EXPECT_EQ(ColoreDiSistema(), caso.coloreAtteso);
    EXPECT_EQ(tabella->Righe(),
              (std::vector<TRiga>{{1, Colore, "00A0FF", 12}, {2, Switch, caso.testoSwitch, 12}}));
}

INSTANTIATE_TEST_SUITE_P(
    Switch, SincronizzaSwitch,
    testing::Values(TCasoSwitch{"Acceso", "1", L"0 160 255", RGB(0, 0xA0, 0xFF)},
                    TCasoSwitch{"Spento", "0", L"16 32 48", RGB(0x10, 0x20, 0x30)}));

TEST_P(SincronizzaFallimento, DiceDoveSenzaLaPasswordSuStandardErrorENelRegistro)
{
    const TCasoFallimento &caso = GetParam();
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro;
    inoltro.SilenziaDopoTurni(1);
    const std::string indirizzo = caso.silenzioNellApertura ? inoltro.Server()
        : caso.server.empty()                               ? server.server
                                                            : caso.server;
    tabella->Inserisci({1, Colore, "00A0FF", 12});
    tabella->Inserisci({2, Switch, "1", 12});
    const std::wstring registro = FileRegistro();
    const std::size_t prima = LeggiFile(registro).size();

    TProcessoProva processo = Sincronizza("Codice_utente 12 DBServer " + indirizzo + " DBalias "
                                          + server.alias + " DBuser " + server.utente
                                          + " DBpassword " + caso.password + " DBtimeout 5");
    ASSERT_TRUE(processo.Avviato());
    ASSERT_EQ(processo.Attendi(), 1);
    const std::string errori = processo.Errori();
    const std::string voce = LeggiFile(registro).substr(prima);
    const std::string dove = "Database " + indirizzo + ":" + server.alias + ", utente " + server.utente;
    EXPECT_EQ(errori.rfind("Impossibile inizializzare Velaturo:\r\nImpossibile connettersi al database: " + dove + ": "
                               + caso.motivo,
                           0),
              0u)
        << errori;
    ASSERT_GT(voce.size(), 20u);
    EXPECT_EQ(voce.substr(20), errori);
    for (const std::string &testo : {errori, voce})
        EXPECT_EQ(testo.find(caso.password), std::string::npos) << testo;
    EXPECT_EQ(SfondoNelRegistro(), L"16 32 48");
    EXPECT_EQ(ColoreDiSistema(), RGB(0x10, 0x20, 0x30));
}

INSTANTIATE_TEST_SUITE_P(
    Fallimenti, SincronizzaFallimento,
    testing::Values(TCasoFallimento{"PasswordSbagliata", "", "Sbagliata-7Qx",
                                    "utente o password del database errati ("},
                    // Nothing listens on port 1: the server is down.
                    TCasoFallimento{"ServerSpento", "127.0.0.1/1", "Segreta-4Kz",
                                    "server del database non raggiungibile ("},
                    // The logon ends at the opening's bound, DBtimeout + 8
                    // seconds, saying what the window would say.
                    TCasoFallimento{"SilenzioNellApertura", "", "Segreta-9Wp",
                                    "nessuna risposta dal server entro 13 secondi", true}));

namespace {

// velaturo.exe PARAMETERS /check from the package folder.
TProcessoProva Controlla(const std::string &parametri, bool conPipe = true)
{
    return TProcessoProva({Largo(parametri), L"/check"}, conPipe, CartellaPacchetto() + L"velaturo.exe");
}

// The line that starts with this label, without its CR LF, or "".
std::string Riga(const std::string &uscita, const std::string &etichetta)
{
    const std::size_t inizio = uscita.find(etichetta + ": ");
    if (inizio == std::string::npos || (inizio > 0 && uscita[inizio - 1] != '\n'))
        return {};
    return uscita.substr(inizio, uscita.find("\r\n", inizio) - inizio);
}

} // namespace

// The check from a script: what a sync would do, from the registry and the
// database, with nothing changed in either nor in the user's log.
TEST_F(SincronizzaWindows, IlControlloDiceCheCosaFarebbeLaSincronizzazioneSenzaScrivere)
{
    tabella->Inserisci({1, Colore, "00A0FF", 12});
    tabella->Inserisci({2, Switch, "1", 12});
    const std::vector<TRiga> righe = tabella->Righe();
    const TServerFirebird &server = ServerFirebird();
    const std::wstring registro = FileRegistro();
    const std::size_t prima = LeggiFile(registro).size();
    struct TCaso {
        std::string password;
        int codice;
        std::string verdetto;
    };
    for (const TCaso &caso : {TCaso{server.password, 0, "--sync adesso: assegnerebbe 00A0FF"},
                              TCaso{"Sbagliata-7Qx", 1, "--sync adesso: fallirebbe: Impossibile connettersi al database: Database " + server.server}}) {
        TProcessoProva processo = Controlla(server.Parametri("12", server.utente, caso.password));
        ASSERT_TRUE(processo.Avviato());
        EXPECT_EQ(processo.Attendi(), caso.codice);
        const std::string uscita = processo.Uscita();
        EXPECT_EQ(processo.Errori(), "");
        EXPECT_EQ(Riga(uscita, "parametro dbpassword"), "parametro dbpassword: (non mostrata), dalla riga di comando")
            << uscita;
        EXPECT_EQ(Riga(uscita, "desktop"),
                  "desktop: Windows, registro HKEY_CURRENT_USER\\Control Panel\\Colors, valore Background");
        EXPECT_EQ(Riga(uscita, "--sync adesso").rfind(caso.verdetto, 0), 0u) << uscita;
        EXPECT_EQ(uscita.find(caso.password), std::string::npos) << uscita;
    }
    EXPECT_EQ(tabella->Righe(), righe);
    EXPECT_EQ(SfondoNelRegistro(), L"16 32 48");
    EXPECT_EQ(ColoreDiSistema(), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(LeggiFile(registro).size(), prima);
}

// Started from a script with a console, as --help is, and no redirection:
// the lines reach that console.
TEST_F(SincronizzaWindows, IlControlloScriveSullaConsoleDelloScript)
{
    tabella->Inserisci({1, Colore, "102030", 12});
    tabella->Inserisci({2, Switch, "1", 12});
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    const THandle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(console.get(), INVALID_HANDLE_VALUE);
    {
        TProcessoProva processo = Controlla(ServerFirebird().Parametri("12"), false);
        ASSERT_TRUE(processo.Avviato());
        EXPECT_EQ(processo.Attendi(), 0);
    }
    // The rows of the screen buffer, long lines wrapped: compared without blanks.
    CONSOLE_SCREEN_BUFFER_INFO schermo = {};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(console.get(), &schermo));
    std::wstring testo;
    for (SHORT y = 0; y <= schermo.dwCursorPosition.Y; ++y) {
        std::wstring riga(schermo.dwSize.X, L' ');
        DWORD letti = 0;
        ReadConsoleOutputCharacterW(console.get(), riga.data(), schermo.dwSize.X, {0, y}, &letti);
        testo += riga;
    }
    FreeConsole();
    std::erase(testo, L' ');
    EXPECT_NE(testo.find(L"--syncadesso:nientedafare:ildesktopmostragià102030"), std::wstring::npos)
        << Utf8(testo);
}

// The Background value as the desk may hold it. Blanks around it are not
// part of it; anything else that is not three numbers from 0 to 255, or no
// value at all, is a colour not known: the check says why, and the sync
// assigns the stored colour, also black.
struct TCasoSfondo
{
    const char *nome;
    std::optional<std::wstring> valore; // nothing: no value
    std::string coloreDelDesktop;       // the check's line
    std::string verdetto;
    std::wstring registroDopo;          // after the sync
};

void PrintTo(const TCasoSfondo &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class SincronizzaSfondo : public SincronizzaWindows, public testing::WithParamInterface<TCasoSfondo>
{
};

TEST_P(SincronizzaSfondo, IlControlloDiceIlColoreOPercheNonSiSaELaSincronizzazioneAssegna)
{
    const TCasoSfondo &caso = GetParam();
    tabella->Inserisci({1, Colore, "000000", 12});
    tabella->Inserisci({2, Switch, "1", 12});
    if (caso.valore)
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", REG_SZ,
                                  caso.valore->c_str(), static_cast<DWORD>((caso.valore->size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background");

    TProcessoProva controllo = Controlla(ServerFirebird().Parametri("12"));
    ASSERT_TRUE(controllo.Avviato());
    EXPECT_EQ(controllo.Attendi(), 0);
    const std::string uscita = controllo.Uscita();
    EXPECT_EQ(Riga(uscita, "colore del desktop"), "colore del desktop: " + caso.coloreDelDesktop) << uscita;
    EXPECT_EQ(Riga(uscita, "--sync adesso"), "--sync adesso: " + caso.verdetto) << uscita;

    TProcessoProva sincronizzazione = Sincronizza(ServerFirebird().Parametri("12"));
    ASSERT_TRUE(sincronizzazione.Avviato());
    EXPECT_EQ(sincronizzazione.Attendi(), 0);
    EXPECT_EQ(sincronizzazione.Errori(), "");
    EXPECT_EQ(SfondoNelRegistro(), caso.registroDopo);
}

INSTANTIATE_TEST_SUITE_P(
    Valori, SincronizzaSfondo,
    testing::Values(
        TCasoSfondo{"Nero", L"0 0 0", "000000", "niente da fare: il desktop mostra già 000000", L"0 0 0"},
        // Already black: not written again.
        TCasoSfondo{"NeroConSpazi", L" 0 0 0 ", "000000", "niente da fare: il desktop mostra già 000000", L" 0 0 0 "},
        TCasoSfondo{"SenzaValore", std::nullopt, "sconosciuto: il valore Background non c'è",
                    "assegnerebbe 000000", L"0 0 0"},
        TCasoSfondo{"Lettere", L"abc",
                    "sconosciuto: il valore Background «abc» non è tre numeri da 0 a 255 separati da uno spazio",
                    "assegnerebbe 000000", L"0 0 0"},
        TCasoSfondo{"Virgole", L"0,160,255",
                    "sconosciuto: il valore Background «0,160,255» non è tre numeri da 0 a 255 separati da uno "
                    "spazio",
                    "assegnerebbe 000000", L"0 0 0"},
        TCasoSfondo{"OltreIl255", L"300 0 0",
                    "sconosciuto: il valore Background «300 0 0» non è tre numeri da 0 a 255 separati da uno spazio",
                    "assegnerebbe 000000", L"0 0 0"},
        TCasoSfondo{"Tabulazione", L"0\t0 0",
                    "sconosciuto: il valore Background «0\\x090 0» non è tre numeri da 0 a 255 separati da uno "
                    "spazio",
                    "assegnerebbe 000000", L"0 0 0"}),
    [](const testing::TestParamInfo<TCasoSfondo> &info) { return std::string(info.param.nome); });

namespace {

// A file as an editor writes it: the text (UTF-8 here, "LOGIN" standing for
// the user's login name, "LOGIN_MAIUSCOLO" for it in capitals, and the
// server's values for SERVER, ALIAS, UTENTE and PASSWORD) and the encoding
// it is saved in.
enum class TCodifica { Utf8, Utf8Bom, Utf16Le, Utf16Be, Ansi };

struct TFileEditor
{
    std::string testo;
    TCodifica codifica = TCodifica::Utf8;
};

struct TCasoFile
{
    const char *nome;
    std::optional<TFileEditor> sito;   // %ProgramData%\Velaturo\parametri
    std::optional<TFileEditor> utente; // %APPDATA%\Velaturo\parametri
    std::optional<TFileEditor> utenti; // %ProgramData%\Velaturo\utenti
    int uscita;
    std::string errore; // a part of standard error; the colour is assigned when the exit code is 0
};

void PrintTo(const TCasoFile &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

std::wstring Login()
{
    wchar_t nome[256] = {};
    DWORD lunghezza = 256;
    GetUserNameW(nome, &lunghezza);
    return nome;
}

std::string Sostituisci(std::string testo, const std::string &segnaposto, const std::string &valore)
{
    for (auto pos = testo.find(segnaposto); pos != std::string::npos; pos = testo.find(segnaposto, pos + valore.size()))
        testo.replace(pos, segnaposto.size(), valore);
    return testo;
}

std::string Byte(const TFileEditor &file)
{
    const TServerFirebird &server = ServerFirebird();
    std::wstring maiuscolo = Login();
    CharUpperW(maiuscolo.data());
    std::string testo = Sostituisci(file.testo, "LOGIN_MAIUSCOLO", Utf8(maiuscolo));
    testo = Sostituisci(testo, "LOGIN", Utf8(Login()));
    testo = Sostituisci(testo, "SERVER", server.server);
    testo = Sostituisci(testo, "ALIAS", server.alias);
    testo = Sostituisci(testo, "UTENTE", server.utente);
    testo = Sostituisci(testo, "PASSWORD", server.password);
    const std::wstring largo = Largo(testo);
    switch (file.codifica) {
    case TCodifica::Utf8:
        return testo;
    case TCodifica::Utf8Bom:
        return "\xEF\xBB\xBF" + testo;
    case TCodifica::Utf16Le:
    case TCodifica::Utf16Be: {
        const bool be = file.codifica == TCodifica::Utf16Be;
        std::string byte = be ? "\xFE\xFF" : "\xFF\xFE";
        for (const wchar_t c : largo) {
            const char alto = static_cast<char>(c >> 8), basso = static_cast<char>(c & 0xFF);
            byte += be ? std::string{alto, basso} : std::string{basso, alto};
        }
        return byte;
    }
    case TCodifica::Ansi: {
        std::string byte(largo.size() * 2, '\0');
        byte.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, largo.data(), static_cast<int>(largo.size()),
                                                                 byte.data(), static_cast<int>(byte.size()), nullptr,
                                                                 nullptr)));
        return byte;
    }
    }
    return testo;
}

class SincronizzaFileEditor : public SincronizzaWindows, public testing::WithParamInterface<TCasoFile>
{
protected:
    void SetUp() override
    {
        SincronizzaWindows::SetUp();
        sito = CartellaNota(FOLDERID_ProgramData) / L"Velaturo";
        utente = CartellaNota(FOLDERID_RoamingAppData) / L"Velaturo";
        Pulisci();
    }
    void TearDown() override { Pulisci(); }

    void Pulisci()
    {
        for (const auto &file : {sito / L"parametri", sito / L"utenti", utente / L"parametri"})
            std::filesystem::remove(file);
    }

    void Scrivi(const std::filesystem::path &file, const std::optional<TFileEditor> &contenuto)
    {
        if (!contenuto)
            return;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << Byte(*contenuto);
    }

    std::filesystem::path sito;
    std::filesystem::path utente;
};

} // namespace

// What administrators write, saved the way Windows editors save it, read by
// the installed program started as a logon script starts it ("/sync",
// no parameter text) against the real server.
TEST_P(SincronizzaFileEditor, LeggeIFileComeLiSalvanoGliEditor)
{
    const TCasoFile &caso = GetParam();
    tabella->Inserisci({1, Colore, "00A0FF", 12});
    tabella->Inserisci({2, Switch, "1", 12});
    Scrivi(sito / L"parametri", caso.sito);
    Scrivi(utente / L"parametri", caso.utente);
    Scrivi(sito / L"utenti", caso.utenti);

    TProcessoProva processo({L"/SYNC"}, true, CartellaPacchetto() + L"velaturo.exe");
    ASSERT_TRUE(processo.Avviato());
    EXPECT_EQ(processo.Attendi(), caso.uscita);
    const std::string errori = processo.Errori();
    if (caso.errore.empty())
        EXPECT_EQ(errori, "");
    else
        EXPECT_PRED_FORMAT2(testing::IsSubstring, Sostituisci(caso.errore, "SITO", Utf8(sito.wstring())), errori);
    EXPECT_EQ(errori.find(ServerFirebird().password), std::string::npos) << errori;
    if (caso.uscita == 0) {
        EXPECT_EQ(SfondoNelRegistro(), L"0 160 255");
    } else {
        EXPECT_EQ(SfondoNelRegistro(), L"16 32 48");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Editor, SincronizzaFileEditor,
    testing::Values(
        // Old Notepad's "Unicode" and PowerShell 5's Out-File: UTF-16 LE
        // with its mark; Notepad's "UTF-8 with BOM"; tabs and CR LF.
        TCasoFile{"Utf16LeEUtf8ConBom",
                  TFileEditor{"# sito\r\nDBServer\tSERVER\r\nDBalias ALIAS\r\nDBuser UTENTE\r\n", TCodifica::Utf16Le},
                  TFileEditor{"Codice_utente 12\r\nDBpassword\tPASSWORD\t# la mia\r\n", TCodifica::Utf8Bom},
                  std::nullopt, 0, ""},
        TCasoFile{"Utf16BeEMappaUtf16",
                  TFileEditor{"DBServer SERVER\nDBalias ALIAS\nDBuser UTENTE\n", TCodifica::Utf16Be},
                  TFileEditor{"DBpassword \"PASSWORD\" # tra virgolette\n", TCodifica::Utf8},
                  TFileEditor{"# codici\r\nLOGIN\t12\r\n", TCodifica::Utf16Le}, 0, ""},
        // The code page of the system (Pérez): another user's line reads.
        TCasoFile{"MappaAnsi", TFileEditor{"DBServer SERVER DBalias ALIAS DBuser UTENTE\r\n", TCodifica::Utf8},
                  TFileEditor{"DBpassword PASSWORD\r\n", TCodifica::Ansi},
                  TFileEditor{"P\u00e9rez 5\r\nLOGIN 12\r\n", TCodifica::Ansi}, 0, ""},
        TCasoFile{"LoginDueVolte", TFileEditor{"DBServer SERVER DBalias ALIAS DBuser UTENTE\r\n", TCodifica::Utf8},
                  TFileEditor{"DBpassword PASSWORD\r\n", TCodifica::Utf8},
                  TFileEditor{"LOGIN 8\r\nLOGIN_MAIUSCOLO 12\r\n", TCodifica::Utf8}, 1,
                  "su pi\u00f9 righe del file dei codici utente SITO\\utenti (righe 1 e 2)"},
        TCasoFile{"PasswordNelFileDelSito",
                  TFileEditor{"DBServer SERVER\r\nDBalias ALIAS\r\nDBuser UTENTE\r\nDBpassword PASSWORD\r\n",
                              TCodifica::Utf8},
                  TFileEditor{"Codice_utente 12\r\n", TCodifica::Utf8}, std::nullopt, 1,
                  "Il file dei parametri SITO\\parametri contiene DBpassword (riga 4) ed \u00e8 leggibile da altri "
                  "utenti: \u00e8 il file del sito, che ogni utente legge; la password va in ISC_PASSWORD, o in "
                  "%APPDATA%\\Velaturo\\parametri di ciascun utente"},
        TCasoFile{"NulNelFile", TFileEditor{"DBServer SERVER DBalias ALIAS DBuser UTENTE\r\n", TCodifica::Utf8},
                  TFileEditor{std::string("Codice_utente 12\r\nDBpassword PASSWORD\0\r\n", 40), TCodifica::Utf8},
                  std::nullopt, 1, "non valida: contiene un carattere di controllo (0x00)"}));

namespace {

// A desk state for /check against /sync: the rows, the registry's value
// (nothing: none), and the parameter text.
struct TCasoAccordo
{
    const char *nome;
    std::vector<TRiga> righe;
    std::optional<std::wstring> sfondo;
    std::string server{}; // empty: the test server
    // The key cannot be opened for writing (its rights deny it).
    bool chiaveBloccata = false;
};

void PrintTo(const TCasoAccordo &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class SincronizzaAccordo : public SincronizzaWindows, public testing::WithParamInterface<TCasoAccordo>
{
protected:
    void Prepara()
    {
        Blocca(false);
        tabella->Svuota();
        for (const TRiga &riga : GetParam().righe)
            tabella->Inserisci(riga);
        ImpostaSfondo(RGB(0x10, 0x20, 0x30));
        if (!GetParam().sfondo)
            RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background");
        else
            RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", REG_SZ,
                            GetParam().sfondo->c_str(),
                            static_cast<DWORD>((GetParam().sfondo->size() + 1) * sizeof(wchar_t)));
        Blocca(GetParam().chiaveBloccata);
    }
    // Denies everybody the writing of the key, or gives it back.
    static void Blocca(bool bloccata)
    {
        HKEY chiave = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Colors", 0, WRITE_DAC | READ_CONTROL, &chiave)
            != ERROR_SUCCESS)
            return;
        const wchar_t *regole = bloccata ? L"D:(D;;KW;;;WD)(A;;KA;;;WD)" : L"D:(A;;KA;;;WD)";
        PSECURITY_DESCRIPTOR descrittore = nullptr;
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(regole, SDDL_REVISION_1, &descrittore, nullptr)) {
            RegSetKeySecurity(chiave, DACL_SECURITY_INFORMATION, descrittore);
            LocalFree(descrittore);
        }
        RegCloseKey(chiave);
    }
    void TearDown() override { Blocca(false); }

    std::string Parametri() const
    {
        const TServerFirebird &server = ServerFirebird();
        if (GetParam().server.empty())
            return server.Parametri("12");
        return "Codice_utente 12 DBServer " + GetParam().server + " DBalias " + server.alias + " DBuser "
            + server.utente + " DBpassword " + server.password + " DBtimeout 5";
    }
};

} // namespace

// The check and the sync on the same desk: the same exit code, and the check
// says it would assign exactly when the sync writes the colour (the registry
// or the session's).
TEST_P(SincronizzaAccordo, IlControlloELaSincronizzazioneDiconoLaStessaCosa)
{
    Prepara();
    const auto registroPrima = SfondoNelRegistro();
    TProcessoProva controllo = Controlla(Parametri());
    ASSERT_TRUE(controllo.Avviato());
    const int codiceControllo = controllo.Attendi();
    const std::string uscita = controllo.Uscita();
    EXPECT_EQ(SfondoNelRegistro(), registroPrima) << "the check wrote the registry";
    EXPECT_EQ(ColoreDiSistema(), RGB(0x10, 0x20, 0x30)) << "the check changed the session's colour";
    const bool assegnerebbe = Riga(uscita, "--sync adesso").rfind("--sync adesso: assegnerebbe", 0) == 0;

    Prepara();
    TProcessoProva sincronia = Sincronizza(Parametri());
    ASSERT_TRUE(sincronia.Avviato());
    const int codiceSincronia = sincronia.Attendi();
    const bool scritto = SfondoNelRegistro() != registroPrima || ColoreDiSistema() != RGB(0x10, 0x20, 0x30);

    EXPECT_EQ(codiceControllo, codiceSincronia) << uscita << sincronia.Errori();
    EXPECT_EQ(assegnerebbe, scritto) << uscita << sincronia.Errori();
}

INSTANTIATE_TEST_SUITE_P(
    Stati, SincronizzaAccordo,
    testing::Values(
        TCasoAccordo{"ColoreDiverso", {{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}}, L"16 32 48"},
        TCasoAccordo{"ColoreUguale", {{1, Colore, "102030", 12}, {2, Switch, "1", 12}}, L"16 32 48"},
        TCasoAccordo{"SwitchSpento", {{1, Colore, "00A0FF", 12}, {2, Switch, "0", 12}}, L"16 32 48"},
        TCasoAccordo{"NessunColore", {{2, Switch, "1", 12}}, L"16 32 48"},
        TCasoAccordo{"ValoreIlleggibile", {{1, Colore, "000000", 12}, {2, Switch, "1", 12}}, L"0,0,0"},
        TCasoAccordo{"ServerSpento", {{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}}, L"16 32 48", "127.0.0.1/1"},
        TCasoAccordo{"ChiaveNonScrivibile", {{1, Colore, "00A0FF", 12}, {2, Switch, "1", 12}}, L"16 32 48", "",
                     true}));
