#include "ui/finestra_main.h"

#include "colours/testo_colore.h"
#include "ui/colore_qt.h"
#include "ui/rapporto_errori.h"
#include "ui_frmMain.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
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

TFinestraMain::TFinestraMain(const std::optional<std::string> &parametri, QWidget *parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TfrmMain>()), FfrmMain(*this)
{
    FUi->setupUi(this);
    ImpostaAspetto();
    CollegaComandi();
    FormCreate(parametri);
}

TFinestraMain::~TFinestraMain() = default;

void TFinestraMain::ImpostaAspetto()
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

void TFinestraMain::CollegaComandi()
{
    connect(FUi->edtColoreFondoCorvida, &QLineEdit::textChanged, this,
            &TFinestraMain::edtColoreFondoCorvidaChange);
    FUi->edtColoreFondoCorvida->installEventFilter(this);
    connect(FUi->btnAssegnaNuovoColoreCorvida, &QPushButton::clicked, this,
            &TFinestraMain::btnAssegnaNuovoColoreCorvidaClick);
    connect(FUi->btnAssegnaFondoCorvidaAWindows, &QPushButton::clicked, this,
            &TFinestraMain::btnAssegnaFondoCorvidaAWindowsClick);
    // toggled, not clicked: the command also runs when the state is set from code.
    connect(FUi->chkAssegnaAutomaticamente, &QCheckBox::toggled, this,
            &TFinestraMain::chkAssegnaAutomaticamenteClick);
    connect(FUi->btnChiudi, &QPushButton::clicked, this, &TFinestraMain::btnChiudiClick);
}

void TFinestraMain::FormCreate(const std::optional<std::string> &parametri)
{
    try {
        FfrmMain.FormCreate(parametri);
        FAvvioRiuscito = true;
    } catch (const std::exception &errore) {
        MostraErroreAvvio(QString::fromStdString(errore.what()));
        // The event loop has not started yet and would miss a direct quit():
        // the request waits in the queue and ends the loop as soon as it runs.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
}

void TFinestraMain::MostraColoreWindows(TColor colore)
{
    FUi->edtColoreFondoWindows->setText(QString::fromStdString(ColorToHex(colore)));
    FUi->shpColoreFondoWindows->ImpostaRiempimento(ColoreQt(colore));
}

void TFinestraMain::MostraColoreCorvida(TColor colore)
{
    FUi->edtColoreFondoCorvida->setText(QString::fromStdString(ColorToHex(colore)));
    FUi->shpColoreFondoCorvida->ImpostaRiempimento(ColoreQt(colore));
}

void TFinestraMain::MostraAssegnazioneAutomatica(bool attiva)
{
    FUi->chkAssegnaAutomaticamente->setChecked(attiva);
}

bool TFinestraMain::eventFilter(QObject *oggetto, QEvent *evento)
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

// A preview only: the swatch follows the text while it is a colour.
void TFinestraMain::edtColoreFondoCorvidaChange(const QString &testo)
{
    if (const auto colore = HexToColor(testo.toStdString()))
        FUi->shpColoreFondoCorvida->ImpostaRiempimento(ColoreQt(*colore));
}

void TFinestraMain::edtColoreFondoCorvidaExit()
{
    EseguiComando(this, [this] {
        const auto colore = HexToColor(FUi->edtColoreFondoCorvida->text().toStdString());
        if (!colore)
            MostraColoreCorvida(FfrmMain.ColoreCorvida());
        else if (*colore != FfrmMain.ColoreCorvida())
            FfrmMain.ImpostaColoreCorvida(*colore);
    });
}

void TFinestraMain::btnAssegnaNuovoColoreCorvidaClick()
{
    EseguiComando(this, [this] {
        QColorDialog ColorDialogCorvida(ColoreQt(FfrmMain.ColoreCorvida()), this);
        ColorDialogCorvida.setObjectName(QStringLiteral("ColorDialogCorvida"));
        ColorDialogCorvida.setOption(QColorDialog::DontUseNativeDialog);
        if (ColorDialogCorvida.exec() == QDialog::Accepted)
            FfrmMain.ImpostaColoreCorvida(ColoreDa(ColorDialogCorvida.selectedColor()));
    });
}

void TFinestraMain::btnAssegnaFondoCorvidaAWindowsClick()
{
    EseguiComando(this, [this] { FfrmMain.AssegnaFondoCorvidaAWindows(); });
}

void TFinestraMain::chkAssegnaAutomaticamenteClick(bool attiva)
{
    EseguiComando(this, [this, attiva] { FfrmMain.CambiaAssegnazioneAutomatica(attiva); });
}

void TFinestraMain::btnChiudiClick()
{
    close();
}

// Enter stores the typed colour as leaving the box does; Escape puts back
// the stored colour and leaves the window open.
bool TFinestraMain::edtColoreFondoCorvidaKeyDown(const QKeyEvent &tasto)
{
    switch (tasto.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        edtColoreFondoCorvidaExit();
        return true;
    case Qt::Key_Escape:
        MostraColoreCorvida(FfrmMain.ColoreCorvida());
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
void TFinestraMain::closeEvent(QCloseEvent *evento)
{
    const auto colore = HexToColor(FUi->edtColoreFondoCorvida->text().toStdString());
    if (FAvvioRiuscito && colore && *colore != FfrmMain.ColoreCorvida()) {
        bool riuscito = false;
        EseguiComando(this, [&] {
            FfrmMain.ImpostaColoreCorvida(*colore);
            riuscito = true;
        });
        if (!riuscito) {
            evento->ignore();
            return;
        }
    }
    QWidget::closeEvent(evento);
}
