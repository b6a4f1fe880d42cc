#pragma once

#include "app/stato_main.h"
#include "desktop/desktop.h"
#include "logon/resoconto.h"
#include "parameters/parametri.h"
#include "sessione/istanza_unica.h"

#include <memory>

// What the follower (--follow, on Windows also /follow) does besides the
// logon: it is one per session, and after the logon's start-up it stays,
// with no window, registered for its user's event on the database server,
// bringing the desktop in line again at each change of the user's colour or
// switch (TStatoMain::Riallinea), until the session ends.

// The session's lock. Another follower of this session holding it ends the
// process with 0, saying so; a lock that cannot be made at all is said and
// does not stop following (nothing is returned then).
std::unique_ptr<TIstanzaUnica> IstanzaDellaSessione(TResoconto &resoconto);

// Follows after the logon's start-up, on the state it ran. Returns when the
// server cannot send events (said once: the colour stays the logon's);
// the end of the session ends the process.
void SeguiDopoIlLogon(const TParametri &parametri, TStatoMain &stato, TDesktop &desktop, TResoconto &resoconto);
