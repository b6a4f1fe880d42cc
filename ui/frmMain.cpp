#include "ui/frmMain.h"

#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "ui/colore_qt.h"
#include "ui/rapporto_errori.h"
#include "ui_frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLabel>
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

// The labels' widths fit their captions in Segoe UI. A wider fallback font
// would cut the caption off, so a label grows to its text, as an auto-sized
// label does; it never shrinks below its designed size.
void AdattaEtichetta(QLabel *etichetta)
{
    const int larghezza = etichetta->sizeHint().width();
    if (larghezza > etichetta->width())
        etichetta->resize(larghezza, etichetta->height());
}

} // namespace

TfrmMain::TfrmMain(const std::optional<std::string> &parametri, QWidget *parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TfrmMainLayout>()),
      FStatoProprio(std::make_unique<TStatoMain>(*this)), FStato(*FStatoProprio)
{
    FUi->setupUi(this);
    ImpostaAspetto();
    CollegaComandi();
    FormCreate(parametri);
}

TfrmMain::TfrmMain(TAvvioParallelo &avvio, QWidget *parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TfrmMainLayout>()), FStato(avvio.Stato())
{
    FUi->setupUi(this);
    ImpostaAspetto();
    CollegaComandi();
    if (!avvio.Concluso())
        PreparaPrimoDisegno();
    ConcludiAvvio(avvio.Attendi(*this));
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

TfrmMain::~TfrmMain() = default;

void TfrmMain::ImpostaAspetto()
{
    // A fixed dialog frame with only the system menu and the close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // The window cannot be resized, so btnChiudi, anchored to the right and
    // bottom edges in the design, simply keeps its place.
    setFixedSize(480, 246);

    setFont(CarattereFinestra());
    AdattaEtichetta(FUi->lblColoreFondoWindows);
    AdattaEtichetta(FUi->lblColoreFondoCorvida);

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
    FUi->edtColoreFondoWindows->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::CollegaComandi()
{
    connect(FUi->edtColoreFondoCorvida, &QLineEdit::textChanged, this,
            &TfrmMain::edtColoreFondoCorvidaChange);
    FUi->edtColoreFondoCorvida->installEventFilter(this);
    connect(FUi->btnAssegnaNuovoColoreCorvida, &QPushButton::clicked, this,
            &TfrmMain::btnAssegnaNuovoColoreCorvidaClick);
    connect(FUi->btnAssegnaFondoCorvidaAWindows, &QPushButton::clicked, this,
            &TfrmMain::btnAssegnaFondoCorvidaAWindowsClick);
    // Every change of the box's state runs the command, from the mouse, the
    // keyboard or setChecked(). The state's own display call
    // (MostraAssegnazioneAutomatica) blocks the signal: the state has already
    // run the command's steps.
    connect(FUi->chkAssegnaAutomaticamente, &QCheckBox::toggled, this,
            &TfrmMain::chkAssegnaAutomaticamenteClick);
    connect(FUi->btnChiudi, &QPushButton::clicked, this, &TfrmMain::btnChiudiClick);
}

void TfrmMain::FormCreate(const std::optional<std::string> &parametri)
{
    try {
        FStato.FormCreate(parametri);
    } catch (...) {
        ConcludiAvvio(std::current_exception());
        return;
    }
    ConcludiAvvio(nullptr);
}

void TfrmMain::ConcludiAvvio(std::exception_ptr errore)
{
    if (!errore) {
        FAvvioRiuscito = true;
        return;
    }
    try {
        std::rethrow_exception(errore);
    } catch (const std::exception &fallimento) {
        MostraErroreAvvio(QString::fromStdString(fallimento.what()));
    }
    // The event loop has not started yet and would miss a direct quit():
    // the request waits in the queue and ends the loop as soon as it runs.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

// Each display resolves the colour once, then shows its hex text (as
// ColorToHex gives it) and fills the swatch.
void TfrmMain::MostraColoreWindows(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    FUi->edtColoreFondoWindows->setText(QString::fromStdString(TestoEsadecimale(rgb)));
    FUi->shpColoreFondoWindows->ImpostaRiempimento(ColoreQt(rgb));
}

void TfrmMain::MostraColoreCorvida(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    FUi->edtColoreFondoCorvida->setText(QString::fromStdString(TestoEsadecimale(rgb)));
    FUi->shpColoreFondoCorvida->ImpostaRiempimento(ColoreQt(rgb));
}

void TfrmMain::MostraAssegnazioneAutomatica(bool attiva)
{
    const QSignalBlocker senzaComando(FUi->chkAssegnaAutomaticamente);
    FUi->chkAssegnaAutomaticamente->setChecked(attiva);
}

bool TfrmMain::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == FUi->edtColoreFondoCorvida && evento->type() == QEvent::KeyPress
        && edtColoreFondoCorvidaKeyDown(*static_cast<QKeyEvent *>(evento)))
        return true;
    if (oggetto == FUi->edtColoreFondoCorvida && evento->type() == QEvent::FocusOut) {
        // Leaving the box means moving to another control of this window;
        // switching to another window or opening a popup menu does not.
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            edtColoreFondoCorvidaExit();
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Another window or desk of the same user may have stored a new colour or
// switch while the focus was in another program: the window reads them again
// when it gets the focus back, so that what it shows, and what its commands
// assign, is what is stored. Losing the focus to a dialog of this window (the
// colour dialog, an error report) does not count: coming back from it reads
// nothing, and a failed read reported in a dialog cannot start another. The
// first activation after the start-up has just read them.
void TfrmMain::changeEvent(QEvent *evento)
{
    if (evento->type() == QEvent::ActivationChange && FAvvioRiuscito) {
        if (!isActiveWindow()) {
            FRileggiAlRitorno = QApplication::activeWindow() == nullptr;
        } else if (FRileggiAlRitorno) {
            FRileggiAlRitorno = false;
            EseguiComando(this, [this] { FStato.RileggiImpostazioni(); });
        }
    }
    QWidget::changeEvent(evento);
}

// A preview only: the swatch follows the text while it is a colour.
void TfrmMain::edtColoreFondoCorvidaChange(const QString &testo)
{
    if (const auto colore = HexToColor(testo.toStdString()))
        FUi->shpColoreFondoCorvida->ImpostaRiempimento(ColoreQt(*colore));
}

void TfrmMain::edtColoreFondoCorvidaExit()
{
    EseguiComando(this, [this] {
        const auto colore = HexToColor(FUi->edtColoreFondoCorvida->text().toStdString());
        if (!colore)
            MostraColoreCorvida(FStato.ColoreCorvida());
        else if (*colore != FStato.ColoreCorvida())
            FStato.ImpostaColoreCorvida(*colore);
    });
}

void TfrmMain::btnAssegnaNuovoColoreCorvidaClick()
{
    EseguiComando(this, [this] {
        QColorDialog ColorDialogCorvida(ColoreQt(ColorToRGB(FStato.ColoreCorvida())), this);
        ColorDialogCorvida.setObjectName(QStringLiteral("ColorDialogCorvida"));
        ColorDialogCorvida.setOption(QColorDialog::DontUseNativeDialog);
        if (ColorDialogCorvida.exec() == QDialog::Accepted)
            FStato.ImpostaColoreCorvida(ColoreDa(ColorDialogCorvida.selectedColor()));
    });
}

void TfrmMain::btnAssegnaFondoCorvidaAWindowsClick()
{
    EseguiComando(this, [this] { FStato.AssegnaFondoCorvidaAWindows(); });
}

void TfrmMain::chkAssegnaAutomaticamenteClick(bool attiva)
{
    EseguiComando(this, [this, attiva] { FStato.CambiaAssegnazioneAutomatica(attiva); });
}

void TfrmMain::btnChiudiClick()
{
    close();
}

// Enter stores the typed colour as leaving the box does; Escape puts back
// the stored colour and leaves the window open.
bool TfrmMain::edtColoreFondoCorvidaKeyDown(const QKeyEvent &tasto)
{
    switch (tasto.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        edtColoreFondoCorvidaExit();
        return true;
    case Qt::Key_Escape:
        MostraColoreCorvida(FStato.ColoreCorvida());
        return true;
    default:
        return false;
    }
}

// However the window is closed (Chiudi, the title bar, Alt+F4), a valid
// colour typed in the box is stored first, as leaving the box would. If
// that fails the failure is reported and the window stays open, showing
// what the failed command left; closing it again does not store again
// what was already tried.
void TfrmMain::closeEvent(QCloseEvent *evento)
{
    const auto colore = HexToColor(FUi->edtColoreFondoCorvida->text().toStdString());
    if (FAvvioRiuscito && colore && *colore != FStato.ColoreCorvida()) {
        bool riuscito = false;
        EseguiComando(this, [&] {
            FStato.ImpostaColoreCorvida(*colore);
            riuscito = true;
        });
        if (!riuscito) {
            evento->ignore();
            return;
        }
    }
    QWidget::closeEvent(evento);
}
