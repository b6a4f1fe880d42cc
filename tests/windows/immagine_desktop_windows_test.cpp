// The picture over the Windows desktop colour on the real registry and
// system calls (run under Wine with a display): read with the colour, and
// turned off by an assignment unless the site keeps its pictures.
#include "desktop/desktop.h"
#include "desktop/windows/immagine_desktop_windows.h"
#include "tests/windows/messaggio_di_sistema.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const wchar_t *const PercorsoColori = L"Control Panel\\Colors";
const wchar_t *const PercorsoDesktop = L"Control Panel\\Desktop";
const wchar_t *const Immagine = L"C:\\img\\strisce.bmp";
const std::string ImmagineNelTesto =
    "Wallpaper 'C:\\img\\strisce.bmp' (HKEY_CURRENT_USER\\Control Panel\\Desktop), ";
const std::string Copre = "un'immagine copre il colore: ";
const std::string Intorno = "un'immagine lascia il colore visibile intorno: ";
constexpr TColor Arancione = RGBColore(255, 128, 0);

std::optional<std::wstring> LeggiValore(const wchar_t *percorso, const wchar_t *nome)
{
    wchar_t testo[512] = {};
    DWORD dimensione = sizeof testo;
    if (RegGetValueW(HKEY_CURRENT_USER, percorso, nome, RRF_RT_REG_SZ, nullptr, testo, &dimensione)
        != ERROR_SUCCESS)
        return std::nullopt;
    return testo;
}

