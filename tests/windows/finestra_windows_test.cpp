// The program's window on Windows, run under Wine against the test server
// and driven as a person would: keyboard and mouse input to its real
// controls, what it shows read back from them, the outcome read from TABX
// and from the desktop colour in the registry.
#include "ui_comune/disposizione_main.h"
#include "tests/support/inoltro.h"
#include "tests/support/server_firebird.h"
#include "tests/support/tabella.h"
#include "tests/windows/processo_windows.h"
#include "ui_win32/controlli.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr int Utente = 7;
constexpr DWORD AttesaMassima = 60000; // a bound for a window to appear or a store to land

// Polls until the condition holds, up to the bound; whether it held.
bool AttendiChe(const std::function<bool()> &condizione, DWORD attesa = AttesaMassima)
{
    const ULONGLONG fine = GetTickCount64() + attesa;
    while (!condizione()) {
        if (GetTickCount64() > fine)
            return false;
        Sleep(50);
    }
    return true;
}

// The text a control shows; WM_GETTEXT reaches controls of other processes.
std::string Testo(HWND controllo)
{
    wchar_t testo[1024] = {};
    SendMessageW(controllo, WM_GETTEXT, std::size(testo), reinterpret_cast<LPARAM>(testo));
    return Utf8(testo);
}

// The desktop colour the session keeps in the registry.
std::string SfondoNelRegistro()
{
    wchar_t valore[64] = {};
    DWORD dimensione = sizeof valore;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", RRF_RT_REG_SZ,
                     nullptr, valore, &dimensione)
        != ERROR_SUCCESS)
        return {};
    return Utf8(valore);
}

void ScriviSfondoNelRegistro(const std::wstring &valore)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", REG_SZ,
                    valore.c_str(), static_cast<DWORD>((valore.size() + 1) * sizeof(wchar_t)));
}

// The visible top-level windows of a process with the given class.
std::vector<HWND> FinestreDi(DWORD processo, const wchar_t *classe)
{
    struct TRicerca
    {
        DWORD processo;
        const wchar_t *classe;
        std::vector<HWND> trovate;
    } ricerca{processo, classe, {}};
    EnumWindows(
        [](HWND finestra, LPARAM dati) -> BOOL {
            auto &r = *reinterpret_cast<TRicerca *>(dati);
            DWORD proprietario = 0;
            GetWindowThreadProcessId(finestra, &proprietario);
            wchar_t classe[64] = {};
            GetClassNameW(finestra, classe, static_cast<int>(std::size(classe)));
            if (proprietario == r.processo && IsWindowVisible(finestra)
                && std::wstring(classe) == r.classe)
                r.trovate.push_back(finestra);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ricerca));
    return ricerca.trovate;
}

