#include "ui/frmMain.h"

#include "desktop/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "ui/colore_qt.h"
#include "ui/rapporto_errori.h"
#include "ui/riquadro_colore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// Segoe UI 9 pt where it is installed, else the system's sans at 9 pt.
QFont CarattereFinestra()
{
    const QString famiglia = QStringLiteral("Segoe UI");
    QFont carattere = QFontDatabase::hasFamily(famiglia)
        ? QFont(famiglia)
        : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    carattere.setPointSize(9);
    return carattere;
}

QWidget *CreaControllo(const TDescrizioneControllo &descrizione, QWidget *finestra)
{
    const QString testo = QString::fromUtf8(DidascaliaDesktop(descrizione));
    QWidget *controllo = nullptr;
    switch (descrizione.tipo) {
    case TTipoControllo::Etichetta:
        controllo = new QLabel(testo, finestra);
        break;
    case TTipoControllo::Casella: {
        auto *casella = new QLineEdit(finestra);
        casella->setMaxLength(descrizione.lunghezzaMassima);
        casella->setReadOnly(descrizione.solaLettura);
        controllo = casella;
        break;
    }
    case TTipoControllo::Riquadro:
        controllo = new TRiquadroColore(finestra);
        break;
    case TTipoControllo::Pulsante: {
        // Enter in the window presses no button of its own.
        auto *pulsante = new QPushButton(testo, finestra);
        pulsante->setAutoDefault(false);
        controllo = pulsante;
        break;
    }
    case TTipoControllo::CasellaDiSpunta:
        controllo = new QCheckBox(testo, finestra);
        break;
    }
    controllo->setObjectName(QString::fromLatin1(descrizione.nome));
    controllo->setGeometry(descrizione.x, descrizione.y, descrizione.larghezza, descrizione.altezza);
    return controllo;
}

// A label grows to its caption as the layout asks (a fallback font wider
// than Segoe UI), as an auto-sized label does.
void AdattaEtichetta(QWidget *etichetta)
{
    const int larghezza = etichetta->sizeHint().width();
    if (larghezza > etichetta->width())
        etichetta->resize(larghezza, etichetta->height());
}

} // namespace

TfrmMain::TfrmMain(TAvvioParallelo &avvio, QWidget *parent)
    : QWidget(parent), FComandi(avvio.Stato(), *this)
{
    CreaControlli();
    ImpostaAspetto();
    CollegaComandi();
    if (!avvio.Concluso())
        PreparaPrimoDisegno();
    if (!FComandi.ConcludiAvvio(avvio.Attendi(*this))) {
        // The event loop has not started yet and would miss a direct quit():
        // the request waits in the queue and ends the loop as soon as it runs.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
}

TfrmMain::~TfrmMain() = default;

// The follower's thread posts the call to the window's thread, which runs it
// from the event loop; a call still queued when the window goes is dropped.
void TfrmMain::SeguiCambi(const TAvvioParallelo &avvio)
{
    FAscolto = avvio.SeguiCambi([this] {
        QMetaObject::invokeMethod(this, [this] { FComandi.ImpostazioniCambiate(); }, Qt::QueuedConnection);
    });
}

void TfrmMain::CreaControlli()
{
    setWindowTitle(QString::fromUtf8(TitoloFinestra));
    QWidget *precedente = nullptr;
    for (const TDescrizioneControllo &descrizione : ControlliMain) {
        QWidget *controllo = CreaControllo(descrizione, this);
        FControlli[static_cast<std::size_t>(descrizione.id)] = controllo;
        if (PrendeIlFuoco(descrizione)) {
            if (precedente != nullptr)
                setTabOrder(precedente, controllo);
            precedente = controllo;
        }
    }
}

// While the start-up still talks to the database, the window does the work
// that its first paint needs whatever it shows: its native window, the
// style's polish and layout, and the glyphs of its captions, drawn once off
// screen. Nothing is shown before the start-up's results.
void TfrmMain::PreparaPrimoDisegno()
{
    create();
    grab();
}

void TfrmMain::ImpostaAspetto()
{
    // A fixed dialog frame with only the system menu and the close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(LarghezzaClient, AltezzaClient);

    setFont(CarattereFinestra());
    for (const TDescrizioneControllo &descrizione : ControlliMain)
        if (descrizione.tipo == TTipoControllo::Etichetta)
            AdattaEtichetta(Controllo(descrizione.id));

    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, tavolozza.color(QPalette::Button));
    setPalette(tavolozza);
    setAutoFillBackground(true);

    // Centred on the screen. The frame is not known before the window is
    // shown, so the client area is the part that is centred.
    if (const QScreen *schermo = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        schermo->availableGeometry()));

    // The first control in the tab order, although it is read-only.
    Controllo(edtColoreFondoWindows)->setFocus(Qt::OtherFocusReason);
}

QLineEdit *TfrmMain::Casella(TControllo id) const
{
    return static_cast<QLineEdit *>(Controllo(id));
}

TRiquadroColore *TfrmMain::Riquadro(TControllo id) const
{
    return static_cast<TRiquadroColore *>(Controllo(id));
}

QCheckBox *TfrmMain::CasellaAssegnazione() const
{
    return static_cast<QCheckBox *>(Controllo(chkAssegnaAutomaticamente));
}

std::string TfrmMain::TestoCorvida() const
{
    return Casella(edtColoreFondoCorvida)->text().toStdString();
}

