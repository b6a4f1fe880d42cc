// The follow mode on Windows, run from the package folder (velaturo.exe with
// fbclient.dll and firebird.msg beside it) as the logon's Run entry starts
// it, against the test server with the trigger: a change stored by another
// desk reaches the user's registry, a second follower of the session says so
// and ends with 0, and the end of the session (WM_ENDSESSION, as Windows
// sends it to every top-level window) ends the follower.
#include "settings/eventi_database.h"
#include "tests/support/attesa.h"
#include "tests/support/server_firebird.h"
#include "tests/support/tabella.h"
#include "tests/windows/processo_windows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";

// Sized for a cold, loaded machine under Wine.
constexpr auto AttesaPasso = std::chrono::seconds(60);

std::optional<std::wstring> SfondoNelRegistro()
{
    wchar_t testo[64] = {};
    DWORD dimensione = sizeof testo;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", RRF_RT_REG_SZ, nullptr, testo,
                     &dimensione)
        != ERROR_SUCCESS)
        return std::nullopt;
    return testo;
}

void ImpostaSfondo(const std::wstring &testo)
{
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", REG_SZ, testo.c_str(),
                              static_cast<DWORD>((testo.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

// The trigger's statement as the site's script holds it.
std::string TriggerDelloScript()
{
    std::ifstream file(VELATURO_SOURCE_DIR "/packaging/tabx-eventi.sql");
    std::stringstream testo;
    testo << file.rdbuf();
    const std::string sql = testo.str();
    const auto inizio = sql.find("CREATE OR ALTER TRIGGER");
    const auto fine = sql.find("END^", inizio);
    if (inizio == std::string::npos || fine == std::string::npos)
        throw std::runtime_error("tabx-eventi.sql holds no trigger");
    return sql.substr(inizio, fine + 3 - inizio);
}

// What Windows does at the end of the session to each top-level window.
bool FineSessione()
{
    HWND finestra = FindWindowW(L"VelaturoFineSessione", nullptr);
    if (finestra == nullptr)
        return false;
    DWORD_PTR risposta = 0;
    SendMessageTimeoutW(finestra, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 10000, &risposta);
    SendMessageTimeoutW(finestra, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 10000, &risposta);
    return true;
}

class SeguiWindows : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // TABX is arranged through the same client the package ships.
        AddDllDirectory(CartellaPacchetto().c_str());
    }

    void SetUp() override
    {
        tabella.emplace();
        tabella->Svuota();
        if (!TriggerEventiPresente(tabella->Database()))
            tabella->Esegui(TriggerDelloScript());
        ImpostaSfondo(L"16 32 48");
    }

    static TProcessoProva Segui(const std::string &parametri)
    {
        return TProcessoProva({Largo(parametri), L"/follow"}, true, CartellaPacchetto() + L"velaturo.exe");
    }

    std::optional<TTabellaTest> tabella;
};

} // namespace

TEST_F(SeguiWindows, FollowsAChangeUntilTheSessionEnds)
{
    tabella->Inserisci({1, Colore, "00A0FF", 12});
    tabella->Inserisci({2, Switch, "1", 12});
    TProcessoProva seguace = Segui(ServerFirebird().Parametri("12"));
    ASSERT_TRUE(seguace.Avviato());
    ASSERT_TRUE(Attendi([] { return SfondoNelRegistro() == L"0 160 255"; }, AttesaPasso))
        << "the logon's sync did not assign 00A0FF";
    ASSERT_TRUE(Attendi([] { return FindWindowW(L"VelaturoFineSessione", nullptr) != nullptr; }, AttesaPasso))
        << "the follower did not start following";

    tabella->Esegui("UPDATE TABX SET TESTO = '112233' WHERE CODICE = 1");
    EXPECT_TRUE(Attendi([] { return SfondoNelRegistro() == L"17 34 51"; }, AttesaPasso))
        << "a new colour did not reach the registry";

    TProcessoProva secondo = Segui(ServerFirebird().Parametri("12"));
    ASSERT_TRUE(secondo.Avviato());
    EXPECT_EQ(secondo.Attendi(), 0);
    EXPECT_NE(secondo.Errori().find("un altro velaturo --follow segue già questa sessione"), std::string::npos);

    ASSERT_TRUE(FineSessione()) << "the follower's hidden window is gone";
    EXPECT_EQ(seguace.Attendi(), 0) << "the follower outlived the end of the session";
}
