#include "colours/sfondo_gsettings.h"

// MATE's file manager draws the desktop from this schema. Its default
// shading is a vertical gradient, so the solid shading matters here.
const TBackendSfondo &SfondoMate()
{
    static const TSfondoGSettings backend("org.mate.background");
    return backend;
}