// The texts of a dialog's static controls, joined by newlines: what a
// message box says.
std::string TestiStatici(HWND dialogo)
{
    std::string testi;
    EnumChildWindows(
        dialogo,
        [](HWND figlio, LPARAM dati) -> BOOL {
            wchar_t classe[32] = {};
            GetClassNameW(figlio, classe, static_cast<int>(std::size(classe)));
            if (lstrcmpiW(classe, L"Static") == 0 && !Testo(figlio).empty())
                *reinterpret_cast<std::string *>(dati) += Testo(figlio) + "\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&testi));
    return testi;
}

// The person at the desk: keyboard and mouse input through the system's
// input queue, to whichever window is in front.
void Invia(std::vector<INPUT> eventi)
{
    SendInput(static_cast<UINT>(eventi.size()), eventi.data(), sizeof(INPUT));
}

INPUT Tasto(WORD tasto, bool rilascio)
{
    INPUT evento = {};
    evento.type = INPUT_KEYBOARD;
    evento.ki.wVk = tasto;
    evento.ki.dwFlags = rilascio ? KEYEVENTF_KEYUP : 0;
    return evento;
}

void Premi(WORD tasto, WORD modificatore = 0)
{
    std::vector<INPUT> eventi;
    if (modificatore)
        eventi.push_back(Tasto(modificatore, false));
    eventi.push_back(Tasto(tasto, false));
    eventi.push_back(Tasto(tasto, true));
    if (modificatore)
        eventi.push_back(Tasto(modificatore, true));
    Invia(eventi);
}

void Scrivi(const std::wstring &testo)
{
    std::vector<INPUT> eventi;
    for (const wchar_t carattere : testo) {
        for (const bool rilascio : {false, true}) {
            INPUT evento = {};
            evento.type = INPUT_KEYBOARD;
            evento.ki.wScan = carattere;
            evento.ki.dwFlags = KEYEVENTF_UNICODE | (rilascio ? KEYEVENTF_KEYUP : 0);
            eventi.push_back(evento);
        }
    }
    Invia(eventi);
}

void Clicca(HWND controllo)
{
    RECT area;
    GetWindowRect(controllo, &area);
    const int x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
    INPUT evento = {};
    evento.type = INPUT_MOUSE;
    evento.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    evento.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    evento.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    INPUT giu = evento, su = evento;
    giu.mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    su.mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    Invia({evento, giu, su});
}

// The colour painted at the middle of a control, as the screen shows it.
COLORREF ColoreMostrato(HWND controllo)
{
    RECT area;
    GetWindowRect(controllo, &area);
    const HDC schermo = GetDC(nullptr);
    const COLORREF colore = GetPixel(schermo, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    ReleaseDC(nullptr, schermo);
    return colore;
}

// What the screen shows of a rectangle, one 0x00RRGGBB value a pixel, row by
// row.
std::vector<DWORD> PixelDelloSchermo(const RECT &area)
{
    const int larghezza = area.right - area.left, altezza = area.bottom - area.top;
    if (larghezza <= 0 || altezza <= 0)
        return {};
    const HDC schermo = GetDC(nullptr);
    const HDC memoria = CreateCompatibleDC(schermo);
    BITMAPINFO descrizione = {};
    descrizione.bmiHeader.biSize = sizeof descrizione.bmiHeader;
    descrizione.bmiHeader.biWidth = larghezza;
    descrizione.bmiHeader.biHeight = -altezza; // top-down
    descrizione.bmiHeader.biPlanes = 1;
    descrizione.bmiHeader.biBitCount = 32;
    descrizione.bmiHeader.biCompression = BI_RGB;
    void *bit = nullptr;
    const HBITMAP immagine = CreateDIBSection(schermo, &descrizione, DIB_RGB_COLORS, &bit, nullptr, 0);
    const HGDIOBJ prima = SelectObject(memoria, immagine);
    BitBlt(memoria, 0, 0, larghezza, altezza, schermo, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto *pixel = static_cast<const DWORD *>(bit);
    std::vector<DWORD> valori(pixel, pixel + static_cast<std::size_t>(larghezza) * static_cast<std::size_t>(altezza));
    for (DWORD &valore : valori)
        valore &= 0xFFFFFF;
    SelectObject(memoria, prima);
    DeleteObject(immagine);
    DeleteDC(memoria);
    ReleaseDC(nullptr, schermo);
    return valori;
}

// How much of what the screen shows of a window is black: a window the
// system has not drawn shows black.
double ParteNera(HWND finestra)
{
    RECT area;
    GetWindowRect(finestra, &area);
    const std::vector<DWORD> pixel = PixelDelloSchermo(area);
    if (pixel.empty())
        return 1;
    return static_cast<double>(std::count(pixel.begin(), pixel.end(), 0u)) / static_cast<double>(pixel.size());
}

// Whether the screen shows the red of the error icon in a window's client
// area: what an error box shows once it has painted. A box mapped but not
// painted yet shows its face, black, or what was below it, and the window
// below shows no red in these tests.
bool MostraIconaErrore(HWND finestra)
{
    RECT area;
    GetClientRect(finestra, &area);
    MapWindowPoints(finestra, nullptr, reinterpret_cast<POINT *>(&area), 2);
    const std::vector<DWORD> pixel = PixelDelloSchermo(area);
    const auto rossi = std::count_if(pixel.begin(), pixel.end(), [](DWORD valore) {
        const DWORD r = valore >> 16 & 0xFF, g = valore >> 8 & 0xFF, b = valore & 0xFF;
        return r >= 180 && g <= 90 && b <= 90;
    });
    return rossi >= 20;
}

// Brings a window of this process or another to the front, as the user
// does by clicking it; the test's own windows get their messages meanwhile.
std::function<bool()> InPrimoPiano(HWND finestra)
{
    return [finestra] {
        SetForegroundWindow(finestra);
        MSG messaggio;
        while (PeekMessageW(&messaggio, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&messaggio);
        return GetForegroundWindow() == finestra;
    };
}

// velaturo.exe from the package folder, started as a user would start it,
// with its window.
class TProgramma
{
public:
    explicit TProgramma(const std::optional<std::string> &parametri)
    {
        std::wstring riga = L"\"" + CartellaPacchetto() + L"velaturo.exe\"";
        if (parametri)
            riga += L" \"" + Largo(*parametri) + L"\"";
        STARTUPINFOW avvio = {};
        avvio.cb = sizeof avvio;
        PROCESS_INFORMATION processo = {};
        if (CreateProcessW(nullptr, riga.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &avvio, &processo)) {
            FProcesso.reset(processo.hProcess);
            CloseHandle(processo.hThread);
            FId = processo.dwProcessId;
        }
    }

    ~TProgramma()
    {
        if (FProcesso && WaitForSingleObject(FProcesso.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(FProcesso.get(), 1);
            WaitForSingleObject(FProcesso.get(), AttesaMassima);
        }
    }

    // Its window once it is on screen, or null.
    HWND Finestra() const
    {
        HWND trovata = nullptr;
        AttendiChe([&] {
            const auto finestre = FinestreDi(FId, ClasseFinestraMain);
            trovata = finestre.empty() ? nullptr : finestre.front();
            return trovata != nullptr || Finito();
        });
        return trovata;
    }

    // A message box or another dialog of the program, once it is on screen.
    HWND Dialogo() const
    {
        HWND trovato = nullptr;
        AttendiChe([&] {
            const auto dialoghi = FinestreDi(FId, L"#32770");
            trovato = dialoghi.empty() ? nullptr : dialoghi.front();
            return trovato != nullptr || Finito();
        });
        return trovato;
    }

    bool NessunDialogo() const { return FinestreDi(FId, L"#32770").empty(); }
    std::size_t Dialoghi() const { return FinestreDi(FId, L"#32770").size(); }

    // Waits until the program has handled its input and waits for more.
    bool Inattivo() const { return WaitForInputIdle(FProcesso.get(), AttesaMassima) == 0; }

    bool Finito() const { return WaitForSingleObject(FProcesso.get(), 0) == WAIT_OBJECT_0; }

    // What the program is doing, for a failure's message: ended, showing a
    // box, or on screen with nothing.
    std::string Descrizione() const
    {
        if (!FProcesso)
            return "the program did not start";
        if (Finito()) {
            DWORD codice = 0;
            GetExitCodeProcess(FProcesso.get(), &codice);
            return "the program ended with exit code " + std::to_string(codice);
        }
        std::string descrizione = "the program runs";
        for (const HWND dialogo : FinestreDi(FId, L"#32770"))
            descrizione += "; a box titled \"" + Testo(dialogo) + "\" says: " + TestiStatici(dialogo);
        for (const HWND finestra : FinestreDi(FId, ClasseFinestraMain))
            descrizione += "; its window is there now: \"" + Testo(finestra) + "\"";
        return descrizione;
    }

    // The exit code once it has ended, or nothing if it does not end.
    std::optional<DWORD> CodiceUscita() const
    {
        if (WaitForSingleObject(FProcesso.get(), AttesaMassima) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD codice = 0;
        GetExitCodeProcess(FProcesso.get(), &codice);
        return codice;
    }

private:
    THandle FProcesso;
    DWORD FId = 0;
};

class FinestraWindows : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // TABX is arranged through the same client the package ships.
        AddDllDirectory(CartellaPacchetto().c_str());
    }

    void SetUp() override
    {
        FTabella.Svuota();
        ScriviSfondoNelRegistro(L"10 20 30"); // 0A141E
    }

    void Memorizza(const std::string &colore, const std::string &assegnazione)
    {
        FTabella.Inserisci({1, "ColoreFondoCorvida", colore, Utente});
        FTabella.Inserisci({2, "ColoreFondoAssegnaAutomaticamenteFondoCorvida", assegnazione, Utente});
    }

    std::optional<std::string> Memorizzato(const std::string &nome)
    {
        for (const TRiga &riga : FTabella.Righe())
            if (riga.nome == nome && riga.utente == Utente)
                return riga.testo;
        return std::nullopt;
    }

    // Starts the program and waits for its window, in front; a window that
    // does not come is a failure that says what the program shows instead.
    HWND Avvia()
    {
        FProgramma = std::make_unique<TProgramma>(ServerFirebird().Parametri(std::to_string(Utente)));
        const HWND finestra = FProgramma->Finestra();
        if (finestra == nullptr) {
            ADD_FAILURE() << "no window within " << AttesaMassima / 1000 << " s: " << FProgramma->Descrizione();
            return nullptr;
        }
        SetForegroundWindow(finestra);
        return finestra;
    }

    HWND Controllo(TControllo id) const { return GetDlgItem(FFinestra, Identificatore(id)); }

    // The control of the window that has the keyboard focus.
    HWND Focus() const
    {
        GUITHREADINFO stato = {};
        stato.cbSize = sizeof stato;
        GetGUIThreadInfo(GetWindowThreadProcessId(FFinestra, nullptr), &stato);
        return stato.hwndFocus;
    }

    // Clicks the Corvida box, empties it and types the text; returns once
    // the box shows it. As a person would, it clicks again when the caret
    // is not in the box yet (under load the first click can reach the
    // window before it is in front), and types only once it is.
    void ScriviNellaCasellaCorvida(const std::wstring &testo)
    {
        const HWND casella = Controllo(edtColoreFondoCorvida);
        bool inCasella = false;
        for (int tentativo = 0; tentativo < 5 && !inCasella; ++tentativo) {
            AttendiChe(InPrimoPiano(FFinestra), 2000);
            Clicca(casella);
            inCasella = AttendiChe([&] { return Focus() == casella; }, 2000);
        }
        ASSERT_TRUE(inCasella) << "the Corvida box never took the focus";
        Premi(VK_END);
        for (int i = 0; i < 7; ++i)
            Premi(VK_BACK);
        Scrivi(testo);
        EXPECT_TRUE(AttendiChe([&] { return Testo(Controllo(edtColoreFondoCorvida)) == Utf8(testo); }));
    }

    // Waits until a control shows the text or the colour; whether it did.
    bool Mostra(TControllo id, const std::string &testo) const
    {
        return AttendiChe([&] { return Testo(Controllo(id)) == testo; });
    }
    bool Mostra(TControllo id, COLORREF colore) const
    {
        return AttendiChe([&] { return ColoreMostrato(Controllo(id)) == colore; });
    }

    TTabellaTest FTabella; // after SetUpTestSuite, which finds the client
    std::unique_ptr<TProgramma> FProgramma;
    HWND FFinestra = nullptr;
};

TEST_F(FinestraWindows, MostraIDueColoriAllAvvio)
{
    Memorizza("#00a0ff", "0");
    ASSERT_TRUE(FFinestra = Avvia());

    EXPECT_EQ(Testo(FFinestra), "Velaturo");
    RECT client;
    GetClientRect(FFinestra, &client);
    const HDC schermo = GetDC(nullptr);
    const int dpi = GetDeviceCaps(schermo, LOGPIXELSY);
    ReleaseDC(nullptr, schermo);
    EXPECT_EQ(client.right, MulDiv(LarghezzaClient, dpi, 96));
    EXPECT_EQ(client.bottom, MulDiv(AltezzaClient, dpi, 96));

    EXPECT_EQ(Testo(Controllo(edtColoreFondoWindows)), "0A141E");
    EXPECT_EQ(Testo(Controllo(edtColoreFondoCorvida)), "00A0FF");
    // Painted once the window has been shown.
    EXPECT_TRUE(Mostra(shpColoreFondoWindows, RGB(10, 20, 30)));
    EXPECT_TRUE(Mostra(shpColoreFondoCorvida, RGB(0, 0xA0, 0xFF)));
    EXPECT_EQ(IsDlgButtonChecked(FFinestra, Identificatore(chkAssegnaAutomaticamente)), BST_UNCHECKED);

    EXPECT_TRUE(AttendiChe([&] {
        GUITHREADINFO stato = {};
        stato.cbSize = sizeof stato;
        GetGUIThreadInfo(GetWindowThreadProcessId(FFinestra, nullptr), &stato);
        return stato.hwndFocus == Controllo(edtColoreFondoWindows);
    })) << "the focus starts on the first control in the keyboard order";
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "#00a0ff") << "nothing is stored at start-up";
}

// The system's DPI setting (Wine keeps it in the user's LogPixels), set for
// the programs started while this lives.
// The text of a control's tooltip in the program's window: the window's
// own tooltip control (owned by it), asked through memory of the program's
// process, since a tooltip's messages carry pointers.
std::optional<std::string> Suggerimento(HWND finestra, HWND controllo)
{
    struct TRicerca
    {
        HWND proprietaria;
        HWND trovato = nullptr;
    } ricerca{finestra};
    EnumWindows(
        [](HWND candidata, LPARAM dati) -> BOOL {
            auto &ricerca = *reinterpret_cast<TRicerca *>(dati);
            wchar_t classe[64] = {};
            GetClassNameW(candidata, classe, static_cast<int>(std::size(classe)));
            if (GetWindow(candidata, GW_OWNER) == ricerca.proprietaria && lstrcmpiW(classe, L"tooltips_class32") == 0)
                ricerca.trovato = candidata;
            return ricerca.trovato == nullptr;
        },
        reinterpret_cast<LPARAM>(&ricerca));
    if (ricerca.trovato == nullptr)
        return std::nullopt;
    DWORD id = 0;
    GetWindowThreadProcessId(finestra, &id);
    const THandle processo(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id));
    if (!processo)
        return std::nullopt;
    constexpr std::size_t Caratteri = 1024;
    struct TRemoto
    {
        TTTOOLINFOW strumento;
        wchar_t testo[Caratteri];
    };
    const auto libera = [&](void *p) { VirtualFreeEx(processo.get(), p, 0, MEM_RELEASE); };
    const std::unique_ptr<void, decltype(libera)> memoria(
        VirtualAllocEx(processo.get(), nullptr, sizeof(TRemoto), MEM_COMMIT, PAGE_READWRITE), libera);
    if (!memoria)
        return std::nullopt;
    auto *remoto = static_cast<TRemoto *>(memoria.get());
    TRemoto locale = {};
    locale.strumento.cbSize = TTTOOLINFOW_V2_SIZE;
    locale.strumento.hwnd = finestra;
    locale.strumento.uId = reinterpret_cast<UINT_PTR>(controllo);
    locale.strumento.lpszText = remoto->testo;
    if (!WriteProcessMemory(processo.get(), remoto, &locale, sizeof locale, nullptr))
        return std::nullopt;
    SendMessageW(ricerca.trovato, TTM_GETTEXTW, Caratteri, reinterpret_cast<LPARAM>(&remoto->strumento));
    if (!ReadProcessMemory(processo.get(), remoto, &locale, sizeof locale, nullptr))
        return std::nullopt;
    locale.testo[Caratteri - 1] = L'\0';
    return Utf8(locale.testo);
}

// A value of the user's "Control Panel\Desktop", put back as it was when
// the object goes.
class TValoreDesktop
{
public:
    TValoreDesktop(const wchar_t *nome, const std::wstring &testo) : FNome(nome), FSalvato(Leggi(nome))
    {
        Scrivi(nome, testo);
    }
    TValoreDesktop(const TValoreDesktop &) = delete;
    TValoreDesktop &operator=(const TValoreDesktop &) = delete;
    ~TValoreDesktop()
    {
        if (FSalvato)
            Scrivi(FNome, *FSalvato);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", FNome);
    }

    static std::optional<std::wstring> Leggi(const wchar_t *nome)
    {
        wchar_t valore[512] = {};
        DWORD dimensione = sizeof valore;
        if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", nome, RRF_RT_REG_SZ, nullptr, valore,
                         &dimensione)
            != ERROR_SUCCESS)
            return std::nullopt;
        return valore;
    }

private:
    static void Scrivi(const wchar_t *nome, const std::wstring &testo)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", nome, REG_SZ, testo.c_str(),
                        static_cast<DWORD>((testo.size() + 1) * sizeof(wchar_t)));
    }

    const wchar_t *FNome;
    std::optional<std::wstring> FSalvato;
};

