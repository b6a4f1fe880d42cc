#pragma once

#include "colours/colore.h"

#include <QColor>

// An RGB value as Qt draws it (a system colour reference must be resolved
// first, with ColorToRGB).
QColor ColoreQt(TColor rgb);

// The RGB value of a colour Qt gives back (the colour dialog's choice).
TColor ColoreDa(const QColor &colore);
