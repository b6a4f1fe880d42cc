#include "ui/riquadro_colore.h"

#include <QPainter>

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
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(FRiempimento);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