class TDpiDiSistema
{
public:
    explicit TDpiDiSistema(DWORD dpi)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi,
                        sizeof dpi);
    }
    ~TDpiDiSistema() { RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels"); }
    TDpiDiSistema(const TDpiDiSistema &) = delete;
    TDpiDiSistema &operator=(const TDpiDiSistema &) = delete;
};

// Where a control sits in its window's client area.
RECT PosizioneNelClient(HWND controllo)
{
    RECT area;
    GetWindowRect(controllo, &area);
    MapWindowPoints(nullptr, GetParent(controllo), reinterpret_cast<POINT *>(&area), 2);
    return area;
}

// The system's class of each kind of control.
const wchar_t *ClasseWin32(TTipoControllo tipo)
{
    switch (tipo) {
    case TTipoControllo::Etichetta:
        return L"Static";
    case TTipoControllo::Casella:
        return L"Edit";
    case TTipoControllo::Riquadro:
        return L"VelaturoRiquadroColore";
    case TTipoControllo::Pulsante:
    case TTipoControllo::CasellaDiSpunta:
        return L"Button";
    }
    return L"";
}

// Every control where the layout puts it, at the system's DPI setting, with
// its caption, its settings and its place in the keyboard order.
// A picture over the desktop colour: the box shows '?' and the box and its
// swatch say why in their tooltip; assigning the Corvida colour turns the
// picture off, and the colour shows with nothing to say.
TEST_F(FinestraWindows, UnImmagineSulDesktopSiDiceNelSuggerimento)
{
    const TValoreDesktop immagine(L"Wallpaper", L"C:\\img\\strisce.bmp");
    const TValoreDesktop stile(L"WallpaperStyle", L"2");
    const TValoreDesktop affianca(L"TileWallpaper", L"0");
    Memorizza("#00a0ff", "0");
    ASSERT_TRUE(FFinestra = Avvia());

    EXPECT_TRUE(Mostra(edtColoreFondoWindows, "?"));
    const std::string motivo = "un'immagine copre il colore: Wallpaper 'C:\\img\\strisce.bmp' "
                               "(HKEY_CURRENT_USER\\Control Panel\\Desktop), allungata (WallpaperStyle 2, "
                               "TileWallpaper 0)";
    EXPECT_EQ(Suggerimento(FFinestra, Controllo(edtColoreFondoWindows)), motivo);
    EXPECT_EQ(Suggerimento(FFinestra, Controllo(shpColoreFondoWindows)), motivo);

    AttendiChe(InPrimoPiano(FFinestra), 2000);
    Clicca(Controllo(btnAssegnaFondoCorvidaAWindows));
    EXPECT_TRUE(Mostra(edtColoreFondoWindows, "00A0FF")) << FProgramma->Descrizione();
    EXPECT_EQ(Suggerimento(FFinestra, Controllo(edtColoreFondoWindows)), "");
    EXPECT_EQ(Suggerimento(FFinestra, Controllo(shpColoreFondoWindows)), "");
    EXPECT_EQ(TValoreDesktop::Leggi(L"Wallpaper"), L"");
    EXPECT_EQ(SfondoNelRegistro(), "0 160 255");
}

