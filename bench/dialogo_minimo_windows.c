/* The bare toolkit beside the fair yardstick of bench/windows-window-startup
 * (bench/finestra_minima_windows.c): a window of the same size, frame and
 * background with no controls, no connection and no reads, shown until it
 * is closed. What Win32 under Wine costs before any of the window's work.
 *
 *   dialogo_minimo_win32 */
#include <windows.h>

static LRESULT CALLBACK Procedura(HWND finestra, UINT messaggio, WPARAM wParam, LPARAM lParam)
{
    if (messaggio == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(finestra, messaggio, wParam, lParam);
}

int main(void)
{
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
    return 0;
}
