// The Windows desktop background backend on the real registry, system
// colours and window messages (run under Wine with a display).
#include "desktop/sfondo_desktop.h"
#include "desktop/windows/sfondo_desktop_windows.h"
#include "tests/windows/messaggio_di_sistema.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Drives the Windows backend against the user's live registry, the session's system colours and
// real windows. Raw helpers store and read the Background value byte for byte, so a test can set
// up forms the backend would not write itself and check exactly what it stored. The fixture
// records the session's state before the test body and restores it afterwards. Two scoped helpers
// complete the setup: one redirects HKEY_CURRENT_USER to an empty scratch key, the other is a
// window whose queue shows the colour changes announced. Both are locals of the test body, so the
// redirection is gone before the fixture writes back to the real key.
const wchar_t *const PercorsoColori = L"Control Panel\\Colors";
const wchar_t *const ValoreSfondo = L"Background";
// The tests cast this straight to COLORREF, so both share one layout with red in the low byte:
// 255, 128, 0 is 0x0080FF.
constexpr TColor Arancione = RGBColore(255, 128, 0);

// Closes the key when TChiave goes out of scope; unique_ptr does not call it for a null handle.
struct TChiudiChiave
{
    void operator()(HKEY chiave) const { RegCloseKey(chiave); }
};
using TChiave = std::unique_ptr<std::remove_pointer_t<HKEY>, TChiudiChiave>;

// Follows whatever HKEY_CURRENT_USER currently means in this process, so under a TUtenteVuoto it
// opens the scratch tree. Any failure, a missing key included, gives an empty handle.
TChiave ApriColori(REGSAM accesso)
{
    HKEY chiave = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, PercorsoColori, 0, accesso, &chiave) != ERROR_SUCCESS)
        return nullptr;
    return TChiave(chiave);
}

// A registry value exactly as stored.
struct TValoreGrezzo
{
    DWORD tipo = REG_NONE;
    std::vector<BYTE> dati;
};

// Nothing means the key or the value could not be read. The type is kept as stored and the bytes
// are not interpreted, so a missing terminator or a number stays visible.
std::optional<TValoreGrezzo> LeggiSfondoGrezzo()
{
    const TChiave chiave = ApriColori(KEY_QUERY_VALUE);
    if (!chiave)
        return std::nullopt;
    TValoreGrezzo valore;
    DWORD dimensione = 0;
    // Without a buffer the call only reports the size, which the second call then needs.
    if (RegQueryValueExW(chiave.get(), ValoreSfondo, nullptr, &valore.tipo, nullptr, &dimensione)
        != ERROR_SUCCESS)
        return std::nullopt;
    valore.dati.resize(dimensione);
    if (RegQueryValueExW(chiave.get(), ValoreSfondo, nullptr, &valore.tipo, valore.dati.data(),
                         &dimensione)
        != ERROR_SUCCESS)
        return std::nullopt;
    // The second call reports the bytes it really copied, which may be fewer if the value shrank
    // between the two calls.
    valore.dati.resize(dimensione);
    return valore;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper: the
// calling test is marked failed but goes on.
void ScriviSfondoGrezzo(DWORD tipo, const void *dati, std::size_t dimensione)
{
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, PercorsoColori, ValoreSfondo, tipo, dati,
                              static_cast<DWORD>(dimensione)),
              ERROR_SUCCESS);
}

// Counts the terminating NUL in the size: "0 0 0" is stored as 6 wide characters, 12 bytes.
void ScriviSfondoTesto(const std::wstring &testo, DWORD tipo = REG_SZ)
{
    ScriviSfondoGrezzo(tipo, testo.c_str(), (testo.size() + 1) * sizeof(wchar_t));
}

// The registry functions of Wine add a missing terminating NUL to the text
// they store; the native call below stores the bytes as given, as a
// program on Windows may.
extern "C" NTSTATUS NTAPI NtSetValueKey(HANDLE chiave, UNICODE_STRING *nome, ULONG indice,
                                        ULONG tipo, void *dati, ULONG dimensione);