TEST_F(FinestraWindows, IControlliSonoDoveLiMetteLaDisposizioneAiDpiDelSistema)
{
    constexpr int dpi = 144;
    const TDpiDiSistema sistema(dpi);
    Memorizza("00A0FF", "0");
    ASSERT_TRUE(FFinestra = Avvia());

    const auto scala = [](int pixel) { return MulDiv(pixel, dpi, 96); };
    RECT client;
    GetClientRect(FFinestra, &client);
    EXPECT_EQ(client.right, scala(LarghezzaClient));
    EXPECT_EQ(client.bottom, scala(AltezzaClient));
    HWND precedente = nullptr;
    for (const TDescrizioneControllo &atteso : ControlliMain) {
        SCOPED_TRACE(atteso.nome);
        const HWND controllo = Controllo(atteso.id);
        ASSERT_NE(controllo, nullptr);
        wchar_t classe[64] = {};
        GetClassNameW(controllo, classe, static_cast<int>(std::size(classe)));
        EXPECT_EQ(lstrcmpiW(classe, ClasseWin32(atteso.tipo)), 0) << Utf8(classe);
        const RECT posizione = PosizioneNelClient(controllo);
        EXPECT_EQ(posizione.left, scala(atteso.x));
        EXPECT_EQ(posizione.top, scala(atteso.y));
        EXPECT_EQ(posizione.bottom - posizione.top, scala(atteso.altezza));
        if (atteso.tipo == TTipoControllo::Etichetta) {
            EXPECT_GE(posizione.right - posizione.left, scala(atteso.larghezza)); // grows to its caption
        } else {
            EXPECT_EQ(posizione.right - posizione.left, scala(atteso.larghezza));
        }
        if (atteso.tipo != TTipoControllo::Casella) {
            EXPECT_EQ(Testo(controllo), atteso.testo);
        }
        const LONG stile = GetWindowLongW(controllo, GWL_STYLE);
        EXPECT_EQ((stile & WS_TABSTOP) != 0, PrendeIlFuoco(atteso));
        if (atteso.tipo == TTipoControllo::Casella) {
            EXPECT_EQ(SendMessageW(controllo, EM_GETLIMITTEXT, 0, 0), atteso.lunghezzaMassima);
            EXPECT_EQ((stile & ES_READONLY) != 0, atteso.solaLettura);
        }
        // Made in the layout's order, which is the keyboard's.
        if (precedente != nullptr) {
            EXPECT_EQ(GetWindow(precedente, GW_HWNDNEXT), controllo);
        }
        precedente = controllo;
    }
}

