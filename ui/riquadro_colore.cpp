#include "ui/riquadro_colore.h"

#include "colours/sfondo_desktop.h"
#include "ui/colore_qt.h"

#include <QPainter>

namespace {

// Qt's palette has no window-frame role, so the outline takes the system's
// window-frame colour (system colour 6, as Windows numbers them) through the
// colours layer.
constexpr TColor ColoreCornice = static_cast<TColor>(0xFF000006u);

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
    painter.setPen(ColoreQt(ColorToRGB(ColoreCornice)));
    painter.setBrush(FRiempimento.isValid() ? FRiempimento : palette().color(QPalette::Button));
    // A one-pixel outline on the outermost pixels, the fill inside it.
    const QRect bordo = rect().adjusted(0, 0, -1, -1);
    painter.drawRect(bordo);
    if (!FRiempimento.isValid())
        painter.drawLine(bordo.bottomLeft(), bordo.topRight());
}
