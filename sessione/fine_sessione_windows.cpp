/*
 * Runs a callback when Windows announces the end of the session. The constructor starts a thread
 * that creates a window and pumps its messages, and the window procedure finds the callback
 * through the TDati pointer kept in the window's user data. The destructor posts WM_QUIT and
 * joins, so TDati outlives the thread that uses it.
 */
#include "sessione/fine_sessione.h"

#include <windows.h>

#include <thread>

// A hidden top-level window of a thread of its own (a message-only window is
// not told that the session ends), which sleeps in GetMessage.
struct TFineSessione::TDati {
    std::function<void()> allaFine;
    DWORD idFilo = 0;
    std::thread filo;
};

namespace {

LRESULT CALLBACK ProceduraFinestra(HWND finestra, UINT messaggio, WPARAM wParam, LPARAM lParam)
{
    if (messaggio == WM_QUERYENDSESSION)
        return TRUE;
    // A wParam of FALSE means the end of the session was called off, so the callback must not run.
    // It runs before the return because Windows may end the process once this message is answered.
    if (messaggio == WM_ENDSESSION && wParam != FALSE) {
        auto *dati = reinterpret_cast<TFineSessione::TDati *>(GetWindowLongPtrW(finestra, GWLP_USERDATA));
        if (dati != nullptr)
            dati->allaFine();
        return 0;
    }
    return DefWindowProcW(finestra, messaggio, wParam, lParam);
}

} // namespace

TFineSessione::TFineSessione(std::function<void()> allaFine) : FDati(std::make_unique<TDati>())
{
    FDati->allaFine = std::move(allaFine);
    HANDLE pronto = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    FDati->filo = std::thread([dati = FDati.get(), pronto] {
        dati->idFilo = GetCurrentThreadId();
        WNDCLASSW classe{};
        classe.lpfnWndProc = ProceduraFinestra;
        classe.hInstance = GetModuleHandleW(nullptr);
        classe.lpszClassName = L"VelaturoFineSessione";
        RegisterClassW(&classe);
        HWND finestra = CreateWindowExW(0, classe.lpszClassName, L"Velaturo", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                        nullptr, classe.hInstance, nullptr);
        if (finestra != nullptr)
            SetWindowLongPtrW(finestra, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dati));
        MSG messaggio;
        // The thread's queue exists now: the destructor's WM_QUIT reaches it.
        PeekMessageW(&messaggio, nullptr, 0, 0, PM_NOREMOVE);
        SetEvent(pronto);
        while (GetMessageW(&messaggio, nullptr, 0, 0) > 0)
            DispatchMessageW(&messaggio);
        if (finestra != nullptr)
            DestroyWindow(finestra);
    });
    if (pronto != nullptr) {
        WaitForSingleObject(pronto, 5000);
        CloseHandle(pronto);
    }
}

TFineSessione::~TFineSessione()
{
    if (FDati->filo.joinable()) {
        // WM_QUIT makes GetMessageW return 0, which ends the loop. The join waits for a callback
        // still running, so allaFine must not destroy this object from its own thread.
        PostThreadMessageW(FDati->idFilo, WM_QUIT, 0, 0);
        FDati->filo.join();
    }
}
