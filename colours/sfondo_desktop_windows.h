#pragma once

#include "colours/chiave_registro_windows.h"
#include "colours/colore.h"
#include "colours/desktop.h"

#include <optional>
#include <string>

// The Windows backend of sfondo_desktop.h past the opening of the registry
// key "Control Panel\Colors": the functions of sfondo_desktop.h open the
// key and go on here. Nothing in place of the key stands for a key that did
// not open.

// The "Background" value as read: the colour it holds, or, when it holds
// none, why not, in Italian.
using TSfondoLetto = TColoreDesktop;

// No colour when there is no key, no "Background" value (also when the key
// has been deleted since it was opened), or a text that, blanks around it
// aside, is not three numbers from 0 to 255 (TestoRegistroInColore); throws
// when the value is not text.
TSfondoLetto LeggiSfondoDallaChiave(const std::optional<TChiaveRegistro> &chiave);
// The same for the current user's key.
TSfondoLetto LeggiSfondoDellaSessione();

// Writes "R G B" to the key, closes it, then sets COLOR_BACKGROUND for the
// current logon and posts WM_SYSCOLORCHANGE to all top-level windows. A
// write that fails throws with the system's message before the session is
// touched; no key skips the write only.
void ScriviColoreFondoNellaChiave(std::optional<TChiaveRegistro> chiave, TColor colore);
