#pragma once

#include "colours/colore.h"

#include <QColor>

// A colour as Qt draws it; system colour references are resolved first.
QColor ColoreQt(TColor colore);

// The RGB value of a colour Qt gives back (the colour dialog's choice).
TColor ColoreDa(const QColor &colore);