// Writes a REG_SZ value, or deletes it for nothing.
void ScriviValore(HKEY radice, const wchar_t *percorso, const wchar_t *nome, const std::optional<std::wstring> &testo)
{
    if (!testo) {
        RegDeleteKeyValueW(radice, percorso, nome);
        return;
    }
    ASSERT_EQ(RegSetKeyValueW(radice, percorso, nome, REG_SZ, testo->c_str(),
                              static_cast<DWORD>((testo->size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

// The user's picture and colour values and the desktop system colour are
// shared by every process of the session: each test puts them back as it
// found them.
class ImmagineDesktopWindows : public testing::Test
{
protected:
    ~ImmagineDesktopWindows() override
    {
        const INT elemento = COLOR_BACKGROUND;
        SetSysColors(1, &elemento, &FColoreSalvato);
        for (const TSalvato &salvato : FSalvati)
            ScriviValore(HKEY_CURRENT_USER, salvato.percorso, salvato.nome, salvato.testo);
    }

    std::unique_ptr<TDesktop> FDesktop = DesktopDellaSessione();

private:
    struct TSalvato {
        const wchar_t *percorso;
        const wchar_t *nome;
        std::optional<std::wstring> testo;
    };
    const COLORREF FColoreSalvato = GetSysColor(COLOR_BACKGROUND);
    const std::vector<TSalvato> FSalvati = [] {
        std::vector<TSalvato> salvati;
        for (const auto &[percorso, nome] : {std::pair{PercorsoColori, L"Background"},
                                              std::pair{PercorsoDesktop, L"Wallpaper"},
                                              std::pair{PercorsoDesktop, L"WallpaperStyle"},
                                              std::pair{PercorsoDesktop, L"TileWallpaper"}})
            salvati.push_back({percorso, nome, LeggiValore(percorso, nome)});
        return salvati;
    }();
};

// Points HKEY_CURRENT_USER of this process at a new empty key, so that a
// test's registry is its own (the system's own calls still reach the
// user's real key). Its keys are stable, as the user's are: a stable key
// cannot be made under a volatile one. One left by a test that crashed is
// deleted first.
class TUtenteDiProva
{
public:
    TUtenteDiProva()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, Percorso);
        RegCreateKeyExW(HKEY_CURRENT_USER, Percorso, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &FRadice, nullptr);
        if (FRadice)
            RegOverridePredefKey(HKEY_CURRENT_USER, FRadice);
    }
    TUtenteDiProva(const TUtenteDiProva &) = delete;
    TUtenteDiProva &operator=(const TUtenteDiProva &) = delete;
    ~TUtenteDiProva()
    {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (FRadice)
            RegCloseKey(FRadice);
        RegDeleteTreeW(HKEY_CURRENT_USER, Percorso);
    }

    bool Pronto() const { return FRadice != nullptr; }

private:
    static constexpr const wchar_t *Percorso = L"Software\\VelaturoProveImmagine";
    HKEY FRadice = nullptr;
};

// A hidden top-level window of this thread that notes, for each change
// of the desktop's picture announced to it, the desktop system colour at
// that moment, and the system colour changes sent before it.
class TFinestraCheAscolta
{
public:
    TFinestraCheAscolta()
    {
        WNDCLASSW classe = {};
        classe.lpfnWndProc = Procedura;
        classe.hInstance = GetModuleHandleW(nullptr);
        classe.lpszClassName = NomeClasse;
        RegisterClassW(&classe);
        FFinestra = CreateWindowExW(0, NomeClasse, L"Velaturo prova", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 200, 100, nullptr, nullptr, classe.hInstance, this);
    }
    TFinestraCheAscolta(const TFinestraCheAscolta &) = delete;
    TFinestraCheAscolta &operator=(const TFinestraCheAscolta &) = delete;
    ~TFinestraCheAscolta()
    {
        if (FFinestra)
            DestroyWindow(FFinestra);
        UnregisterClassW(NomeClasse, GetModuleHandleW(nullptr));
    }

    HWND Handle() const { return FFinestra; }

    // Delivers what was posted to this thread so far.
    void Svuota() const
    {
        MSG messaggio;
        while (PeekMessageW(&messaggio, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&messaggio);
    }

    // In the order the window got them: "colori" for WM_SYSCOLORCHANGE and
    // "immagine RRGGBB" for a picture change, with the system colour then.
    std::vector<std::string> Ricevuti;

private:
    static LRESULT CALLBACK Procedura(HWND finestra, UINT messaggio, WPARAM w, LPARAM l)
    {
        if (messaggio == WM_NCCREATE)
            SetWindowLongPtrW(finestra, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams));
        auto *questa = reinterpret_cast<TFinestraCheAscolta *>(GetWindowLongPtrW(finestra, GWLP_USERDATA));
        if (questa && messaggio == WM_SYSCOLORCHANGE)
            questa->Ricevuti.push_back("colori");
        if (questa && messaggio == WM_SETTINGCHANGE && w == SPI_SETDESKWALLPAPER) {
            char colore[16];
            const COLORREF rgb = GetSysColor(COLOR_BACKGROUND);
            std::snprintf(colore, sizeof colore, "%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
            questa->Ricevuti.push_back(std::string("immagine ") + colore);
        }
        return DefWindowProcW(finestra, messaggio, w, l);
    }

    static constexpr const wchar_t *NomeClasse = L"VelaturoFinestraCheAscolta";
    HWND FFinestra = nullptr;
};

struct TCasoLettura
{
    const char *nome;
    std::optional<std::wstring> wallpaper;
    std::optional<std::wstring> stile;
    std::optional<std::wstring> affianca;
    bool mantieni;
    // Expected: a colour read (the Background written is always orange)
    // and, when there is a picture, how the remark starts and what follows
    // the file.
    bool colore;
    std::string prefisso;
    std::string disposizione;
};

void PrintTo(const TCasoLettura &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class LetturaConImmagine : public testing::TestWithParam<TCasoLettura>
{
};

} // namespace

// What the registry says is read as the screen shows it: a picture hides
// the colour, and with the site's pictures kept the remark says whether
// any of it is still seen.
TEST_P(LetturaConImmagine, LeggeIlColoreEDiceDellImmagine)
{
    const TCasoLettura &caso = GetParam();
    const TUtenteDiProva utente;
    ASSERT_TRUE(utente.Pronto());
    ScriviValore(HKEY_CURRENT_USER, PercorsoColori, L"Background", L"255 128 0");
    if (caso.wallpaper || caso.stile || caso.affianca) {
        ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"Wallpaper", caso.wallpaper);
        ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"WallpaperStyle", caso.stile);
        ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"TileWallpaper", caso.affianca);
    }
    const auto desktop = DesktopDellaSessione();
    desktop->ImpostaMantieniImmagini(caso.mantieni);

    const TColoreDesktop letto = desktop->LeggiColore();
    const std::string immagine = caso.prefisso.empty() ? "" : caso.prefisso + ImmagineNelTesto + caso.disposizione;
    EXPECT_EQ(letto.Immagine, immagine);
    if (caso.colore) {
        EXPECT_EQ(letto.Colore, Arancione);
    } else {
        EXPECT_EQ(letto.Colore, std::nullopt);
        EXPECT_EQ(letto.Motivo, immagine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ValoriDelRegistro, LetturaConImmagine,
    testing::Values(
        TCasoLettura{"SenzaChiaveDesktop", std::nullopt, std::nullopt, std::nullopt, false, true, "", ""},
        TCasoLettura{"SenzaWallpaper", std::nullopt, L"2", L"0", false, true, "", ""},
        TCasoLettura{"WallpaperVuoto", L"", L"2", L"0", false, true, "", ""},
        TCasoLettura{"WallpaperVuotoMantenuto", L"", L"2", L"0", true, true, "", ""},
        TCasoLettura{"Centrata", Immagine, L"0", L"0", false, false, Copre,
                     "centrata (WallpaperStyle 0, TileWallpaper 0)"},
        TCasoLettura{"Affiancata", Immagine, L"0", L"1", false, false, Copre,
                     "affiancata (WallpaperStyle 0, TileWallpaper 1)"},
        TCasoLettura{"Allungata", Immagine, L"2", L"0", false, false, Copre,
                     "allungata (WallpaperStyle 2, TileWallpaper 0)"},
        TCasoLettura{"Adattata", Immagine, L"6", L"0", false, false, Copre,
                     "adattata (WallpaperStyle 6, TileWallpaper 0)"},
        TCasoLettura{"Riempita", Immagine, L"10", L"0", false, false, Copre,
                     "riempita (WallpaperStyle 10, TileWallpaper 0)"},
        TCasoLettura{"Estesa", Immagine, L"22", L"0", false, false, Copre,
                     "estesa su tutti gli schermi (WallpaperStyle 22, TileWallpaper 0)"},
        TCasoLettura{"CentrataMantenuta", Immagine, L"0", L"0", true, true, Intorno,
                     "centrata (WallpaperStyle 0, TileWallpaper 0)"},
        TCasoLettura{"AffiancataMantenuta", Immagine, L"0", L"1", true, true, Copre,
                     "affiancata (WallpaperStyle 0, TileWallpaper 1)"},
        TCasoLettura{"AllungataMantenuta", Immagine, L"2", L"0", true, true, Copre,
                     "allungata (WallpaperStyle 2, TileWallpaper 0)"},
        // Tiling matters only to a picture of its own size.
        TCasoLettura{"AdattataAffiancataMantenuta", Immagine, L"6", L"1", true, true, Intorno,
                     "adattata (WallpaperStyle 6, TileWallpaper 1)"},
        TCasoLettura{"RiempitaMantenuta", Immagine, L"10", L"0", true, true, Copre,
                     "riempita (WallpaperStyle 10, TileWallpaper 0)"},
        TCasoLettura{"EstesaMantenuta", Immagine, L"22", L"0", true, true, Copre,
                     "estesa su tutti gli schermi (WallpaperStyle 22, TileWallpaper 0)"},
        // Windows centres a picture whose layout is not written.
        TCasoLettura{"SenzaStileMantenuta", Immagine, std::nullopt, std::nullopt, true, true, Intorno, "centrata"},
        TCasoLettura{"StileConSpaziMantenuto", Immagine, L" 6 ", std::nullopt, true, true, Intorno,
                     "adattata (WallpaperStyle  6 )"},
        TCasoLettura{"StileSconosciutoMantenuto", Immagine, L"3", L"0", true, true, Copre,
                     "disposta in un modo sconosciuto (WallpaperStyle 3, TileWallpaper 0)"},
        TCasoLettura{"StileNonNumericoMantenuto", Immagine, L"abc", std::nullopt, true, true, Copre,
                     "disposta in un modo sconosciuto (WallpaperStyle abc)"}),
    [](const testing::TestParamInfo<TCasoLettura> &info) { return std::string(info.param.nome); });

// With its pictures kept, a colour that is not known stays so, for its
// own reason, and the picture is still said.
TEST(LetturaConImmagineMantenuta, ColoreNonNotoDietroLImmagine)
{
    const TUtenteDiProva utente;
    ASSERT_TRUE(utente.Pronto());
    ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"Wallpaper", Immagine);
    ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"WallpaperStyle", L"2");
    const auto desktop = DesktopDellaSessione();
    desktop->ImpostaMantieniImmagini(true);

    const TColoreDesktop letto = desktop->LeggiColore();
    EXPECT_EQ(letto.Colore, std::nullopt);
    EXPECT_EQ(letto.Motivo, "la chiave HKEY_CURRENT_USER\\Control Panel\\Colors non esiste o non si può leggere");
    EXPECT_EQ(letto.Immagine, Copre + ImmagineNelTesto + "allungata (WallpaperStyle 2)");
}

TEST(LetturaConImmagineMantenuta, WallpaperNonTestualeFallisce)
{
    const TUtenteDiProva utente;
    ASSERT_TRUE(utente.Pronto());
    const DWORD numero = 1;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, PercorsoDesktop, L"Wallpaper", REG_DWORD, &numero, sizeof numero),
              ERROR_SUCCESS);
    const auto desktop = DesktopDellaSessione();
    try {
        desktop->LeggiColore();
        FAIL() << "a REG_DWORD Wallpaper was read";
    } catch (const std::runtime_error &errore) {
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "«Wallpaper»", errore.what());
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "Control Panel\\Desktop", errore.what());
    }
}