// A typed colour is stored when the user leaves the box (Tab, a click
// elsewhere) or presses Enter; with the switch on it is assigned to the
// desktop at once. Escape puts back the stored colour.
struct TUscita
{
    const char *nome;
    std::function<void(HWND finestra)> esci;
    friend void PrintTo(const TUscita &uscita, std::ostream *os) { *os << uscita.nome; }
};

class UscitaDallaCasella : public FinestraWindows, public testing::WithParamInterface<TUscita>
{
};

TEST_P(UscitaDallaCasella, MemorizzaEAssegnaIlColoreScritto)
{
    Memorizza("00A0FF", "1");
    ScriviSfondoNelRegistro(L"0 160 255");
    ASSERT_TRUE(FFinestra = Avvia());

    ScriviNellaCasellaCorvida(L"#ff8000");
    EXPECT_TRUE(Mostra(shpColoreFondoCorvida, RGB(0xFF, 0x80, 0))) << "the swatch previews the typed colour";
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "00A0FF") << "nothing stored while typing";

    GetParam().esci(FFinestra);
    EXPECT_TRUE(AttendiChe([&] { return Memorizzato("ColoreFondoCorvida") == "FF8000"; }));
    EXPECT_TRUE(AttendiChe([&] { return SfondoNelRegistro() == "255 128 0"; }));
    EXPECT_TRUE(Mostra(edtColoreFondoCorvida, "FF8000"));
    EXPECT_TRUE(Mostra(edtColoreFondoWindows, "FF8000"));
    EXPECT_TRUE(Mostra(shpColoreFondoWindows, RGB(0xFF, 0x80, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Uscite, UscitaDallaCasella,
    testing::Values(TUscita{"Tab", [](HWND) { Premi(VK_TAB); }},
                    TUscita{"Invio", [](HWND) { Premi(VK_RETURN); }},
                    TUscita{"ClicSulPulsante",
                            [](HWND finestra) {
                                Clicca(GetDlgItem(finestra, Identificatore(btnAssegnaFondoCorvidaAWindows)));
                            }}),
    [](const testing::TestParamInfo<TUscita> &info) { return info.param.nome; });

TEST_F(FinestraWindows, EscRimetteIlColoreMemorizzatoETestoNonValidoNonSiMemorizza)
{
    Memorizza("00A0FF", "0");
    ASSERT_TRUE(FFinestra = Avvia());

    // Each step ends when the box shows the stored colour again, which the
    // window does instead of storing anything.
    ScriviNellaCasellaCorvida(L"#123456");
    Premi(VK_ESCAPE);
    EXPECT_TRUE(Mostra(edtColoreFondoCorvida, "00A0FF"));
    EXPECT_TRUE(Mostra(shpColoreFondoCorvida, RGB(0, 0xA0, 0xFF)));
    EXPECT_TRUE(IsWindow(FFinestra)) << "Escape does not close the window";

    ScriviNellaCasellaCorvida(L"12345");
    Premi(VK_TAB);
    EXPECT_TRUE(Mostra(edtColoreFondoCorvida, "00A0FF"));
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "00A0FF");
}

TEST_F(FinestraWindows, DialogoDelColoreAnnullatoNonCambiaNulla)
{
    Memorizza("00A0FF", "1");
    ScriviSfondoNelRegistro(L"0 160 255");
    ASSERT_TRUE(FFinestra = Avvia());

    Clicca(Controllo(btnAssegnaNuovoColoreCorvida));
    const HWND dialogo = FProgramma->Dialogo();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_EQ(GetWindow(dialogo, GW_OWNER), FFinestra);
    Clicca(GetDlgItem(dialogo, IDCANCEL));
    // The window is usable again once the dialog has returned.
    EXPECT_TRUE(AttendiChe([&] { return FProgramma->NessunDialogo() && IsWindowEnabled(FFinestra); }));

    EXPECT_EQ(Testo(Controllo(edtColoreFondoCorvida)), "00A0FF");
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "00A0FF");
    EXPECT_EQ(SfondoNelRegistro(), "0 160 255");
}

// Another desk of the same user stores a new colour and the switch while
// the user is in another program, which paints the desktop: coming back,
// the window shows what is stored and what the desktop shows now, and
// reading them stores and assigns nothing.
// The open window follows the user's event: a colour stored elsewhere shows
// with no activation, and the switch turned on brings the desktop in line.
TEST_F(FinestraWindows, LaFinestraApertaMostraICambiMemorizzatiAltroveQuandoArrivano)
{
    Memorizza("00A0FF", "0");
    ASSERT_TRUE(FFinestra = Avvia());
    ASSERT_TRUE(Mostra(edtColoreFondoCorvida, "00A0FF"));

    FTabella.Esegui("UPDATE TABX SET TESTO = '123456' WHERE CODICE = 1");
    EXPECT_TRUE(Mostra(edtColoreFondoCorvida, "123456"));
    EXPECT_TRUE(Mostra(shpColoreFondoCorvida, RGB(0x12, 0x34, 0x56)));
    EXPECT_EQ(SfondoNelRegistro(), "10 20 30"); // the switch is off

    FTabella.Esegui("UPDATE TABX SET TESTO = '1' WHERE CODICE = 2");
    EXPECT_TRUE(AttendiChe(
        [&] { return IsDlgButtonChecked(FFinestra, Identificatore(chkAssegnaAutomaticamente)) == BST_CHECKED; }));
    EXPECT_TRUE(Mostra(edtColoreFondoWindows, "123456"));
    EXPECT_TRUE(AttendiChe([] { return SfondoNelRegistro() == "18 52 86"; }));
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "123456");
}

