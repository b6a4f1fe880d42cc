#include "ui/colore_qt.h"

#include "colours/sfondo_desktop.h"

QColor ColoreQt(TColor colore)
{
    const TColor rgb = ColorToRGB(colore);
    return QColor(Rosso(rgb), Verde(rgb), Blu(rgb));
}

TColor ColoreDa(const QColor &colore)
{
    return RGBColore(colore.red(), colore.green(), colore.blue());
}