// The colour first, then the picture goes: when the desktop hears of the
// picture, the colour it redraws in is already the new one; and the
// screen then shows the colour, which reads as set.
TEST_F(ImmagineDesktopWindows, AssegnareTogliLImmagineDopoIlColore)
{
    ScriviValore(HKEY_CURRENT_USER, PercorsoColori, L"Background", L"0 0 255");
    ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"Wallpaper", Immagine);
    ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"WallpaperStyle", L"2");
    TFinestraCheAscolta finestra;
    ASSERT_NE(finestra.Handle(), nullptr) << "CreateWindowExW failed; is there a display?";
    ASSERT_EQ(FDesktop->LeggiColore().Colore, std::nullopt);

    FDesktop->AssegnaColore(Arancione);
    finestra.Svuota();

    EXPECT_EQ(LeggiValore(PercorsoDesktop, L"Wallpaper"), L"");
    EXPECT_EQ(LeggiValore(PercorsoColori, L"Background"), L"255 128 0");
    ASSERT_FALSE(finestra.Ricevuti.empty());
    EXPECT_EQ(finestra.Ricevuti.front(), "colori");
    EXPECT_EQ(std::count(finestra.Ricevuti.begin(), finestra.Ricevuti.end(), "immagine FF8000"), 1)
        << testing::PrintToString(finestra.Ricevuti);
    const TColoreDesktop letto = FDesktop->LeggiColore();
    EXPECT_EQ(letto.Colore, Arancione);
    EXPECT_EQ(letto.Immagine, "");
}

