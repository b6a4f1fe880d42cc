#include "colours/sfondo_gsettings.h"

// Cinnamon keeps its own copy of the GNOME background schema.
const TBackendSfondo &SfondoCinnamon()
{
    static const TSfondoGSettings backend("org.cinnamon.desktop.background");
    return backend;
}
