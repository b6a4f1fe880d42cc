#pragma once

#include "colours/desktop.h"

#include <optional>
#include <string>

// The follow mode ("--follow", on Windows also "/follow"): runs the logon's
// start-up as the silent mode does (EseguiAvvioAlLogon), then stays, with no
// window, registered for its user's event on the database server, and brings
// the desktop in line again at each change of the user's colour or switch
// (TStatoMain::Riallinea), until the session ends. One per session: a second
// one says so and ends with 0. Failures go where the silent mode's go; when
// the server cannot send events it says so once, in the system's log too,
// and ends with 0, the logon's sync done.
[[noreturn]] void Segui(const std::optional<std::string> &parametri, TDesktop &desktop);
