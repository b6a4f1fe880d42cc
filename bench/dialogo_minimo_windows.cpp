// The yardstick of the Windows window's start: a bare window of the same
// size, frame and background as velaturo's, with no controls, no database
// and no desktop work; it paints and waits to be closed.
#include <windows.h>

namespace {

LRESULT CALLBACK Procedura(HWND finestra, UINT messaggio, WPARAM wParam, LPARAM lParam)
{
    if (messaggio == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(finestra, messaggio, wParam, lParam);
}

} // namespace

int main()
{
    constexpr DWORD stile = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    constexpr DWORD stileEsteso = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW;
    WNDCLASSEXW classe = {};
    classe.cbSize = sizeof classe;
    classe.lpfnWndProc = Procedura;
    classe.hInstance = GetModuleHandleW(nullptr);
    classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classe.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    classe.lpszClassName = L"VelaturoDialogoMinimo";
    RegisterClassExW(&classe);

    RECT area = {0, 0, 480, 246};
    AdjustWindowRectEx(&area, stile, FALSE, stileEsteso);
    const int larghezza = area.right - area.left, altezza = area.bottom - area.top;
    const HWND finestra = CreateWindowExW(
        stileEsteso, classe.lpszClassName, L"Velaturo", stile,
        (GetSystemMetrics(SM_CXSCREEN) - larghezza) / 2, (GetSystemMetrics(SM_CYSCREEN) - altezza) / 2,
        larghezza, altezza, nullptr, nullptr, classe.hInstance, nullptr);
    ShowWindow(finestra, SW_SHOWNORMAL);
    MSG messaggio;
    while (GetMessageW(&messaggio, nullptr, 0, 0) > 0) {
        TranslateMessage(&messaggio);
        DispatchMessageW(&messaggio);
    }
    return 0;
}
