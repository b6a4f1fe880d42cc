/*
 * Converts between TColor and QColor channel by channel; alpha is dropped coming back.
 */
#include "ui/colore_qt.h"

QColor ColoreQt(TColor rgb)
{
    return QColor(Rosso(rgb), Verde(rgb), Blu(rgb));
}

TColor ColoreDa(const QColor &colore)
{
    return RGBColore(colore.red(), colore.green(), colore.blue());
}
