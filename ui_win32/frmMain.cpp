#include "ui_win32/frmMain.h"

#include "desktop/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "common/errore_sistema.h"
#include "common/utf16_windows.h"
#include "ui_win32/controlli.h"
#include "ui_win32/rapporto_errori.h"
#include "ui_win32/riquadro_colore.h"

#include <commctrl.h>
#include <commdlg.h>

#include <stdexcept>
#include <string>

namespace {

// Leaving the Corvida box runs its command once the focus has moved: a
// message box shown by the command must not open in the middle of the
// system's focus change.
constexpr UINT MessaggioUscitaCorvida = WM_APP + 1;
// Coming back from another program, for the same reason.
constexpr UINT MessaggioRitorno = WM_APP + 2;
// The user's settings changed on the server, posted by the follower's thread.
constexpr UINT MessaggioCambi = WM_APP + 3;

constexpr DWORD StileFinestra = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD StileEstesoFinestra = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

HINSTANCE Istanza()
{
    return GetModuleHandleW(nullptr);
}

void RegistraClasse(WNDPROC procedura)
{
    WNDCLASSEXW classe = {};
    classe.cbSize = sizeof classe;
    classe.lpfnWndProc = procedura;
    classe.hInstance = Istanza();
    classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classe.hIcon = LoadIconW(Istanza(), MAKEINTRESOURCEW(1));
    classe.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    classe.lpszClassName = ClasseFinestraMain;
    RegisterClassExW(&classe); // a second registration fails harmlessly
}

std::string TestoDi(HWND controllo)
{
    std::wstring testo(static_cast<std::size_t>(GetWindowTextLengthW(controllo)) + 1, L'\0');
    testo.resize(static_cast<std::size_t>(GetWindowTextW(controllo, testo.data(),
                                                         static_cast<int>(testo.size()))));
    return Utf16InUtf8(testo);
}

} // namespace

TfrmMain::TfrmMain(TAvvioParallelo &avvio)
    : FComandi(avvio.Stato(), *this), FDpi(DpiDiSistema()), FCarattere(CreaCarattereFinestra(FDpi))
{
    static const bool controlliComuni = [] {
        const INITCOMMONCONTROLSEX controlli = {sizeof controlli, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        return InitCommonControlsEx(&controlli);
    }();
    (void)controlliComuni;
    RegistraClasse(ProceduraFinestra);

    // The window is built while the start-up runs on its own thread.
    CreateWindowExW(StileEstesoFinestra, ClasseFinestraMain, Utf8InUtf16(TitoloFinestra).c_str(),
                    StileFinestra, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                    nullptr, Istanza(), this);
    if (FFinestra == nullptr) {
        const std::string motivo = "Impossibile creare la finestra: " + MotivoErroreSistema(GetLastError());
        avvio.Attendi(*this);
        FComandi.ConcludiAvvio(std::make_exception_ptr(std::runtime_error(motivo)));
        return;
    }
    CreaControlli(FFinestra, FCarattere.get(), FDpi);
    CreaSuggerimenti();
    SetWindowSubclass(Controllo(edtColoreFondoCorvida), ProceduraCasellaCorvida, 0,
                      reinterpret_cast<DWORD_PTR>(this));
    Centra();
    FFocus = Controllo(edtColoreFondoWindows); // the first control in the keyboard order
    FComandi.ConcludiAvvio(avvio.Attendi(*this));
}

TfrmMain::~TfrmMain()
{
    if (FFinestra != nullptr)
        DestroyWindow(FFinestra);
}

// The follower's thread posts to the window, whose handle it keeps: once the
// window is destroyed the post fails and nothing runs.
void TfrmMain::SeguiCambi(const TAvvioParallelo &avvio)
{
    if (FFinestra == nullptr)
        return;
    const HWND finestra = FFinestra;
    FAscolto = avvio.SeguiCambi([finestra] { PostMessageW(finestra, MessaggioCambi, 0, 0); });
}

HWND TfrmMain::Controllo(TControllo id) const
{
    return GetDlgItem(FFinestra, Identificatore(id));
}

std::string TfrmMain::TestoCorvida() const
{
    return TestoDi(Controllo(edtColoreFondoCorvida));
}

// One tooltip for the desktop colour's box and its swatch, as the Qt window
// has: why the colour is not known, or the picture drawn over it. A tool
// with no text shows nothing.
void TfrmMain::CreaSuggerimenti()
{
    FSuggerimenti = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FFinestra, nullptr,
                                    Istanza(), nullptr);
    if (FSuggerimenti == nullptr)
        return;
    // A long path wraps instead of running off the screen.
    SendMessageW(FSuggerimenti, TTM_SETMAXTIPWIDTH, 0, Scala(400, FDpi));
    for (const TControllo controllo : {edtColoreFondoWindows, shpColoreFondoWindows}) {
        TTTOOLINFOW strumento = {};
        strumento.cbSize = TTTOOLINFOW_V2_SIZE;
        strumento.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        strumento.hwnd = FFinestra;
        strumento.uId = reinterpret_cast<UINT_PTR>(Controllo(controllo));
        strumento.lpszText = const_cast<wchar_t *>(L"");
        SendMessageW(FSuggerimenti, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&strumento));
    }
}