// Takes the text by value because the native call wants a pointer to non-const data.
void ScriviSfondoTestoSenzaNul(std::wstring testo)
{
    const TChiave chiave = ApriColori(KEY_SET_VALUE);
    ASSERT_TRUE(chiave);
    UNICODE_STRING nome;
    RtlInitUnicodeString(&nome, ValoreSfondo);
    ASSERT_EQ(NtSetValueKey(chiave.get(), &nome, 0, REG_SZ, testo.data(),
                            static_cast<ULONG>(testo.size() * sizeof(wchar_t))),
              0);
    // Reads the value back to prove that no layer added the NUL: "255 128 0" must be 18 bytes, not
    // 20. Otherwise the test would pass without trying the unterminated case.
    const auto valore = LeggiSfondoGrezzo();
    ASSERT_TRUE(valore);
    ASSERT_EQ(valore->dati.size(), testo.size() * sizeof(wchar_t));
}

// The terminator is included, since this is compared with the whole stored value: "255 128 0"
// gives 20 bytes.
std::vector<BYTE> ByteDelTesto(const wchar_t *testo)
{
    const auto *inizio = reinterpret_cast<const BYTE *>(testo);
    return {inizio, inizio + (std::wcslen(testo) + 1) * sizeof(wchar_t)};
}

// The user's Background value and the desktop system colour are shared by
// every process of the session: each test puts both back as it found them.
class SfondoDesktopWindows : public testing::Test
{
protected:
    // Runs after the test body even when an ASSERT ended it early. A value that was absent at the
    // start is deleted rather than left as the test wrote it.
    ~SfondoDesktopWindows() override
    {
        // The colour first, in case setting it also stores it in the registry.
        const INT elemento = COLOR_BACKGROUND;
        SetSysColors(1, &elemento, &FColoreSalvato);
        if (FSfondoSalvato)
            RegSetKeyValueW(HKEY_CURRENT_USER, PercorsoColori, ValoreSfondo, FSfondoSalvato->tipo,
                            FSfondoSalvato->dati.data(),
                            static_cast<DWORD>(FSfondoSalvato->dati.size()));
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, PercorsoColori, ValoreSfondo);
    }

private:
    // Both members are initialised while the fixture is constructed, before the test body can
    // change anything.
    const COLORREF FColoreSalvato = GetSysColor(COLOR_BACKGROUND);
    const std::optional<TValoreGrezzo> FSfondoSalvato = LeggiSfondoGrezzo();
};

// Points HKEY_CURRENT_USER of this process at a new empty key, opened with
// the given rights, so "Control Panel\Colors" does not exist there.
class TUtenteVuoto
{
public:
    // The rights given here limit what can be done through the redirected root: with KEY_READ
    // nothing can be created under it. The key is volatile, so it is not kept on disk. Tests check
    // Pronto before relying on the redirection.
    explicit TUtenteVuoto(REGSAM accesso)
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, Percorso, 0, nullptr, REG_OPTION_VOLATILE, accesso,
                        nullptr, &FRadice, nullptr);
        if (FRadice)
            RegOverridePredefKey(HKEY_CURRENT_USER, FRadice);
    }
    TUtenteVuoto(const TUtenteVuoto &) = delete;
    TUtenteVuoto &operator=(const TUtenteVuoto &) = delete;
    ~TUtenteVuoto()
    {
        // The redirection must end first: Percorso is relative to the real HKEY_CURRENT_USER, and
        // while it lasted the deletion would look for the path inside the scratch key itself.
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (FRadice)
            RegCloseKey(FRadice);
        RegDeleteTreeW(HKEY_CURRENT_USER, Percorso);
    }

    bool Pronto() const { return FRadice != nullptr; }

    // Creates "Control Panel\Colors" here (volatile, as its parent) with a
    // Background value.
    bool CreaColori(const wchar_t *sfondo) const
    {
        HKEY colori = nullptr;
        // Creates the missing "Control Panel" on the way. Windows refuses a stable key under a
        // volatile one, hence the same option as the root.
        if (RegCreateKeyExW(FRadice, PercorsoColori, 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &colori, nullptr)
            != ERROR_SUCCESS)
            return false;
        const LSTATUS esito = RegSetValueExW(
            colori, ValoreSfondo, 0, REG_SZ, reinterpret_cast<const BYTE *>(sfondo),
            static_cast<DWORD>((std::wcslen(sfondo) + 1) * sizeof(wchar_t)));
        RegCloseKey(colori);
        return esito == ERROR_SUCCESS;
    }

    // Deletes "Control Panel" and everything below it; handles opened on
    // those keys stay open, on keys that no longer exist.
    bool CancellaPannello() const
    {
        return RegDeleteTreeW(FRadice, L"Control Panel") == ERROR_SUCCESS;
    }

    // Shows whether the code under test created anything, as "Control Panel" would be a direct
    // child of the root.
    bool HaSottochiavi() const
    {
        DWORD sottochiavi = 0;
        RegQueryInfoKeyW(FRadice, nullptr, nullptr, nullptr, &sottochiavi, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr);
        return sottochiavi != 0;
    }

