/* The yardstick of the Windows window's start (bench/windows-window-startup):
 * the same start-up work as velaturo's window, done in the smallest way, then
 * a bare window of the same size, frame and background, with no controls. It
 * attaches and reads the user's colour and switch in one read-only
 * transaction, reads the registry's desktop colour (the bench gives the
 * desktop the colour already, so nothing is written), shows the window and
 * stays attached until it is closed.
 *
 *   dialogo_minimo_win32 SERVER:ALIAS USER USER_CODE   (password in ISC_PASSWORD)
 *
 * Without arguments it makes no connection: the bare window alone. */
#include "registro_minimo_windows.h"
#include "tabx_minima.h"

#include <windows.h>

#include <stdlib.h>

static LRESULT CALLBACK Procedura(HWND finestra, UINT messaggio, WPARAM wParam, LPARAM lParam)
{
    if (messaggio == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(finestra, messaggio, wParam, lParam);
}

int main(int argc, char **argv)
{
    isc_db_handle db = 0;
    const char *password = getenv("ISC_PASSWORD");
    if (argc == 4 && password != NULL) {
        char colore[16], interruttore[16];
        db = LeggiTabx(argv[1], argv[2], password, strtol(argv[3], NULL, 10), colore, interruttore);
        LeggiColoreRegistro();
    }

    const DWORD stile = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    const DWORD stileEsteso = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW;
    WNDCLASSEXW classe = {0};
    classe.cbSize = sizeof classe;
    classe.lpfnWndProc = Procedura;
    classe.hInstance = GetModuleHandleW(NULL);
    classe.hCursor = LoadCursorW(NULL, IDC_ARROW);
    classe.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    classe.lpszClassName = L"VelaturoDialogoMinimo";
    RegisterClassExW(&classe);

    RECT area = {0, 0, 480, 246};
    AdjustWindowRectEx(&area, stile, FALSE, stileEsteso);
    const int larghezza = area.right - area.left, altezza = area.bottom - area.top;
    const HWND finestra = CreateWindowExW(
        stileEsteso, classe.lpszClassName, L"Velaturo", stile,
        (GetSystemMetrics(SM_CXSCREEN) - larghezza) / 2, (GetSystemMetrics(SM_CYSCREEN) - altezza) / 2,
        larghezza, altezza, NULL, NULL, classe.hInstance, NULL);
    ShowWindow(finestra, SW_SHOWNORMAL);
    MSG messaggio;
    while (GetMessageW(&messaggio, NULL, 0, 0) > 0) {
        TranslateMessage(&messaggio);
        DispatchMessageW(&messaggio);
    }
    if (db != 0)
        Stacca(&db);
    return 0;
}