void TfrmMain::MostraSuggerimentoDesktop(const std::string &testo)
{
    if (FSuggerimenti == nullptr)
        return;
    std::wstring largo = Utf8InUtf16(testo);
    for (const TControllo controllo : {edtColoreFondoWindows, shpColoreFondoWindows}) {
        TTTOOLINFOW strumento = {};
        strumento.cbSize = TTTOOLINFOW_V2_SIZE;
        strumento.hwnd = FFinestra;
        strumento.uId = reinterpret_cast<UINT_PTR>(Controllo(controllo));
        strumento.lpszText = largo.data();
        SendMessageW(FSuggerimenti, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&strumento));
    }
}

// The client area is 480 x 246 at 96 dots per inch; the frame comes around
// it and the whole is centred in the primary screen's work area.
void TfrmMain::Centra()
{
    RECT finestra = {0, 0, Scala(LarghezzaClient, FDpi), Scala(AltezzaClient, FDpi)};
    AdjustWindowRectEx(&finestra, StileFinestra, FALSE, StileEstesoFinestra);
    const int larghezza = finestra.right - finestra.left;
    const int altezza = finestra.bottom - finestra.top;
    MONITORINFO schermo = {};
    schermo.cbSize = sizeof schermo;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &schermo);
    const RECT &lavoro = schermo.rcWork;
    SetWindowPos(FFinestra, nullptr, lavoro.left + (lavoro.right - lavoro.left - larghezza) / 2,
                 lavoro.top + (lavoro.bottom - lavoro.top - altezza) / 2, larghezza, altezza,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int TfrmMain::Esegui()
{
    ShowWindow(FFinestra, SW_SHOWNORMAL);
    SetForegroundWindow(FFinestra);
    SetFocus(FFocus);
    MSG messaggio;
    while (GetMessageW(&messaggio, nullptr, 0, 0) > 0) {
        // The dialog keys: Tab and Shift+Tab, the arrows between buttons,
        // Space on a button or the check box, Alt+Ctrl.
        if (FFinestra != nullptr && IsDialogMessageW(FFinestra, &messaggio))
            continue;
        TranslateMessage(&messaggio);
        DispatchMessageW(&messaggio);
    }
    return static_cast<int>(messaggio.wParam);
}

LRESULT CALLBACK TfrmMain::ProceduraFinestra(HWND finestra, UINT messaggio, WPARAM wParam,
                                             LPARAM lParam)
{
    auto *frm = reinterpret_cast<TfrmMain *>(GetWindowLongPtrW(finestra, GWLP_USERDATA));
    if (messaggio == WM_NCCREATE) {
        frm = static_cast<TfrmMain *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        frm->FFinestra = finestra;
        SetWindowLongPtrW(finestra, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frm));
    }
    if (frm == nullptr)
        return DefWindowProcW(finestra, messaggio, wParam, lParam);
    if (messaggio == WM_NCDESTROY) {
        SetWindowLongPtrW(finestra, GWLP_USERDATA, 0);
        frm->FFinestra = nullptr;
        return DefWindowProcW(finestra, messaggio, wParam, lParam);
    }
    return frm->Messaggio(messaggio, wParam, lParam);
}