// A site that keeps its pictures gets the colour behind the picture, which
// is not touched nor announced.
TEST_F(ImmagineDesktopWindows, AssegnareConLeImmaginiMantenuteLasciaLImmagine)
{
    ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"Wallpaper", Immagine);
    ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"WallpaperStyle", L"2");
    ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"TileWallpaper", L"0");
    FDesktop->ImpostaMantieniImmagini(true);
    TFinestraCheAscolta finestra;
    ASSERT_NE(finestra.Handle(), nullptr) << "CreateWindowExW failed; is there a display?";

    FDesktop->AssegnaColore(Arancione);
    finestra.Svuota();

    EXPECT_EQ(LeggiValore(PercorsoDesktop, L"Wallpaper"), Immagine);
    EXPECT_EQ(LeggiValore(PercorsoColori, L"Background"), L"255 128 0");
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), static_cast<COLORREF>(Arancione));
    EXPECT_EQ(std::count_if(finestra.Ricevuti.begin(), finestra.Ricevuti.end(),
                            [](const std::string &r) { return r.rfind("immagine", 0) == 0; }),
              0)
        << testing::PrintToString(finestra.Ricevuti);
    const TColoreDesktop letto = FDesktop->LeggiColore();
    EXPECT_EQ(letto.Colore, Arancione);
    EXPECT_EQ(letto.Immagine, Copre + ImmagineNelTesto + "allungata (WallpaperStyle 2, TileWallpaper 0)");
}