private:
    static constexpr const wchar_t *Percorso = L"Software\\VelaturoProve";
    HKEY FRadice = nullptr;
};

// A real, hidden top-level window of this thread.
class TFinestraDiProva
{
public:
    // The window belongs to the constructing thread, so the counting methods must be called from
    // that same thread. Creation fails without a display, which is why the tests check Handle
    // first.
    TFinestraDiProva()
    {
        WNDCLASSW classe = {};
        classe.lpfnWndProc = DefWindowProcW;
        classe.hInstance = GetModuleHandleW(nullptr);
        classe.lpszClassName = NomeClasse;
        RegisterClassW(&classe);
        FFinestra = CreateWindowExW(0, NomeClasse, L"Velaturo prova", WS_OVERLAPPEDWINDOW,
                                    CW_USEDEFAULT, CW_USEDEFAULT, 200, 100, nullptr, nullptr,
                                    classe.hInstance, nullptr);
    }
    TFinestraDiProva(const TFinestraDiProva &) = delete;
    TFinestraDiProva &operator=(const TFinestraDiProva &) = delete;
    ~TFinestraDiProva()
    {
        if (FFinestra)
            DestroyWindow(FFinestra);
        // A class can be unregistered only once its windows are gone, so this follows
        // DestroyWindow.
        UnregisterClassW(NomeClasse, GetModuleHandleW(nullptr));
    }

    HWND Handle() const { return FFinestra; }

    // Counts the WM_SYSCOLORCHANGE messages posted to the window so far: posts
    // a marker after them and pumps this thread's messages until it arrives.
    int ContaCambiColoriGiaInCoda() const
    {
        // Posted messages keep their order, so everything posted earlier comes out before the
        // marker. The count ends without a timeout, which makes it suited to proving that nothing
        // was announced.
        PostMessageW(FFinestra, Segnale, 0, 0);
        int ricevuti = 0;
        MSG messaggio;
        while (GetMessageW(&messaggio, nullptr, 0, 0) > 0) {
            if (messaggio.hwnd == FFinestra && messaggio.message == Segnale)
                break;
            if (messaggio.hwnd == FFinestra && messaggio.message == WM_SYSCOLORCHANGE)
                ++ricevuti;
            DispatchMessageW(&messaggio);
        }
        return ricevuti;
    }

    // Pumps this thread's messages until a posted WM_SYSCOLORCHANGE reaches
    // the window (giving up after a few seconds), then empties the queue.
    // Sent messages are delivered inside PeekMessageW and never counted.
    int ContaCambiColoriInCoda() const
    {
        int ricevuti = 0;
        // At most 50 waits of 100 ms, about 5 seconds; the first round that finds the message ends
        // the loop.
        for (int giro = 0; giro < 50 && ricevuti == 0; ++giro) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            MSG messaggio;
            // Drains the whole queue even after a match, so a second announcement already queued
            // gives 2 and fails a test that expects 1.
            while (PeekMessageW(&messaggio, nullptr, 0, 0, PM_REMOVE)) {
                if (messaggio.hwnd == FFinestra && messaggio.message == WM_SYSCOLORCHANGE)
                    ++ricevuti;
                DispatchMessageW(&messaggio);
            }
        }
        return ricevuti;
    }

private:
    static constexpr const wchar_t *NomeClasse = L"VelaturoFinestraDiProva";
    static constexpr UINT Segnale = WM_APP + 1;
    HWND FFinestra = nullptr;
};

