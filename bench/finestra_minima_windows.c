/* The fair yardstick of the Windows window's start (bench/windows-window-startup):
 * the work of velaturo's window done in the smallest way, in plain C on
 * fbclient.dll and Win32 directly. While a thread of its own attaches, reads
 * the user's colour and switch in one read-only transaction and reads the
 * registry's desktop colour, the main thread loads the common controls (the
 * same manifest asks for version 6), builds the window with the same
 * controls, font, sizes and places, and centres it; then it shows the colours
 * read in the boxes, swatches and check box, shows the window and stays
 * attached until it is closed. The bench gives the desktop the colour
 * already, so nothing is written.
 *
 *   finestra_minima_win32 SERVER:ALIAS USER USER_CODE   (password in ISC_PASSWORD) */
#include "registro_minimo_windows.h"
#include "tabx_minima.h"

#include <windows.h>
#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Builds a fixed-size window from a table of controls while a second thread fills a shared struct
   with the colours and the switch. A control's place in the table gives its ID, and the window
   procedures and the code that shows the colours find controls by that number. The main thread
   touches the struct again once the reading thread has ended, then fills the controls and shows
   the window. The message loop runs until the window is destroyed; detaching and freeing the font
   come after it. */
enum { Etichetta, Casella, CasellaSolaLettura, Riquadro, Pulsante, Spunta };

/* Places and sizes are in pixels at 96 dpi and are scaled at creation: x = 170 becomes 255 at 144
   dpi. */
struct Controllo {
    int tipo, x, y, larghezza, altezza;
    const wchar_t *testo;
};

/* The window's layout (app/disposizione_main.h), in its order. */
static const struct Controllo Controlli[] = {
    {Etichetta, 16, 20, 125, 15, L"Colore fondo Windows:"},
    {CasellaSolaLettura, 170, 16, 90, 23, L""},
    {Riquadro, 270, 17, 30, 21, L""},
    {Etichetta, 16, 64, 117, 15, L"Colore fondo Corvida:"},
    {Casella, 170, 60, 90, 23, L""},
    {Riquadro, 270, 61, 30, 21, L""},
    {Pulsante, 312, 59, 152, 25, L"Assegna nuovo colore"},
    {Pulsante, 16, 104, 320, 27, L"Assegna fondo Corvida a fondo Windows"},
    {Spunta, 16, 148, 448, 17, L"Assegna automaticamente fondo Corvida a fondo Windows"},
    {Pulsante, 360, 204, 104, 27, L"Chiudi"},
};
/* IDs are 100 plus the table index, and the code relies on the order: 101 and 104 are the colour
   boxes, each followed by its swatch, 108 is the check box and 109 the closing button. Moving a
   row means changing those offsets too. */
enum { NumeroControlli = sizeof Controlli / sizeof Controlli[0], PrimoId = 100 };

/* Carries the thread's input and its results. It lives on main's stack, which holds because main
   waits for the thread before going on to use it or return. */
struct Lettura {
    const char *database, *utente_db, *password;
    long utente;
    char colore[16], interruttore[16];
    long desktop;
    isc_db_handle db;
};

/* The database and the registry are read one after the other; the attachment handle stays in the
   struct for main to detach at the end. */
static DWORD WINAPI Leggi(void *dati)
{
    struct Lettura *l = dati;
    l->db = LeggiTabx(l->database, l->utente_db, l->password, l->utente, l->colore, l->interruttore);
    l->desktop = LeggiColoreRegistro();
    return 0;
}

static LRESULT CALLBACK ProceduraRiquadro(HWND riquadro, UINT messaggio, WPARAM wParam, LPARAM lParam)
{
    /* WM_PAINT covers the whole client area, so reporting the background as erased avoids a
       flicker. */
    if (messaggio == WM_ERASEBKGND)
        return 1;
    if (messaggio == WM_PAINT) {
        PAINTSTRUCT disegno;
        const HDC dc = BeginPaint(riquadro, &disegno);
        RECT area;
        GetClientRect(riquadro, &area);
        /* The colour is kept in the window's user data, put there by MostraColore. This brush is
           made at each paint and must be deleted, unlike the system brush used for the frame. */
        const HBRUSH pennello = CreateSolidBrush((COLORREF)GetWindowLongPtrW(riquadro, GWLP_USERDATA));
        FillRect(dc, &area, pennello);
        DeleteObject(pennello);
        FrameRect(dc, &area, GetSysColorBrush(COLOR_WINDOWFRAME));
        EndPaint(riquadro, &disegno);
        return 0;
    }
    return DefWindowProcW(riquadro, messaggio, wParam, lParam);
}