// What the user is typing wins: a colour stored elsewhere meanwhile moves the
// desktop (the switch is on) but not the text in the box, and Tab stores
// what was typed.
TEST_F(FinestraWindows, UnCambioMentreSiScriveLasciaIlTestoScritto)
{
    Memorizza("00A0FF", "1");
    ScriviSfondoNelRegistro(L"0 160 255");
    ASSERT_TRUE(FFinestra = Avvia());
    ScriviNellaCasellaCorvida(L"112233");

    FTabella.Esegui("UPDATE TABX SET TESTO = '445566' WHERE CODICE = 1");
    EXPECT_TRUE(Mostra(edtColoreFondoWindows, "445566")) << "the change stored elsewhere did not reach the window";
    EXPECT_EQ(Testo(Controllo(edtColoreFondoCorvida)), "112233");

    Premi(VK_TAB);
    EXPECT_TRUE(AttendiChe([&] { return Memorizzato("ColoreFondoCorvida") == "112233"; }));
    EXPECT_TRUE(AttendiChe([] { return SfondoNelRegistro() == "17 34 51"; }));
    EXPECT_TRUE(Mostra(edtColoreFondoWindows, "112233"));
}

// With the trigger off no event comes: what changed meanwhile is read when
// the window comes back, and the switch is shown without being run.
TEST_F(FinestraWindows, TornandoDaUnAltroProgrammaRileggeIDueColoriEInterruttore)
{
    const TTriggerEventiSpento spento(FTabella);
    Memorizza("00A0FF", "0");
    ASSERT_TRUE(FFinestra = Avvia());
    ASSERT_TRUE(Mostra(edtColoreFondoCorvida, "00A0FF"));

    const HWND altro = CreateWindowExW(0, L"STATIC", L"Altro programma", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                       200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(altro, nullptr);
    ASSERT_TRUE(AttendiChe(InPrimoPiano(altro)));
    FTabella.Svuota();
    Memorizza("123456", "1");
    ScriviSfondoNelRegistro(L"1 2 3");

    ASSERT_TRUE(AttendiChe(InPrimoPiano(FFinestra)));
    EXPECT_TRUE(Mostra(edtColoreFondoCorvida, "123456"));
    EXPECT_TRUE(AttendiChe(
        [&] { return IsDlgButtonChecked(FFinestra, Identificatore(chkAssegnaAutomaticamente)) == BST_CHECKED; }));
    EXPECT_TRUE(Mostra(edtColoreFondoWindows, "010203"));
    EXPECT_TRUE(Mostra(shpColoreFondoWindows, RGB(1, 2, 3)));
    EXPECT_EQ(SfondoNelRegistro(), "1 2 3");
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "123456");
    DestroyWindow(altro);
}

// One box at a time: a command's error box is drawn at once, as the
// start-up's is; while it is open the window stays disabled under it, and
// neither coming back from another program nor the server's event reads
// anything (a read that failed would open a second box). Once it is closed
// the change the server announced meanwhile is read, the desktop's colour
// with it.
TEST_F(FinestraWindows, UnBoxAllaVoltaDisegnatoSubitoELaFinestraSottoDisabilitata)
{
    Memorizza("00A0FF", "0");
    TVincoloTesto rifiuto(FTabella, "FF8000");
    ASSERT_TRUE(FFinestra = Avvia());

    ScriviNellaCasellaCorvida(L"ff8000");
    Premi(VK_TAB);
    const HWND box = FProgramma->Dialogo();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(AttendiChe([&] { return ParteNera(box) < 0.5 && MostraIconaErrore(box); }))
        << "the box is not drawn: " << ParteNera(box) << " black, icon shown: " << MostraIconaErrore(box);
    EXPECT_FALSE(IsWindowEnabled(FFinestra));

    const HWND altro = CreateWindowExW(0, L"STATIC", L"Altro programma", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                       200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(altro, nullptr);
    ASSERT_TRUE(AttendiChe(InPrimoPiano(altro)));
    FTabella.Esegui("UPDATE TABX SET TESTO = '123456' WHERE CODICE = 1");
    ScriviSfondoNelRegistro(L"1 2 3");
    ASSERT_TRUE(AttendiChe(InPrimoPiano(box)));
    ASSERT_TRUE(FProgramma->Inattivo());
    EXPECT_EQ(FProgramma->Dialoghi(), 1u);
    EXPECT_FALSE(IsWindowEnabled(FFinestra));
    EXPECT_EQ(Testo(Controllo(edtColoreFondoCorvida)), "00A0FF");
    EXPECT_EQ(Testo(Controllo(edtColoreFondoWindows)), "0A141E");
    DestroyWindow(altro);

    Premi(VK_RETURN);
    EXPECT_TRUE(AttendiChe([&] { return FProgramma->NessunDialogo() && IsWindowEnabled(FFinestra); }));
    EXPECT_TRUE(Mostra(edtColoreFondoCorvida, "123456"));
    EXPECT_TRUE(Mostra(edtColoreFondoWindows, "010203"));
    ASSERT_TRUE(FProgramma->Inattivo());
    EXPECT_TRUE(FProgramma->NessunDialogo());
    EXPECT_EQ(SfondoNelRegistro(), "1 2 3"); // the switch is off
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "123456") << "the window stored nothing";
}