LRESULT TfrmMain::Messaggio(UINT messaggio, WPARAM wParam, LPARAM lParam)
{
    switch (messaggio) {
    case WM_COMMAND:
        if (lParam != 0)
            Comando(LOWORD(wParam), HIWORD(wParam));
        else if (LOWORD(wParam) == IDOK)
            EnterSulPulsante();
        else if (LOWORD(wParam) == IDCANCEL)
            SendMessageW(FFinestra, WM_CLOSE, 0, 0); // Escape, as «Chiudi»
        return 0;
    case MessaggioUscitaCorvida:
        FComandi.edtColoreFondoCorvidaExit(TestoCorvida());
        return 0;
    case WM_ACTIVATEAPP:
        // Sent when another program takes the focus or gives it back; the
        // window's own boxes belong to this program and send nothing.
        if (wParam == FALSE)
            FComandi.FormDeactivate(true);
        else
            PostMessageW(FFinestra, MessaggioRitorno, 0, 0);
        break;
    case MessaggioRitorno:
        FComandi.FormActivate();
        return 0;
    case MessaggioCambi:
        FComandi.ImpostazioniCambiate();
        return 0;
    case WM_CTLCOLORSTATIC: {
        // Labels and the check box on the button face; the read-only box
        // keeps the white of an edit box.
        const auto dc = reinterpret_cast<HDC>(wParam);
        const bool casella = reinterpret_cast<HWND>(lParam) == Controllo(edtColoreFondoWindows);
        const int sfondo = casella ? COLOR_WINDOW : COLOR_BTNFACE;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(sfondo));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(sfondo));
    }
    case WM_ACTIVATE:
        // The focus goes back to the control that had it when the user
        // switched to another window.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(FFinestra, focus))
                FFocus = focus;
        } else if (FFocus != nullptr) {
            SetFocus(FFocus);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (FComandi.FormCloseQuery(TestoCorvida()))
            DestroyWindow(FFinestra);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(FFinestra, messaggio, wParam, lParam);
}

