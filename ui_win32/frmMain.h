#pragma once

#include "app/avvio_parallelo.h"
#include "app/stato_main.h"
#include "app/vista_main.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <type_traits>

// The program's window on Windows: standard controls laid out as in
// controlli.cpp. Its creation waits for the start-up and reports its
// failure; its commands call the operations of its state (TStatoMain), which
// show their results through TVistaMain.
class TfrmMain : public TVistaMain
{
public:
    // The window of a start-up already running on its own thread: the window
    // is built meanwhile, then waits for the start-up and shows its state,
    // or reports its failure (the window is then never shown).
    explicit TfrmMain(TAvvioParallelo &avvio);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain &) = delete;
    TfrmMain &operator=(const TfrmMain &) = delete;

    bool AvvioRiuscito() const { return FAvvioRiuscito; }

    // Shows the window, centred, and runs its messages until it is closed;
    // returns the exit code.
    int Esegui();

    void MostraColoreWindows(TColor colore) override;
    void MostraColoreCorvida(TColor colore) override;
    void MostraAssegnazioneAutomatica(bool attiva) override;

private:
    static LRESULT CALLBACK ProceduraFinestra(HWND finestra, UINT messaggio, WPARAM wParam,
                                              LPARAM lParam);
    static LRESULT CALLBACK ProceduraCasellaCorvida(HWND casella, UINT messaggio, WPARAM wParam,
                                                    LPARAM lParam, UINT_PTR, DWORD_PTR dati);
    LRESULT Messaggio(UINT messaggio, WPARAM wParam, LPARAM lParam);
    void Comando(int controllo, int notifica);
    void EnterSulPulsante();
    HWND Controllo(int id) const { return GetDlgItem(FFinestra, id); }
    void Centra();
    void Chiudi();

    void edtColoreFondoCorvidaChange();
    void edtColoreFondoCorvidaExit();
    void btnAssegnaNuovoColoreCorvidaClick();
    void btnAssegnaFondoCorvidaAWindowsClick();
    void chkAssegnaAutomaticamenteClick();
    void btnChiudiClick();
    bool edtColoreFondoCorvidaKeyDown(WPARAM tasto);

    struct TEliminaCarattere
    {
        void operator()(HFONT carattere) const { DeleteObject(carattere); }
    };

    TStatoMain &FStato;
    int FDpi;
    std::unique_ptr<std::remove_pointer_t<HFONT>, TEliminaCarattere> FCarattere;
    HWND FFinestra = nullptr;
    HWND FFocus = nullptr; // the control that had the focus when the window was left
    bool FAvvioRiuscito = false;
    bool FRileggiAlRitorno = false; // the user left for another program
};