void TfrmMain::CollegaComandi()
{
    connect(Casella(edtColoreFondoCorvida), &QLineEdit::textChanged, this,
            [this](const QString &testo) { FComandi.edtColoreFondoCorvidaChange(testo.toStdString()); });
    Casella(edtColoreFondoCorvida)->installEventFilter(this);
    connect(static_cast<QPushButton *>(Controllo(btnAssegnaNuovoColoreCorvida)), &QPushButton::clicked, this,
            [this] { FComandi.btnAssegnaNuovoColoreCorvidaClick(); });
    connect(static_cast<QPushButton *>(Controllo(btnAssegnaFondoCorvidaAWindows)), &QPushButton::clicked, this,
            [this] { FComandi.btnAssegnaFondoCorvidaAWindowsClick(); });
    // Every change of the box's state runs the command, from the mouse, the
    // keyboard or setChecked(). The state's own display call
    // (MostraAssegnazioneAutomatica) blocks the signal: the state has already
    // run the command's steps.
    connect(CasellaAssegnazione(), &QCheckBox::toggled, this,
            [this](bool attiva) { FComandi.chkAssegnaAutomaticamenteClick(attiva); });
    connect(static_cast<QPushButton *>(Controllo(btnChiudi)), &QPushButton::clicked, this, &QWidget::close);
}

void TfrmMain::MostraColoreDesktop(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    Casella(edtColoreFondoWindows)->setText(QString::fromStdString(TestoEsadecimale(rgb)));
    Casella(edtColoreFondoWindows)->setToolTip(QString());
    Riquadro(shpColoreFondoWindows)->setToolTip(QString());
    Riquadro(shpColoreFondoWindows)->ImpostaRiempimento(ColoreQt(rgb));
}

// Said where the colour is shown: the box's and the swatch's tooltip.
void TfrmMain::MostraImmagineDesktop(const std::string &immagine)
{
    const QString testo = QString::fromStdString(immagine);
    Casella(edtColoreFondoWindows)->setToolTip(testo);
    Riquadro(shpColoreFondoWindows)->setToolTip(testo);
}

void TfrmMain::MostraColoreDesktopIgnoto(const std::string &motivo)
{
    Casella(edtColoreFondoWindows)->setText(QString::fromUtf8(TestoColoreIgnoto));
    Casella(edtColoreFondoWindows)->setToolTip(QString::fromStdString(motivo));
    Riquadro(shpColoreFondoWindows)->setToolTip(QString::fromStdString(motivo));
    Riquadro(shpColoreFondoWindows)->ImpostaRiempimento(QColor());
}

void TfrmMain::MostraColoreCorvida(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    Casella(edtColoreFondoCorvida)->setText(QString::fromStdString(TestoEsadecimale(rgb)));
    Riquadro(shpColoreFondoCorvida)->ImpostaRiempimento(ColoreQt(rgb));
}

void TfrmMain::MostraAssegnazioneAutomatica(bool attiva)
{
    const QSignalBlocker senzaComando(CasellaAssegnazione());
    CasellaAssegnazione()->setChecked(attiva);
}

void TfrmMain::MostraAnteprimaCorvida(TColor rgb)
{
    Riquadro(shpColoreFondoCorvida)->ImpostaRiempimento(ColoreQt(rgb));
}

void TfrmMain::MostraErrore(const std::string &messaggio)
{
    ::MostraErrore(this, QString::fromStdString(messaggio));
}

void TfrmMain::MostraErroreAvvio(const std::string &testo)
{
    ::MostraErroreAvvio(QString::fromStdString(testo));
}

std::optional<TColor> TfrmMain::ScegliColore(TColor rgb)
{
    QColorDialog ColorDialogCorvida(ColoreQt(rgb), this);
    ColorDialogCorvida.setObjectName(QStringLiteral("ColorDialogCorvida"));
    ColorDialogCorvida.setOption(QColorDialog::DontUseNativeDialog);
    if (ColorDialogCorvida.exec() != QDialog::Accepted)
        return std::nullopt;
    return ColoreDa(ColorDialogCorvida.selectedColor());
}

bool TfrmMain::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == Casella(edtColoreFondoCorvida)) {
        if (evento->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent *>(evento)->key();
            const TTasto proprio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter ? TTasto::Invio
                : tasto == Qt::Key_Escape                                           ? TTasto::Esc
                                                                                     : TTasto::Altro;
            if (FComandi.edtColoreFondoCorvidaKeyDown(proprio, TestoCorvida()))
                return true;
        } else if (evento->type() == QEvent::FocusOut) {
            // Leaving the box means moving to another control of this window;
            // switching to another window or opening a popup menu does not.
            const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                FComandi.edtColoreFondoCorvidaExit(TestoCorvida());
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Losing the activation with no window of this program active means another
// program has it.
void TfrmMain::changeEvent(QEvent *evento)
{
    if (evento->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FComandi.FormActivate();
        else
            FComandi.FormDeactivate(QApplication::activeWindow() == nullptr);
    }
    QWidget::changeEvent(evento);
}

void TfrmMain::closeEvent(QCloseEvent *evento)
{
    if (!FComandi.FormCloseQuery(TestoCorvida())) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

// Escape closes the window as «Chiudi» does, from any control that does not
// keep the key for itself (the Corvida box does).
void TfrmMain::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}