void TfrmMain::Comando(int controllo, int notifica)
{
    const bool clic = notifica == BN_CLICKED;
    switch (controllo - PrimoIdentificatore) {
    case edtColoreFondoCorvida:
        if (notifica == EN_CHANGE)
            FComandi.edtColoreFondoCorvidaChange(TestoCorvida());
        break;
    case btnAssegnaNuovoColoreCorvida:
        if (clic)
            FComandi.btnAssegnaNuovoColoreCorvidaClick();
        break;
    case btnAssegnaFondoCorvidaAWindows:
        if (clic)
            FComandi.btnAssegnaFondoCorvidaAWindowsClick();
        break;
    case chkAssegnaAutomaticamente:
        if (clic)
            FComandi.chkAssegnaAutomaticamenteClick(
                IsDlgButtonChecked(FFinestra, Identificatore(chkAssegnaAutomaticamente)) == BST_CHECKED);
        break;
    case btnChiudi:
        if (clic)
            SendMessageW(FFinestra, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// Enter, which the dialog keys turn into IDOK (the window has no default
// button), presses the push button that has the focus, as Space does.
void TfrmMain::EnterSulPulsante()
{
    const HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(FFinestra, focus))
        return;
    if ((SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) != 0)
        SendMessageW(focus, BM_CLICK, 0, 0);
}

// The Corvida box: Enter and Escape are its own, not the dialog's, and
// leaving it for another control of the window runs its command. Switching
// to another window (a message box, the colour dialog, another program) is
// not leaving it.
LRESULT CALLBACK TfrmMain::ProceduraCasellaCorvida(HWND casella, UINT messaggio, WPARAM wParam,
                                                   LPARAM lParam, UINT_PTR, DWORD_PTR dati)
{
    auto *frm = reinterpret_cast<TfrmMain *>(dati);
    switch (messaggio) {
    case WM_GETDLGCODE:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
            return DefSubclassProc(casella, messaggio, wParam, lParam) | DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN: {
        const TTasto tasto = wParam == VK_RETURN ? TTasto::Invio
            : wParam == VK_ESCAPE                ? TTasto::Esc
                                                 : TTasto::Altro;
        if (frm->FComandi.edtColoreFondoCorvidaKeyDown(tasto, frm->TestoCorvida()))
            return 0;
        break;
    }
    case WM_CHAR:
        if (wParam == L'\r' || wParam == 0x1B)
            return 0; // handled at WM_KEYDOWN; no beep
        break;
    case WM_KILLFOCUS: {
        const auto nuovoFocus = reinterpret_cast<HWND>(wParam);
        if (nuovoFocus != nullptr && IsChild(frm->FFinestra, nuovoFocus))
            PostMessageW(frm->FFinestra, MessaggioUscitaCorvida, 0, 0);
        break;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(casella, ProceduraCasellaCorvida, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(casella, messaggio, wParam, lParam);
}

void TfrmMain::MostraColoreDesktop(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    SetWindowTextW(Controllo(edtColoreFondoWindows), Utf8InUtf16(TestoEsadecimale(rgb)).c_str());
    ImpostaRiempimento(Controllo(shpColoreFondoWindows), static_cast<COLORREF>(rgb));
    MostraSuggerimentoDesktop("");
}

// Said where the colour is shown, as the Qt window does.
void TfrmMain::MostraImmagineDesktop(const std::string &immagine)
{
    MostraSuggerimentoDesktop(immagine);
}

void TfrmMain::MostraColoreDesktopIgnoto(const std::string &motivo)
{
    SetWindowTextW(Controllo(edtColoreFondoWindows), Utf8InUtf16(TestoColoreIgnoto).c_str());
    ImpostaRiempimento(Controllo(shpColoreFondoWindows), NessunColore);
    MostraSuggerimentoDesktop(motivo);
}

void TfrmMain::MostraColoreCorvida(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    SetWindowTextW(Controllo(edtColoreFondoCorvida), Utf8InUtf16(TestoEsadecimale(rgb)).c_str());
    ImpostaRiempimento(Controllo(shpColoreFondoCorvida), static_cast<COLORREF>(rgb));
}

// A display call: BM_SETCHECK sends no click, so the command does not run.
void TfrmMain::MostraAssegnazioneAutomatica(bool attiva)
{
    CheckDlgButton(FFinestra, Identificatore(chkAssegnaAutomaticamente), attiva ? BST_CHECKED : BST_UNCHECKED);
}

void TfrmMain::MostraAnteprimaCorvida(TColor rgb)
{
    ImpostaRiempimento(Controllo(shpColoreFondoCorvida), static_cast<COLORREF>(rgb));
}

void TfrmMain::MostraErrore(const std::string &messaggio)
{
    ::MostraErrore(FFinestra, messaggio);
}

void TfrmMain::MostraErroreAvvio(const std::string &testo)
{
    ::MostraErroreAvvio(testo);
}

std::optional<TColor> TfrmMain::ScegliColore(TColor rgb)
{
    // The user's custom colours last as long as the program.
    static COLORREF personalizzati[16] = {};
    CHOOSECOLORW ColorDialogCorvida = {};
    ColorDialogCorvida.lStructSize = sizeof ColorDialogCorvida;
    ColorDialogCorvida.hwndOwner = FFinestra;
    ColorDialogCorvida.rgbResult = static_cast<COLORREF>(rgb);
    ColorDialogCorvida.lpCustColors = personalizzati;
    ColorDialogCorvida.Flags = CC_RGBINIT;
    if (!ChooseColorW(&ColorDialogCorvida))
        return std::nullopt;
    return static_cast<TColor>(ColorDialogCorvida.rgbResult & 0xFFFFFF);
}