struct TCasoTesto
{
    const char *nome;
    const wchar_t *testo;
    // Nothing and black are different results: "0 0 0" expects a known 0x000000, "abc" expects no
    // value.
    std::optional<TColor> atteso;
    const char *motivo; // when no colour is known
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in failures instead
// of the bytes of the struct.
void PrintTo(const TCasoTesto &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class SfondoDaTesto : public SfondoDesktopWindows, public testing::WithParamInterface<TCasoTesto>
{
};

} // namespace

// A value that is not a colour is a colour not known, as a desktop that
// keeps none is on Linux; the functions that must give a colour give black.
TEST_P(SfondoDaTesto, LeggeIlColoreODicePercheNonSiSa)
{
    ScriviSfondoTesto(GetParam().testo);
    EXPECT_EQ(LeggiColoreFondoSessione(), GetParam().atteso);
    // This function cannot tell unknown from black: "300 0 0" and "0 0 0" both give 0 here, and
    // only the optional above separates them.
    EXPECT_EQ(LeggiColoreFondoWindows(), GetParam().atteso.value_or(0));
    if (!GetParam().atteso) {
        EXPECT_EQ(DescriviDesktopSessione().MotivoSenzaColore, GetParam().motivo);
    }
}

// Blanks around the text are accepted, but the separators must be single spaces, so "0  0 0" is
// refused. The long case has 43 characters, of which the reason quotes the first 40 and then an
// ellipsis. The names become part of the test names, so they must be unique and contain only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    TestiDelRegistro, SfondoDaTesto,
    testing::Values(TCasoTesto{"Nero", L"0 0 0", 0x000000, ""},
                    TCasoTesto{"Bianco", L"255 255 255", 0xFFFFFF, ""},
                    TCasoTesto{"Arancione", L"255 128 0", Arancione, ""},
                    TCasoTesto{"SpazioDopo", L"0 160 255 ", RGBColore(0, 160, 255), ""},
                    TCasoTesto{"SpaziIntorno", L"\t 255 128 0\r\n", Arancione, ""},
                    TCasoTesto{"RossoOltre255", L"300 0 0", std::nullopt,
                               "il valore Background «300 0 0» non è tre numeri da 0 a 255 separati da uno spazio"},
                    TCasoTesto{"DueNumeri", L"10 20", std::nullopt,
                               "il valore Background «10 20» non è tre numeri da 0 a 255 separati da uno spazio"},
                    TCasoTesto{"Lettere", L"abc", std::nullopt,
                               "il valore Background «abc» non è tre numeri da 0 a 255 separati da uno spazio"},
                    TCasoTesto{"Virgole", L"0,160,255", std::nullopt,
                               "il valore Background «0,160,255» non è tre numeri da 0 a 255 separati da uno "
                               "spazio"},
                    TCasoTesto{"DoppioSpazio", L"0  0 0", std::nullopt,
                               "il valore Background «0  0 0» non è tre numeri da 0 a 255 separati da uno spazio"},
                    TCasoTesto{"Vuoto", L"", std::nullopt,
                               "il valore Background «» non è tre numeri da 0 a 255 separati da uno spazio"},
                    TCasoTesto{"Lungo", L"1234567890123456789012345678901234567890XYZ", std::nullopt,
                               "il valore Background «1234567890123456789012345678901234567890…» non è tre "
                               "numeri da 0 a 255 separati da uno spazio"}),
    [](const testing::TestParamInfo<TCasoTesto> &info) { return std::string(info.param.nome); });

// The 18 bytes stored carry no terminator, so the length has to come from the size the registry
// reports.
TEST_F(SfondoDesktopWindows, LeggeTestoSenzaNulFinale)
{
    ScriviSfondoTestoSenzaNul(L"255 128 0");
    EXPECT_EQ(LeggiColoreFondoWindows(), Arancione);
}

// Text of type REG_EXPAND_SZ counts as text just like REG_SZ.
TEST_F(SfondoDesktopWindows, LeggeTestoEspandibile)
{
    ScriviSfondoTesto(L"255 128 0", REG_EXPAND_SZ);
    EXPECT_EQ(LeggiColoreFondoWindows(), Arancione);
}

TEST_F(SfondoDesktopWindows, SenzaValoreNonSiSa)
{
    // The result is not checked because the value may already be absent; the next line asserts the
    // state that matters.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, PercorsoColori, ValoreSfondo);
    ASSERT_FALSE(LeggiSfondoGrezzo());
    EXPECT_EQ(LeggiColoreFondoSessione(), std::nullopt);
    EXPECT_EQ(LeggiColoreFondoWindows(), 0);
    EXPECT_EQ(DescriviDesktopSessione().MotivoSenzaColore, "il valore Background non c'è");
}