// The server stops under the open window; the user types a colour in the
// box and presses Enter. The store's error box is drawn at once and stays
// drawn while it waits for the user.
TEST_F(FinestraWindows, ConIlServerFermoIlBoxDiInvioSiDisegnaSubitoEResta)
{
    Memorizza("00A0FF", "0");
    TInoltroSilenzioso inoltro;
    FProgramma = std::make_unique<TProgramma>(ServerFirebird().Parametri(std::to_string(Utente)) + " DBServer "
                                              + inoltro.Server());
    ASSERT_TRUE(FFinestra = FProgramma->Finestra());
    SetForegroundWindow(FFinestra);
    ASSERT_TRUE(Mostra(edtColoreFondoCorvida, "00A0FF"));

    inoltro.Ferma();
    ScriviNellaCasellaCorvida(L"4080C0");
    Premi(VK_RETURN);
    const HWND box = FProgramma->Dialogo();
    ASSERT_NE(box, nullptr);
    // The screen first: reading the box's text waits for the thread that
    // owns it, which would hide a box left undrawn while that thread waits.
    EXPECT_TRUE(AttendiChe([&] { return ParteNera(box) < 0.5 && MostraIconaErrore(box); }, 5000))
        << "the box is not drawn: " << ParteNera(box) << " black, icon shown: " << MostraIconaErrore(box);
    Sleep(1500);
    EXPECT_LT(ParteNera(box), 0.5) << "the box went black";
    EXPECT_TRUE(MostraIconaErrore(box)) << "the box lost its icon";
    const std::string testo = TestiStatici(box);
    EXPECT_EQ(testo.rfind("Impossibile salvare il colore Corvida: ", 0), 0u) << testo;
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "00A0FF");

    SetForegroundWindow(box);
    Premi(VK_RETURN);
    EXPECT_TRUE(AttendiChe([&] { return FProgramma->NessunDialogo() && IsWindowEnabled(FFinestra); }));
}

TEST_F(FinestraWindows, LInterruttoreSiMemorizzaEAccesoAssegna)
{
    Memorizza("00A0FF", "0");
    ASSERT_TRUE(FFinestra = Avvia());

    Clicca(Controllo(chkAssegnaAutomaticamente));
    EXPECT_TRUE(AttendiChe([&] { return Memorizzato("ColoreFondoAssegnaAutomaticamenteFondoCorvida") == "1"; }));
    EXPECT_TRUE(AttendiChe([&] { return SfondoNelRegistro() == "0 160 255"; }));
    EXPECT_TRUE(Mostra(edtColoreFondoWindows, "00A0FF"));

    Premi(VK_SPACE); // the box has the focus now
    EXPECT_TRUE(AttendiChe([&] { return Memorizzato("ColoreFondoAssegnaAutomaticamenteFondoCorvida") == "0"; }));
    EXPECT_EQ(IsDlgButtonChecked(FFinestra, Identificatore(chkAssegnaAutomaticamente)), BST_UNCHECKED);
    EXPECT_EQ(SfondoNelRegistro(), "0 160 255");
}

// A store the database refuses: its message in a box, the window open and
// showing the stored colour again; the next close closes.
TEST_F(FinestraWindows, UnErroreDelDatabaseSiMostraELaFinestraResta)
{
    Memorizza("00A0FF", "0");
    TVincoloTesto rifiuto(FTabella, "FF8000");
    ASSERT_TRUE(FFinestra = Avvia());

    ScriviNellaCasellaCorvida(L"ff8000");
    Premi(VK_F4, VK_MENU); // closing stores the typed colour first
    const HWND messaggio = FProgramma->Dialogo();
    ASSERT_NE(messaggio, nullptr);
    EXPECT_EQ(Testo(messaggio), "Velaturo");
    const std::string testo = TestiStatici(messaggio);
    EXPECT_NE(testo.find(ServerFirebird().server), std::string::npos) << testo;
    EXPECT_NE(testo.find("TABX_TESTO_RIFIUTATO"), std::string::npos) << testo;
    EXPECT_EQ(testo.find(ServerFirebird().password), std::string::npos) << testo;

    Premi(VK_RETURN);
    EXPECT_TRUE(AttendiChe([&] { return FProgramma->NessunDialogo(); }));
    EXPECT_TRUE(Mostra(edtColoreFondoCorvida, "00A0FF"));
    EXPECT_FALSE(FProgramma->Finito());
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "00A0FF");

    SetForegroundWindow(FFinestra);
    Premi(VK_F4, VK_MENU);
    EXPECT_EQ(FProgramma->CodiceUscita(), 0u);
}

// However it is closed, a valid colour still in the box is stored first.
struct TChiusura
{
    const char *nome;
    std::function<void(HWND finestra)> chiudi;
    friend void PrintTo(const TChiusura &chiusura, std::ostream *os) { *os << chiusura.nome; }
};

class Chiusura : public FinestraWindows, public testing::WithParamInterface<TChiusura>
{
};

TEST_P(Chiusura, MemorizzaIlColoreScrittoEFinisce)
{
    Memorizza("00A0FF", "0");
    ASSERT_TRUE(FFinestra = Avvia());

    ScriviNellaCasellaCorvida(L"#00ff80");
    GetParam().chiudi(FFinestra);
    EXPECT_EQ(FProgramma->CodiceUscita(), 0u);
    EXPECT_EQ(Memorizzato("ColoreFondoCorvida"), "00FF80");
    EXPECT_EQ(SfondoNelRegistro(), "10 20 30") << "the switch is off";
}

INSTANTIATE_TEST_SUITE_P(
    Modi, Chiusura,
    testing::Values(TChiusura{"Chiudi", [](HWND finestra) { Clicca(GetDlgItem(finestra, Identificatore(btnChiudi))); }},
                    TChiusura{"AltF4", [](HWND) { Premi(VK_F4, VK_MENU); }},
                    // Escape outside the Corvida box, as the dialogs have it.
                    TChiusura{"EscFuoriDallaCasella",
                              [](HWND) {
                                  Premi(VK_TAB);
                                  Premi(VK_ESCAPE);
                              }},
                    TChiusura{"EscSulPulsanteChiudi",
                              [](HWND) {
                                  for (int i = 0; i < 4; ++i)
                                      Premi(VK_TAB);
                                  Premi(VK_ESCAPE);
                              }},
                    // Tab leaves the box (which stores) and goes on to Chiudi.
                    TChiusura{"TabFinoAChiudiEInvio",
                              [](HWND) {
                                  for (int i = 0; i < 4; ++i)
                                      Premi(VK_TAB);
                                  Premi(VK_RETURN);
                              }}),
    [](const testing::TestParamInfo<TChiusura> &info) { return info.param.nome; });

