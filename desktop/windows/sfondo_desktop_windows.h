#pragma once

#include "desktop/windows/chiave_registro_windows.h"
#include "colours/colore.h"
#include "desktop/desktop.h"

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

// The functions of the registry's colour as a whole, for the Windows tests
// and the desktop (desktop_windows.cpp).

// The colour the desktop shows in this session, when it is known. Nothing
// when the session's desktop keeps no colour of its own (no Background
// value, or one that is not three numbers from 0 to 255): it
// then counts as different from any colour.
std::optional<TColor> LeggiColoreFondoSessione();

// What LeggiColoreFondoSessione reads in this session, in Italian, for a
// person checking the desk: the backend and where it keeps the colour, and
// why it may have no colour to give (why the value read now gives none).
struct TDesktopSessione {
    std::string Nome;
    std::string MotivoSenzaColore;
};
TDesktopSessione DescriviDesktopSessione();

// The same colour; black when it is not known.
TColor LeggiColoreFondoWindows();

// Stores the colour for later logons, then shows it in the current session
// and tells running programs. Throws std::runtime_error when the store
// refuses the write or does not keep it; the session is then left untouched.
void ScriviColoreFondoWindows(TColor colore);
