#include "ui/finestra_main.h"

#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "ui/rapporto_errori.h"
#include "ui_frmMain.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScreen>

namespace {

QColor ColoreQt(TColor rgb)
{
    return QColor(Rosso(rgb), Verde(rgb), Blu(rgb));
}

TColor ColoreDa(const QColor &colore)
{
    return RGBColore(colore.red(), colore.green(), colore.blue());
}

QFont CarattereFinestra()
{
    const QString famiglia = QStringLiteral("Segoe UI");
    QFont carattere = QFontDatabase::hasFamily(famiglia)
        ? QFont(famiglia)
        : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    carattere.setPointSize(9);
    return carattere;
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
    // A fixed dialog frame with only the close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(480, 246);
    setFont(CarattereFinestra());

    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, tavolozza.color(QPalette::Button));
    setPalette(tavolozza);
    setAutoFillBackground(true);

    if (const QScreen *schermo = screen())
        move(schermo->availableGeometry().center() - rect().center());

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
        QMessageBox::critical(nullptr, QStringLiteral("Error"),
                              QString::fromUtf8(TestoAvvioFallito.data(),
                                                static_cast<qsizetype>(TestoAvvioFallito.size()))
                                  + QString::fromStdString(errore.what()));
        // quit() before the event loop runs would be lost: queue it.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
}

void TFinestraMain::MostraColoreWindows(TColor colore)
{
    FUi->edtColoreFondoWindows->setText(QString::fromStdString(ColorToHex(colore)));
    FUi->shpColoreFondoWindows->ImpostaRiempimento(ColoreQt(ColorToRGB(colore)));
}

void TFinestraMain::MostraColoreCorvida(TColor colore)
{
    FUi->edtColoreFondoCorvida->setText(QString::fromStdString(ColorToHex(colore)));
    FUi->shpColoreFondoCorvida->ImpostaRiempimento(ColoreQt(ColorToRGB(colore)));
}

void TFinestraMain::MostraAssegnazioneAutomatica(bool attiva)
{
    FUi->chkAssegnaAutomaticamente->setChecked(attiva);
}

bool TFinestraMain::eventFilter(QObject *oggetto, QEvent *evento)
{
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
        QColorDialog ColorDialogCorvida(ColoreQt(ColorToRGB(FfrmMain.ColoreCorvida())), this);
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