TEST_F(FinestraWindows, UnAvvioFallitoSiMostraEFinisceConUno)
{
    TProgramma programma(std::nullopt);
    const HWND messaggio = programma.Dialogo();
    ASSERT_NE(messaggio, nullptr);
    EXPECT_EQ(Testo(messaggio), "Error");
    EXPECT_EQ(TestiStatici(messaggio).rfind("Impossibile inizializzare Velaturo:\r\nParametri mancanti.\r\n", 0), 0u)
        << TestiStatici(messaggio);
    SetForegroundWindow(messaggio);
    Premi(VK_RETURN);
    EXPECT_EQ(programma.CodiceUscita(), 1u);
}

// A start-up that fails says what failed, where and why, in Italian,
// within the bound of the connection's wait: also against a server that
// answers once and then goes silent.
struct TAvvioFallito
{
    const char *nome;
    // The parameters, given the relay's server.
    std::function<std::string(const std::string &inoltro)> parametri;
    std::function<void(TInoltroSilenzioso &)> guasto;
    // The start of the box's text, given the relay's server.
    std::function<std::string(const std::string &inoltro)> inizio;
    friend void PrintTo(const TAvvioFallito &caso, std::ostream *os) { *os << caso.nome; }
};

class AvvioFallito : public FinestraWindows, public testing::WithParamInterface<TAvvioFallito>
{
};

std::string Dove(const std::string &server, const std::string &alias, const std::string &utente)
{
    return "Database " + server + ":" + alias + ", utente " + utente + ": ";
}

TEST_P(AvvioFallito, SiMostraInItalianoEntroIlLimite)
{
    Memorizza("00A0FF", "1");
    TInoltroSilenzioso inoltro;
    GetParam().guasto(inoltro);
    TProgramma programma(GetParam().parametri(inoltro.Server()));
    const HWND messaggio = programma.Dialogo();
    ASSERT_NE(messaggio, nullptr);
    const std::string testo = TestiStatici(messaggio);
    EXPECT_EQ(testo.rfind("Impossibile inizializzare Velaturo:\r\n" + GetParam().inizio(inoltro.Server()), 0), 0u)
        << testo;
    EXPECT_EQ(testo.find(ServerFirebird().password), std::string::npos) << testo;
    SetForegroundWindow(messaggio);
    Premi(VK_RETURN);
    EXPECT_EQ(programma.CodiceUscita(), 1u);
    EXPECT_EQ(SfondoNelRegistro(), "10 20 30");
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AvvioFallito,
    testing::Values(
        TAvvioFallito{"PasswordSbagliata",
                      [](const std::string &) {
                          const TServerFirebird &server = ServerFirebird();
                          return server.Parametri(std::to_string(Utente), server.utente, "sbagliata");
                      },
                      [](TInoltroSilenzioso &) {},
                      [](const std::string &) {
                          const TServerFirebird &server = ServerFirebird();
                          return "Impossibile connettersi al database: " + Dove(server.server, server.alias, server.utente)
                              + "utente o password del database errati (Your user name and password";
                      }},
        TAvvioFallito{"DatabaseInesistente",
                      [](const std::string &) {
                          return ServerFirebird().Parametri(std::to_string(Utente)) + " DBalias inesistente";
                      },
                      [](TInoltroSilenzioso &) {},
                      [](const std::string &) {
                          const TServerFirebird &server = ServerFirebird();
                          return "Impossibile connettersi al database: " + Dove(server.server, "inesistente", server.utente)
                              + "database non trovato sul server (";
                      }},
        TAvvioFallito{"ServerCheTaceDopoLaPrimaRisposta",
                      [](const std::string &inoltro) {
                          return ServerFirebird().Parametri(std::to_string(Utente)) + " DBServer " + inoltro
                              + " dbtimeout 2";
                      },
                      [](TInoltroSilenzioso &inoltro) { inoltro.SilenziaDopoTurni(1); },
                      [](const std::string &inoltro) {
                          const TServerFirebird &server = ServerFirebird();
                          return "Impossibile connettersi al database: " + Dove(inoltro, server.alias, server.utente)
                              + "nessuna risposta dal server entro 10 secondi";
                      }}),
    [](const testing::TestParamInfo<TAvvioFallito> &info) { return info.param.nome; });

// A server that goes silent under an open window: each command gives its
// error within the bound, also the one that opens the connection again and
// gets only the server's first answer; the window stays usable, and once
// the network is back the next command works.
TEST_F(FinestraWindows, UnServerCheTaceSiSegnalaAOgniComandoEntroIlLimite)
{
    Memorizza("00A0FF", "0");
    const TServerFirebird &server = ServerFirebird();
    TInoltroSilenzioso inoltro(std::chrono::seconds(170));
    FProgramma = std::make_unique<TProgramma>(server.Parametri(std::to_string(Utente)) + " DBServer "
                                              + inoltro.Server() + " dbtimeout 2");
    ASSERT_TRUE(FFinestra = FProgramma->Finestra());
    SetForegroundWindow(FFinestra);
    ASSERT_TRUE(Mostra(edtColoreFondoCorvida, "00A0FF"));

    // The open connection goes silent at its next turn, a new one after the
    // server's first answer.
    inoltro.SilenziaDopoTurni(1);
    const std::string dove = "Impossibile salvare l'assegnazione automatica: "
        + Dove(inoltro.Server(), server.alias, server.utente) + "nessuna risposta dal server entro 10 secondi";
    for (const char *comando : {"sulla connessione aperta", "riaprendo la connessione"}) {
        SCOPED_TRACE(comando);
        Clicca(Controllo(chkAssegnaAutomaticamente));
        const HWND messaggio = FProgramma->Dialogo();
        ASSERT_NE(messaggio, nullptr);
        const std::string testo = TestiStatici(messaggio);
        EXPECT_EQ(testo.rfind(dove, 0), 0u) << testo;
        SetForegroundWindow(messaggio);
        Premi(VK_RETURN);
        EXPECT_TRUE(AttendiChe([&] { return FProgramma->NessunDialogo(); }));
        EXPECT_EQ(IsDlgButtonChecked(FFinestra, chkAssegnaAutomaticamente), BST_UNCHECKED);
        SetForegroundWindow(FFinestra);
    }

    inoltro.Riprendi();
    Clicca(Controllo(chkAssegnaAutomaticamente));
    EXPECT_TRUE(AttendiChe([&] { return Memorizzato("ColoreFondoAssegnaAutomaticamenteFondoCorvida") == "1"; }));
    EXPECT_TRUE(AttendiChe([&] { return SfondoNelRegistro() == "0 160 255"; }));
    EXPECT_TRUE(FProgramma->NessunDialogo());
}

} // namespace