TEST_F(SfondoDesktopWindows, SenzaChiaveNonSiSa)
{
    // The redirected root is empty, so here the key itself is missing, which is reported with a
    // different reason from a missing value.
    const TUtenteVuoto utente(KEY_ALL_ACCESS);
    ASSERT_TRUE(utente.Pronto());
    EXPECT_EQ(LeggiColoreFondoSessione(), std::nullopt);
    EXPECT_EQ(LeggiColoreFondoWindows(), 0);
    EXPECT_EQ(DescriviDesktopSessione().MotivoSenzaColore,
              "la chiave HKEY_CURRENT_USER\\Control Panel\\Colors non esiste o non si può leggere");
}

// Unlike malformed text, which is an unknown colour, a value of another type is an error and
// throws.
TEST_F(SfondoDesktopWindows, ValoreNonTestualeFallisceColMessaggioDelSistema)
{
    const DWORD numero = 0x00FF8000;
    ScriviSfondoGrezzo(REG_DWORD, &numero, sizeof numero);
    try {
        LeggiColoreFondoWindows();
        // FAIL records the failure and returns; it throws nothing that the handler below could
        // catch.
        FAIL() << "a REG_DWORD value was read as a colour";
    } catch (const std::runtime_error &errore) {
        // The expected text is asked of the system, so the test does not depend on its language.
        // It must not be empty, because an empty string is a substring of anything.
        const std::string sistema = MessaggioDiSistema(ERROR_UNSUPPORTED_TYPE);
        ASSERT_FALSE(sistema.empty());
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "«Background»", errore.what());
        EXPECT_PRED_FORMAT2(testing::IsSubstring, sistema, errore.what());
    }
}

TEST_F(SfondoDesktopWindows, AssegnareArancioneScriveIlTestoEImpostaIlColore)
{
    ScriviColoreFondoWindows(Arancione);

    const auto valore = LeggiSfondoGrezzo();
    ASSERT_TRUE(valore);
    EXPECT_EQ(valore->tipo, static_cast<DWORD>(REG_SZ));
    // Compares every byte, so the terminating NUL and the single spaces are checked along with the
    // numbers.
    EXPECT_EQ(valore->dati, ByteDelTesto(L"255 128 0"));
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), static_cast<COLORREF>(Arancione));
}

TEST_F(SfondoDesktopWindows, AssegnareAnnunciaIlCambioAlleFinestre)
{
    // The window has to exist before the write, or the announcement would have nowhere to arrive.
    const TFinestraDiProva finestra;
    ASSERT_NE(finestra.Handle(), nullptr) << "CreateWindowExW failed; is there a display?";

    ScriviColoreFondoWindows(Arancione);
    // SetSysColors sends its own WM_SYSCOLORCHANGE, which is not counted; the 1 expected here is a
    // posted message.
    EXPECT_EQ(finestra.ContaCambiColoriInCoda(), 1);
}

TEST_F(SfondoDesktopWindows, ChiaveNonScrivibileSaltaSoloLaScrittura)
{
    // Written to the real key before the redirection, as a known value to compare with at the end.
    ScriviSfondoTesto(L"0 0 0");
    const TFinestraDiProva finestra;
    ASSERT_NE(finestra.Handle(), nullptr) << "CreateWindowExW failed; is there a display?";
    {
        // The braces end the redirection before the real Background is read again below.
        const TUtenteVuoto utente(KEY_READ);
        ASSERT_TRUE(utente.Pronto());

        EXPECT_NO_THROW(ScriviColoreFondoWindows(Arancione));
        EXPECT_FALSE(utente.HaSottochiavi());
    }
    const auto valore = LeggiSfondoGrezzo();
    ASSERT_TRUE(valore);
    EXPECT_EQ(valore->dati, ByteDelTesto(L"0 0 0"));
    // The session still takes the new colour and announces it, although the registry write was
    // skipped.
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), static_cast<COLORREF>(Arancione));
    EXPECT_EQ(finestra.ContaCambiColoriInCoda(), 1);
}

TEST_F(SfondoDesktopWindows, ColorToRGBRisolveIColoriDiSistema)
{
    const INT elemento = COLOR_BACKGROUND;
    const COLORREF arancione = Arancione;
    SetSysColors(1, &elemento, &arancione);

    // The high bit marks a system colour and the low part is its index: 0x80000001 is index 1,
    // COLOR_BACKGROUND. The next line compares with the orange just set, so the check does not
    // rest on GetSysColor alone.
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000001)), static_cast<TColor>(GetSysColor(1)));
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000001)), Arancione);
    EXPECT_EQ(ColorToRGB(Arancione), Arancione);
}

