#include "ui_win32/frmMain.h"

#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "common/testo_windows.h"
#include "ui_win32/controlli.h"
#include "ui_win32/rapporto_errori.h"
#include "ui_win32/riquadro_colore.h"

#include <commctrl.h>
#include <commdlg.h>

#include <string>

namespace {

// Leaving the Corvida box runs its command once the focus has moved: a
// message box shown by the command must not open in the middle of the
// system's focus change.
constexpr UINT MessaggioUscitaCorvida = WM_APP + 1;
// Reading the stored settings again after the user comes back from another
// program, for the same reason.
constexpr UINT MessaggioRilettura = WM_APP + 2;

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
    : FStato(avvio.Stato()), FDpi(DpiDiSistema()), FCarattere(CreaCarattereFinestra(FDpi))
{
    static const bool controlliComuni = [] {
        const INITCOMMONCONTROLSEX controlli = {sizeof controlli, ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&controlli);
    }();
    (void)controlliComuni;
    RegistraClasse(ProceduraFinestra);

    // The window is built while the start-up runs on its own thread.
    CreateWindowExW(StileEstesoFinestra, ClasseFinestraMain, L"Velaturo", StileFinestra,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                    Istanza(), this);
    if (FFinestra == nullptr) {
        avvio.Attendi(*this);
        MostraErroreAvvio("Impossibile creare la finestra (errore " + std::to_string(GetLastError())
                          + ").");
        return;
    }
    CreaControlli(FFinestra, FCarattere.get(), FDpi);
    SetWindowSubclass(Controllo(edtColoreFondoCorvida), ProceduraCasellaCorvida, 0,
                      reinterpret_cast<DWORD_PTR>(this));
    Centra();
    FFocus = Controllo(edtColoreFondoWindows); // the first control in the keyboard order

    if (const std::exception_ptr errore = avvio.Attendi(*this)) {
        try {
            std::rethrow_exception(errore);
        } catch (const std::exception &fallimento) {
            MostraErroreAvvio(fallimento.what());
        }
        return;
    }
    FAvvioRiuscito = true;
}

TfrmMain::~TfrmMain()
{
    if (FFinestra != nullptr)
        DestroyWindow(FFinestra);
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
        return 0;
    case MessaggioUscitaCorvida:
        edtColoreFondoCorvidaExit();
        return 0;
    case WM_ACTIVATEAPP:
        // Another window or desk of the same user may have stored a new
        // colour or switch while another program had the focus: the window
        // reads them again when the user comes back, so that what it shows,
        // and what its commands assign, is what is stored. The window's own
        // dialogs (the colour dialog, an error report) belong to this program
        // and do not count; the first activation follows the start-up, which
        // has just read them.
        if (wParam == FALSE) {
            FRileggiAlRitorno = FAvvioRiuscito;
        } else if (FRileggiAlRitorno) {
            FRileggiAlRitorno = false;
            PostMessageW(FFinestra, MessaggioRilettura, 0, 0);
        }
        break;
    case MessaggioRilettura:
        EseguiComando(FFinestra, [this] { FStato.RileggiImpostazioni(); });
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
        Chiudi();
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
    switch (controllo) {
    case edtColoreFondoCorvida:
        if (notifica == EN_CHANGE)
            edtColoreFondoCorvidaChange();
        break;
    case btnAssegnaNuovoColoreCorvida:
        if (notifica == BN_CLICKED)
            btnAssegnaNuovoColoreCorvidaClick();
        break;
    case btnAssegnaFondoCorvidaAWindows:
        if (notifica == BN_CLICKED)
            btnAssegnaFondoCorvidaAWindowsClick();
        break;
    case chkAssegnaAutomaticamente:
        if (notifica == BN_CLICKED)
            chkAssegnaAutomaticamenteClick();
        break;
    case btnChiudi:
        if (notifica == BN_CLICKED)
            btnChiudiClick();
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
    case WM_KEYDOWN:
        if (frm->edtColoreFondoCorvidaKeyDown(wParam))
            return 0;
        break;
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

// Each display resolves the colour once, then shows its hex text (as
// ColorToHex gives it) and fills the swatch.
void TfrmMain::MostraColoreWindows(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    SetWindowTextW(Controllo(edtColoreFondoWindows), Utf8InUtf16(TestoEsadecimale(rgb)).c_str());
    ImpostaRiempimento(Controllo(shpColoreFondoWindows), static_cast<COLORREF>(rgb));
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
    CheckDlgButton(FFinestra, chkAssegnaAutomaticamente, attiva ? BST_CHECKED : BST_UNCHECKED);
}

// A preview only: the swatch follows the text while it is a colour.
void TfrmMain::edtColoreFondoCorvidaChange()
{
    if (const auto colore = HexToColor(TestoDi(Controllo(edtColoreFondoCorvida))))
        ImpostaRiempimento(Controllo(shpColoreFondoCorvida), static_cast<COLORREF>(*colore));
}

void TfrmMain::edtColoreFondoCorvidaExit()
{
    EseguiComando(FFinestra, [this] {
        const auto colore = HexToColor(TestoDi(Controllo(edtColoreFondoCorvida)));
        if (!colore)
            MostraColoreCorvida(FStato.ColoreCorvida());
        else if (*colore != FStato.ColoreCorvida())
            FStato.ImpostaColoreCorvida(*colore);
    });
}

void TfrmMain::btnAssegnaNuovoColoreCorvidaClick()
{
    EseguiComando(FFinestra, [this] {
        // The user's custom colours last as long as the program.
        static COLORREF personalizzati[16] = {};
        CHOOSECOLORW ColorDialogCorvida = {};
        ColorDialogCorvida.lStructSize = sizeof ColorDialogCorvida;
        ColorDialogCorvida.hwndOwner = FFinestra;
        ColorDialogCorvida.rgbResult = static_cast<COLORREF>(ColorToRGB(FStato.ColoreCorvida()));
        ColorDialogCorvida.lpCustColors = personalizzati;
        ColorDialogCorvida.Flags = CC_RGBINIT;
        if (ChooseColorW(&ColorDialogCorvida))
            FStato.ImpostaColoreCorvida(static_cast<TColor>(ColorDialogCorvida.rgbResult & 0xFFFFFF));
    });
}

void TfrmMain::btnAssegnaFondoCorvidaAWindowsClick()
{
    EseguiComando(FFinestra, [this] { FStato.AssegnaFondoCorvidaAWindows(); });
}

void TfrmMain::chkAssegnaAutomaticamenteClick()
{
    const bool attiva = IsDlgButtonChecked(FFinestra, chkAssegnaAutomaticamente) == BST_CHECKED;
    EseguiComando(FFinestra, [this, attiva] { FStato.CambiaAssegnazioneAutomatica(attiva); });
}

void TfrmMain::btnChiudiClick()
{
    SendMessageW(FFinestra, WM_CLOSE, 0, 0);
}

// Enter stores the typed colour as leaving the box does; Escape puts back
// the stored colour and leaves the window open.
bool TfrmMain::edtColoreFondoCorvidaKeyDown(WPARAM tasto)
{
    switch (tasto) {
    case VK_RETURN:
        edtColoreFondoCorvidaExit();
        return true;
    case VK_ESCAPE:
        MostraColoreCorvida(FStato.ColoreCorvida());
        return true;
    default:
        return false;
    }
}

// However the window is closed (Chiudi, the title bar, Alt+F4), a valid
// colour typed in the box is stored first, as leaving the box would. If
// that fails the failure is reported and the window stays open, showing
// what the failed command left (the stored colour): closing it again closes.
void TfrmMain::Chiudi()
{
    const auto colore = HexToColor(TestoDi(Controllo(edtColoreFondoCorvida)));
    if (FAvvioRiuscito && colore && *colore != FStato.ColoreCorvida()
        && !EseguiComando(FFinestra, [&] { FStato.ImpostaColoreCorvida(*colore); }))
        return;
    DestroyWindow(FFinestra);
}
