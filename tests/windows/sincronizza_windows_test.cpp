// The whole program's silent mode on Windows, run from the package folder
// (velaturo.exe with fbclient.dll and firebird.msg beside it) the way a logon
// script runs it, against the test server: the stored colour reaches the
// user's registry and the session's system colour, and a failure reaches the
// script and the user's log, naming the database and the login but never the
// password.
#include "tests/support/server_firebird.h"
#include "tests/support/tabella.h"
#include "tests/windows/processo_windows.h"

#include <gtest/gtest.h>

#include <windows.h>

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
    const std::string indirizzo = caso.server.empty() ? server.server : caso.server;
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
                                    "server del database non raggiungibile ("}));