// The backend opens the key, then reads or writes it: another program may
// delete the key in between. The tests open it the way the backend does,
// delete it, and let the backend go on.
TEST_F(SfondoDesktopWindows, ChiaveCancellataDopoLAperturaNonSiSa)
{
    const TUtenteVuoto utente(KEY_ALL_ACCESS);
    ASSERT_TRUE(utente.Pronto());
    ASSERT_TRUE(utente.CreaColori(L"255 128 0"));
    auto chiave = TChiaveRegistro::Apri(HKEY_CURRENT_USER, PercorsoColori, KEY_READ);
    ASSERT_TRUE(chiave);
    // Proves that this handle reads the colour while the key exists, so the empty result after the
    // deletion can only come from the deletion.
    ASSERT_EQ(LeggiSfondoDallaChiave(chiave).Colore, Arancione);

    ASSERT_TRUE(utente.CancellaPannello());
    EXPECT_EQ(LeggiSfondoDallaChiave(chiave).Colore, std::nullopt);
}

TEST_F(SfondoDesktopWindows, ScritturaFallitaNonToccaLaSessione)
{
    const INT elemento = COLOR_BACKGROUND;
    const COLORREF blu = RGBColore(0, 0, 255);
    // Blue differs from the orange to be written, so an unwanted change of the session's colour
    // would show.
    SetSysColors(1, &elemento, &blu);
    const TFinestraDiProva finestra;
    ASSERT_NE(finestra.Handle(), nullptr) << "CreateWindowExW failed; is there a display?";
    // Also empties the queue, so the final count covers only what the failed write might post.
    ASSERT_EQ(finestra.ContaCambiColoriGiaInCoda(), 0);

    const TUtenteVuoto utente(KEY_ALL_ACCESS);
    ASSERT_TRUE(utente.Pronto());
    ASSERT_TRUE(utente.CreaColori(L"0 0 255"));
    auto chiave = TChiaveRegistro::Apri(HKEY_CURRENT_USER, PercorsoColori, KEY_WRITE);
    ASSERT_TRUE(chiave);
    ASSERT_TRUE(utente.CancellaPannello());

    try {
        // The function takes over the key handle, so the local one is not used again.
        ScriviColoreFondoNellaChiave(std::move(chiave), Arancione);
        FAIL() << "the write to a deleted key did not fail";
    } catch (const std::runtime_error &errore) {
        const std::string sistema = MessaggioDiSistema(ERROR_KEY_DELETED);
        ASSERT_FALSE(sistema.empty());
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "«Background»", errore.what());
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "Control Panel\\Colors", errore.what());
        EXPECT_PRED_FORMAT2(testing::IsSubstring, sistema, errore.what());
    }
    // The registry write comes before the session's changes, so its failure leaves the colour blue
    // and nothing announced.
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), blu);
    EXPECT_EQ(finestra.ContaCambiColoriGiaInCoda(), 0);
}

TEST_F(SfondoDesktopWindows, ScritturaRiuscitaPrimaDellaSessione)
{
    const TFinestraDiProva finestra;
    ASSERT_NE(finestra.Handle(), nullptr) << "CreateWindowExW failed; is there a display?";
    const TUtenteVuoto utente(KEY_ALL_ACCESS);
    ASSERT_TRUE(utente.Pronto());
    ASSERT_TRUE(utente.CreaColori(L"0 0 255"));
    auto chiave = TChiaveRegistro::Apri(HKEY_CURRENT_USER, PercorsoColori, KEY_WRITE);
    ASSERT_TRUE(chiave);

    ScriviColoreFondoNellaChiave(std::move(chiave), Arancione);
    // The redirection is still active, so this reads the scratch key and shows that the write
    // through the handle landed there.
    EXPECT_EQ(LeggiColoreFondoWindows(), Arancione);
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), static_cast<COLORREF>(Arancione));
    // Counts without waiting, so the announcement must already be in the queue when the write
    // returns.
    EXPECT_EQ(finestra.ContaCambiColoriGiaInCoda(), 1);
}