static LRESULT CALLBACK Procedura(HWND finestra, UINT messaggio, WPARAM wParam, LPARAM lParam)
{
    switch (messaggio) {
    /* Labels, the check box and a read-only edit all ask for their colours here. ID 101 gets the
       window colour, so that it looks like the editable box; the others blend into the button
       face. */
    case WM_CTLCOLORSTATIC: {
        const int sfondo = GetDlgCtrlID((HWND)lParam) == PrimoId + 1 ? COLOR_WINDOW : COLOR_BTNFACE;
        SetTextColor((HDC)wParam, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor((HDC)wParam, GetSysColor(sfondo));
        return (LRESULT)GetSysColorBrush(sfondo);
    }
    case WM_COMMAND:
        /* IDCANCEL comes from IsDialogMessageW when Esc is pressed, so Esc closes the window as
           button 109 does. */
        if (LOWORD(wParam) == PrimoId + 9 || LOWORD(wParam) == IDCANCEL)
            DestroyWindow(finestra);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(finestra, messaggio, wParam, lParam);
}

static HWND CreaControllo(HWND finestra, int i, HFONT carattere, int dpi)
{
    const struct Controllo *c = &Controlli[i];
    const DWORD figlio = WS_CHILD | WS_VISIBLE;
    const wchar_t *classe = L"STATIC";
    /* These defaults serve the labels, which have no case in the switch below. */
    DWORD stile = figlio | SS_LEFT | SS_NOPREFIX, esteso = 0;
    switch (c->tipo) {
    case Casella:
    case CasellaSolaLettura:
        classe = L"EDIT";
        stile = figlio | WS_TABSTOP | ES_AUTOHSCROLL | (c->tipo == CasellaSolaLettura ? ES_READONLY : 0);
        esteso = WS_EX_CLIENTEDGE;
        break;
    case Riquadro:
        classe = L"VelaturoRiquadroMinimo";
        stile = figlio;
        break;
    case Pulsante:
        classe = L"BUTTON";
        stile = figlio | WS_TABSTOP | BS_PUSHBUTTON;
        break;
    case Spunta:
        classe = L"BUTTON";
        stile = figlio | WS_TABSTOP | BS_AUTOCHECKBOX;
        break;
    }
    /* For a child window the menu argument carries the control's ID. */
    const HWND h = CreateWindowExW(esteso, classe, c->testo, stile, MulDiv(c->x, dpi, 96), MulDiv(c->y, dpi, 96),
                                   MulDiv(c->larghezza, dpi, 96), MulDiv(c->altezza, dpi, 96), finestra,
                                   (HMENU)(INT_PTR)(PrimoId + i), GetModuleHandleW(NULL), NULL);
    SendMessageW(h, WM_SETFONT, (WPARAM)carattere, FALSE);
    if (c->tipo == Casella || c->tipo == CasellaSolaLettura)
        SendMessageW(h, EM_LIMITTEXT, 7, 0);
    if (c->tipo == Etichetta) { /* grown to its caption, as the window's labels */
        const HDC dc = GetDC(h);
        /* A DC from GetDC does not have the control's font selected, so without this the caption
           would be measured in the default one. */
        const HGDIOBJ prima = SelectObject(dc, carattere);
        SIZE misura;
        GetTextExtentPoint32W(dc, c->testo, (int)wcslen(c->testo), &misura);
        SelectObject(dc, prima);
        ReleaseDC(h, dc);
        RECT area;
        GetClientRect(h, &area);
        if (misura.cx > area.right)
            SetWindowPos(h, NULL, 0, 0, misura.cx, area.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return h;
}

/* The index is that of the box; its swatch must be the next row. For 0x336699 the box shows
   336699, while RGB puts red in the low byte and gives 0x996633. */
static void MostraColore(HWND finestra, int casella, long rgb)
{
    wchar_t testo[16];
    /* The mask keeps six digits even for a negative value: -1, no registry colour, shows as
       FFFFFF. */
    swprintf(testo, 16, L"%06lX", (unsigned long)rgb & 0xFFFFFF);
    SetWindowTextW(GetDlgItem(finestra, PrimoId + casella), testo);
    const HWND riquadro = GetDlgItem(finestra, PrimoId + casella + 1);
    SetWindowLongPtrW(riquadro, GWLP_USERDATA, (LONG_PTR)RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    InvalidateRect(riquadro, NULL, FALSE);
}

int main(int argc, char **argv)
{
    struct Lettura lettura = {0};
    lettura.password = getenv("ISC_PASSWORD");
    if (argc != 4 || lettura.password == NULL) {
        fprintf(stderr, "usage: ISC_PASSWORD=... %s SERVER:ALIAS USER USER_CODE\n", argv[0]);
        return 2;
    }
    lettura.database = argv[1];
    lettura.utente_db = argv[2];
    lettura.utente = strtol(argv[3], NULL, 10);
    /* The inputs must be set before this point. Starting here lets the reading overlap the
       building of the window. */
    const HANDLE filo = CreateThread(NULL, 0, Leggi, &lettura, 0, NULL);

    const INITCOMMONCONTROLSEX comuni = {sizeof comuni, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&comuni);
    const HINSTANCE istanza = GetModuleHandleW(NULL);
    WNDCLASSEXW classe = {0};
    classe.cbSize = sizeof classe;
    classe.hInstance = istanza;
    classe.hCursor = LoadCursorW(NULL, IDC_ARROW);
    classe.lpfnWndProc = ProceduraRiquadro;
    classe.lpszClassName = L"VelaturoRiquadroMinimo";
    RegisterClassExW(&classe);
    /* Registration copies the structure, so it can be reused for the second class; the swatch
       class was registered without a background brush because it paints itself. */
    classe.lpfnWndProc = Procedura;
    classe.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    classe.lpszClassName = L"VelaturoFinestraMinima";
    RegisterClassExW(&classe);

    const HDC schermo = GetDC(NULL);
    const int dpi = GetDeviceCaps(schermo, LOGPIXELSY);
    ReleaseDC(NULL, schermo);
    LOGFONTW descrizione = {0};
    /* A negative height asks for the character height without internal leading: 9 points at 96 dpi
       give -12. */
    descrizione.lfHeight = -MulDiv(9, dpi, 72);
    descrizione.lfWeight = FW_NORMAL;
    descrizione.lfCharSet = DEFAULT_CHARSET;
    wcscpy(descrizione.lfFaceName, L"Segoe UI");
    const HFONT carattere = CreateFontIndirectW(&descrizione);

    const DWORD stile = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD stileEsteso = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
    const HWND finestra = CreateWindowExW(stileEsteso, L"VelaturoFinestraMinima", L"Velaturo", stile, CW_USEDEFAULT,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, istanza, NULL);
    /* Creation order is also the Tab order. */
    for (int i = 0; i < NumeroControlli; ++i)
        CreaControllo(finestra, i, carattere, dpi);
    /* The 480 x 246 client area is scaled, then grown by the frame and caption to get the outer
       size. */
    RECT area = {0, 0, MulDiv(480, dpi, 96), MulDiv(246, dpi, 96)};
    AdjustWindowRectEx(&area, stile, FALSE, stileEsteso);
    const int larghezza = area.right - area.left, altezza = area.bottom - area.top;
    MONITORINFO monitor;
    memset(&monitor, 0, sizeof monitor);
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint((POINT){0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT lavoro = monitor.rcWork;
    SetWindowPos(finestra, NULL, lavoro.left + (lavoro.right - lavoro.left - larghezza) / 2,
                 lavoro.top + (lavoro.bottom - lavoro.top - altezza) / 2, larghezza, altezza,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    /* The results may be read only after this wait. */
    WaitForSingleObject(filo, INFINITE);
    CloseHandle(filo);
    MostraColore(finestra, 1, lettura.desktop);
    MostraColore(finestra, 4, strtol(lettura.colore, NULL, 16));
    CheckDlgButton(finestra, PrimoId + 8, strcmp(lettura.interruttore, "1") == 0 ? BST_CHECKED : BST_UNCHECKED);

    ShowWindow(finestra, SW_SHOWNORMAL);
    SetForegroundWindow(finestra);
    SetFocus(GetDlgItem(finestra, PrimoId + 1));
    MSG messaggio;
    /* Zero means WM_QUIT and -1 an error; both end the loop. */
    while (GetMessageW(&messaggio, NULL, 0, 0) > 0) {
        /* Handles Tab and Esc; a message it has processed must not be dispatched again. */
        if (IsDialogMessageW(finestra, &messaggio))
            continue;
        TranslateMessage(&messaggio);
        DispatchMessageW(&messaggio);
    }
    Stacca(&lettura.db);
    /* The controls use this font without owning it, so it is deleted after they are gone. */
    DeleteObject(carattere);
    return 0;
}
