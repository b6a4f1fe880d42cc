#include "colours/sfondo_gsettings.h"

// GNOME, Unity and GNOME Flashback draw the desktop from this schema.
const TBackendSfondo &SfondoGnome()
{
    static const TSfondoGSettings backend("org.gnome.desktop.background");
    return backend;
}