namespace {

DWORD ErroreDelFinto = ERROR_SUCCESS;

BOOL WINAPI ImpostazioneRifiutata(UINT, UINT, PVOID, UINT)
{
    SetLastError(ErroreDelFinto);
    return FALSE;
}

} // namespace

// The system's refusal is said with its own words, or that it gave none.
TEST(TogliImmagineDesktop, RifiutoDelSistemaColSuoMotivo)
{
    for (const DWORD codice : {static_cast<DWORD>(ERROR_ACCESS_DENIED), static_cast<DWORD>(ERROR_SUCCESS)}) {
        SCOPED_TRACE(codice);
        ErroreDelFinto = codice;
        try {
            TogliImmagineDesktop(ImpostazioneRifiutata);
            FAIL() << "a refused SPI_SETDESKWALLPAPER was taken";
        } catch (const std::runtime_error &errore) {
            const std::string testo = errore.what();
            EXPECT_EQ(testo.rfind("Impossibile togliere l'immagine dal desktop (valore Wallpaper di "
                                  "HKEY_CURRENT_USER\\Control Panel\\Desktop, SystemParametersInfo "
                                  "SPI_SETDESKWALLPAPER): ",
                                  0),
                      0u)
                << testo;
            if (codice == ERROR_ACCESS_DENIED) {
                const std::string sistema = MessaggioDiSistema(codice);
                ASSERT_FALSE(sistema.empty());
                EXPECT_PRED_FORMAT2(testing::IsSubstring, sistema, testo);
            } else {
                EXPECT_PRED_FORMAT2(testing::IsSubstring, "senza dire perché", testo);
            }
        }
    }
}

// The check writes nothing and takes a Desktop key that is not there (the
// system's own write creates it) as one that opens for writing. (A key
// whose security refuses the writing cannot be made under Wine, whose
// registry does not check a key's security: that refusal is not tried.)
TEST(ProvaAssegnazioneConImmagine, ChiaveDesktopAssenteOScrivibile)
{
    const TUtenteDiProva utente;
    ASSERT_TRUE(utente.Pronto());
    const auto desktop = DesktopDellaSessione();
    EXPECT_NO_THROW(desktop->ProvaAssegnazione(Arancione));
    ScriviValore(HKEY_CURRENT_USER, PercorsoDesktop, L"Wallpaper", Immagine);
    EXPECT_NO_THROW(desktop->ProvaAssegnazione(Arancione));
    EXPECT_EQ(LeggiValore(PercorsoDesktop, L"Wallpaper"), Immagine);
    EXPECT_EQ(LeggiValore(PercorsoColori, L"Background"), std::nullopt);
}
