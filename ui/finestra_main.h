/*
 * One object is both the Qt window and the view that its own FfrmMain reports to, so widget events
 * and display calls meet in the same class.
 */
#pragma once

#include "app/TfrmMain.h"
#include "app/vista_main.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QKeyEvent;

namespace Ui {
class TfrmMain;
}

// The program's window. Its creation runs the start-up; its commands call
// TfrmMain's operations, which show their results through TVistaMain.
class TFinestraMain : public QWidget, public TVistaMain
{
    Q_OBJECT
public:
    explicit TFinestraMain(const std::optional<std::string> &parametri, QWidget *parent = nullptr);
    // Must be defined where Ui::TfrmMain is complete, since FUi cannot delete a type that is only
    // forward-declared.
    ~TFinestraMain() override;

    bool AvvioRiuscito() const { return FAvvioRiuscito; }

    void MostraColoreWindows(TColor colore) override;
    void MostraColoreCorvida(TColor colore) override;
    void MostraAssegnazioneAutomatica(bool attiva) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void ImpostaAspetto();
    void CollegaComandi();
    void FormCreate(const std::optional<std::string> &parametri);

    void edtColoreFondoCorvidaChange(const QString &testo);
    void edtColoreFondoCorvidaExit();
    void btnAssegnaNuovoColoreCorvidaClick();
    void btnAssegnaFondoCorvidaAWindowsClick();
    void chkAssegnaAutomaticamenteClick(bool attiva);
    void btnChiudiClick();
    bool edtColoreFondoCorvidaKeyDown(const QKeyEvent &tasto);

    std::unique_ptr<Ui::TfrmMain> FUi;
    // The global TfrmMain with the window's operations, not the Ui class of the same name.
    // Declared after FUi, it is destroyed before the widgets' holder.
    TfrmMain FfrmMain;
    // Starts false, so a start-up that ends before setting it reads as failed.
    bool FAvvioRiuscito = false;
};
