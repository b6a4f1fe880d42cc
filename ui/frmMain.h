#pragma once

#include "ui_comune/avvio_parallelo.h"
#include "ui_comune/comandi_main.h"
#include "ui_comune/disposizione_main.h"
#include "app/vista_main.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class TRiquadroColore;

// The program's window on Linux (Qt Widgets), its controls made from the
// layout of disposizione_main.h. It turns Qt's events into the calls of
// TComandiMain, the window's commands, and shows what they and the state
// show through TVistaFinestra.
class TfrmMain : public QWidget, public TVistaFinestra
{
    Q_OBJECT
public:
    // Made while the start-up (TAvvioParallelo) still runs; then it shows
    // the start-up's state, or its failure, after which the event loop is
    // asked to end.
    explicit TfrmMain(TAvvioParallelo &avvio, QWidget *parent = nullptr);
    ~TfrmMain() override;

    bool AvvioRiuscito() const { return FComandi.AvvioRiuscito(); }

    // After a successful start-up: the window shows each change of the
    // user's settings on the server as it comes (TAscoltoCambi), until it is
    // destroyed.
    void SeguiCambi(const TAvvioParallelo &avvio);

    void MostraColoreDesktop(TColor colore) override;
    void MostraColoreDesktopIgnoto(const std::string &motivo) override;
    void MostraImmagineDesktop(const std::string &immagine) override;
    void MostraColoreCorvida(TColor colore) override;
    void MostraAssegnazioneAutomatica(bool attiva) override;
    void MostraAnteprimaCorvida(TColor rgb) override;
    void MostraErrore(const std::string &messaggio) override;
    void MostraErroreAvvio(const std::string &testo) override;
    std::optional<TColor> ScegliColore(TColor rgb) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void CreaControlli();
    void ImpostaAspetto();
    void CollegaComandi();
    void PreparaPrimoDisegno();
    std::string TestoCorvida() const;

    QWidget *Controllo(TControllo id) const { return FControlli[static_cast<std::size_t>(id)]; }
    QLineEdit *Casella(TControllo id) const;
    TRiquadroColore *Riquadro(TControllo id) const;
    QCheckBox *CasellaAssegnazione() const;

    std::array<QWidget *, NumeroControlli> FControlli = {};
    TComandiMain FComandi;
    std::unique_ptr<TAscoltoCambi> FAscolto; // ends before the commands
};
