#include "ui/riquadro_colore.h"

#include "ui/colore_qt.h"

#include <QPainter>

namespace {

// Qt's palette has no window-frame role: the outline takes the grey that the
// Windows window draws around its swatches (its window-frame colour).
constexpr TColor ColoreCornice = RGBColore(0x64, 0x64, 0x64);

} // namespace

TRiquadroColore::TRiquadroColore(QWidget *parent) : QWidget(parent) {}

void TRiquadroColore::ImpostaRiempimento(const QColor &colore)
{
    if (colore == FRiempimento)
        return;
    FRiempimento = colore;
    update();
}

void TRiquadroColore::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(ColoreQt(ColoreCornice));
    painter.setBrush(FRiempimento.isValid() ? FRiempimento : palette().color(QPalette::Button));
    // A one-pixel outline on the outermost pixels, the fill inside it.
    const QRect bordo = rect().adjusted(0, 0, -1, -1);
    painter.drawRect(bordo);
    if (!FRiempimento.isValid())
        painter.drawLine(bordo.bottomLeft(), bordo.topRight());
}
