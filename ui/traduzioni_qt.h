#pragma once

class QCoreApplication;

// Qt's own texts (the colour dialog, the buttons of the message boxes) in
// Italian, like the window's captions, whatever the user's language. They
// come from Qt's translations folder; without them Qt's texts stay in
// English.
void CaricaTraduzioniQt(QCoreApplication &applicazione);
