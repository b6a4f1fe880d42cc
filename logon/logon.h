#pragma once

#include "desktop/desktop.h"

#include <optional>
#include <string>

// The logon without a window, one pipeline for its three modes, which differ
// only in what they are given:
//   Sincronizza (--sync): the settings read and written, the real desktop,
//       the failures and notices in the logs, then the end;
//   Verifica (--check): the settings opened to read only, the desktop run
//       dry, what a --sync would do now told line by line, then the end
//       (0 when a --sync would succeed);
//   Segui (--follow): as the sync, then the desktop kept in line with the
//       server's events until the session ends (one follower per session).
// Each ends the process with its exit code (0 on success, 1 on failure) as
// soon as the connections are closed, within a bounded time: 30 seconds for
// reading the parameters, then the connection's wait ("dbtimeout") plus 30
// seconds for the start-up.
enum class TModoLogon { Sincronizza, Verifica, Segui };

[[noreturn]] void EseguiLogon(TModoLogon modo, const std::optional<std::string> &parametri, TDesktop &desktop);
