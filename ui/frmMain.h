#pragma once

#include "app/avvio_parallelo.h"
#include "app/stato_main.h"
#include "app/vista_main.h"

#include <exception>

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QKeyEvent;

namespace Ui {
class TfrmMainLayout;
}

// The program's window, the form laid out in frmMain.ui (TfrmMainLayout). Its
// creation runs the start-up; its commands call the operations of its state
// (TStatoMain), which show their results through TVistaMain.
class TfrmMain : public QWidget, public TVistaMain
{
    Q_OBJECT
public:
    explicit TfrmMain(const std::optional<std::string> &parametri, QWidget *parent = nullptr);
    // The window of a start-up already running on its own thread: the window
    // is built meanwhile, then waits for the start-up, shows its state and
    // reports its failure as the constructor above does.
    explicit TfrmMain(TAvvioParallelo &avvio, QWidget *parent = nullptr);
    ~TfrmMain() override;

    bool AvvioRiuscito() const { return FAvvioRiuscito; }

    void MostraColoreWindows(TColor colore) override;
    void MostraColoreCorvida(TColor colore) override;
    void MostraAssegnazioneAutomatica(bool attiva) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void ImpostaAspetto();
    void CollegaComandi();
    void FormCreate(const std::optional<std::string> &parametri);
    void ConcludiAvvio(std::exception_ptr errore);
    void PreparaPrimoDisegno();

    void edtColoreFondoCorvidaChange(const QString &testo);
    void edtColoreFondoCorvidaExit();
    void btnAssegnaNuovoColoreCorvidaClick();
    void btnAssegnaFondoCorvidaAWindowsClick();
    void chkAssegnaAutomaticamenteClick(bool attiva);
    void btnChiudiClick();
    bool edtColoreFondoCorvidaKeyDown(const QKeyEvent &tasto);

    std::unique_ptr<Ui::TfrmMainLayout> FUi;
    std::unique_ptr<TStatoMain> FStatoProprio; // when the window runs the start-up itself
    TStatoMain &FStato;
    bool FAvvioRiuscito = false;
    // The focus went to another program: the next activation reads the
    // stored settings again.
    bool FRileggiAlRitorno = false;
};
