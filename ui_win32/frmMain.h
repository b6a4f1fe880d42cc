#pragma once

#include "ui_comune/avvio_parallelo.h"
#include "ui_comune/comandi_main.h"
#include "ui_comune/disposizione_main.h"
#include "app/vista_main.h"

#include <windows.h>

#include <memory>
#include <type_traits>

// The program's window on Windows (standard Win32 controls), its controls
// made from the layout of disposizione_main.h. It turns the system's
// messages into the calls of TComandiMain, the window's commands, and shows
// what they and the state show through TVistaFinestra.
class TfrmMain : public TVistaFinestra
{
public:
    // Built while the start-up (TAvvioParallelo) still runs. After a failed
    // start-up, reported, the window is never shown.
    explicit TfrmMain(TAvvioParallelo &avvio);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain &) = delete;
    TfrmMain &operator=(const TfrmMain &) = delete;

    bool AvvioRiuscito() const { return FComandi.AvvioRiuscito(); }

    // After a successful start-up: the window shows each change of the
    // user's settings on the server as it comes (TAscoltoCambi), until it is
    // destroyed.
    void SeguiCambi(const TAvvioParallelo &avvio);

    // Shows the window, centred, and runs its messages until it is closed;
    // returns the exit code.
    int Esegui();

    void MostraColoreDesktop(TColor colore) override;
    void MostraColoreDesktopIgnoto(const std::string &motivo) override;
    void MostraImmagineDesktop(const std::string &immagine) override;
    void MostraColoreCorvida(TColor colore) override;
    void MostraAssegnazioneAutomatica(bool attiva) override;
    void MostraAnteprimaCorvida(TColor rgb) override;
    void MostraErrore(const std::string &messaggio) override;
    void MostraErroreAvvio(const std::string &testo) override;
    std::optional<TColor> ScegliColore(TColor rgb) override;

private:
    static LRESULT CALLBACK ProceduraFinestra(HWND finestra, UINT messaggio, WPARAM wParam,
                                              LPARAM lParam);
    static LRESULT CALLBACK ProceduraCasellaCorvida(HWND casella, UINT messaggio, WPARAM wParam,
                                                    LPARAM lParam, UINT_PTR, DWORD_PTR dati);
    LRESULT Messaggio(UINT messaggio, WPARAM wParam, LPARAM lParam);
    void Comando(int controllo, int notifica);
    void EnterSulPulsante();
    HWND Controllo(TControllo id) const;
    std::string TestoCorvida() const;
    void CreaSuggerimenti();
    void MostraSuggerimentoDesktop(const std::string &testo);
    void Centra();

    struct TEliminaCarattere
    {
        void operator()(HFONT carattere) const { DeleteObject(carattere); }
    };

    TComandiMain FComandi;
    int FDpi;
    std::unique_ptr<std::remove_pointer_t<HFONT>, TEliminaCarattere> FCarattere;
    HWND FFinestra = nullptr;
    HWND FFocus = nullptr; // the control that had the focus when the window was left
    // The tooltip of the desktop colour's box and swatch; the window, its
    // owner, destroys it.
    HWND FSuggerimenti = nullptr;
    std::unique_ptr<TAscoltoCambi> FAscolto; // ends first
};
