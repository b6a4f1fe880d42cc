/*
 * Registers a window class whose windows paint themselves in a stored colour. ImpostaRiempimento
 * writes the colour into the window's user data and invalidates the window; the next WM_PAINT
 * reads it back through Riempimento. The class must be registered before a swatch is created.
 */
#include "ui_win32/riquadro_colore.h"

namespace {

// The fill lives in the window's user data, so the swatch needs no state of
// its own beyond its window.
LRESULT CALLBACK ProceduraRiquadro(HWND riquadro, UINT messaggio, WPARAM wParam, LPARAM lParam)
{
    switch (messaggio) {
    case WM_NCCREATE:
        // Fresh user data is zero, which would paint black. The break still reaches
        // DefWindowProcW, whose result lets creation go on.
        SetWindowLongPtrW(riquadro, GWLP_USERDATA, static_cast<LONG_PTR>(RGB(255, 255, 255)));
        break;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT disegno;
        const HDC dc = BeginPaint(riquadro, &disegno);
        RECT area;
        GetClientRect(riquadro, &area);
        const COLORREF riempimento = Riempimento(riquadro);
        if (riempimento == NessunColore) {
            FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
            const HGDIOBJ precedente = SelectObject(dc, GetStockObject(DC_PEN));
            SetDCPenColor(dc, GetSysColor(COLOR_WINDOWFRAME));
            MoveToEx(dc, area.left, area.bottom - 1, nullptr);
            // LineTo leaves out its end point; the frame, drawn last, covers that corner pixel.
            LineTo(dc, area.right - 1, area.top);
            SelectObject(dc, precedente);
        } else {
            const HBRUSH pennello = CreateSolidBrush(riempimento);
            FillRect(dc, &area, pennello);
            // Made anew at each paint, so freed here; the system brushes must not be deleted.
            DeleteObject(pennello);
        }
        FrameRect(dc, &area, GetSysColorBrush(COLOR_WINDOWFRAME));
        EndPaint(riquadro, &disegno);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(riquadro, messaggio, wParam, lParam);
}

} // namespace

void RegistraRiquadroColore(HINSTANCE istanza)
{
    WNDCLASSEXW classe = {};
    classe.cbSize = sizeof classe;
    classe.lpfnWndProc = ProceduraRiquadro;
    classe.hInstance = istanza;
    classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classe.lpszClassName = ClasseRiquadroColore;
    RegisterClassExW(&classe); // a second registration fails harmlessly
}

void ImpostaRiempimento(HWND riquadro, COLORREF colore)
{
    SetWindowLongPtrW(riquadro, GWLP_USERDATA, static_cast<LONG_PTR>(colore));
    InvalidateRect(riquadro, nullptr, FALSE);
}

COLORREF Riempimento(HWND riquadro)
{
    // The cast keeps the low 32 bits, so NessunColore comes back as 0xFFFFFFFF whatever the width
    // of LONG_PTR.
    return static_cast<COLORREF>(GetWindowLongPtrW(riquadro, GWLP_USERDATA));
}
