#include "ui/riquadro_colore.h"

#include "colours/colore.h"
#include "colours/sfondo_desktop.h"

#include <QPainter>

namespace {

// Qt's palette has no window-frame role, so the outline takes the system
// colour COLOR_WINDOWFRAME (index 6) through the colours layer.
constexpr TColor clWindowFrame = static_cast<TColor>(0xFF000006u);

QColor ColoreCornice()
{
    const TColor rgb = ColorToRGB(clWindowFrame);
    return QColor(Rosso(rgb), Verde(rgb), Blu(rgb));
}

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
    painter.setPen(ColoreCornice());
    painter.setBrush(FRiempimento);
    // A one-pixel outline on the outermost pixels, the fill inside it.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
