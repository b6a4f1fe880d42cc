#pragma once

#include "colours/desktop.h"

#include <optional>
#include <string>

// The silent mode for logon scripts: runs the start-up with no window and no
// dialog, reports a failure on standard error, and ends the process with the
// exit code (0 on success, 1 on failure) as soon as the connection is closed.
// It ends within a bounded time: 30 seconds for reading the parameters, then
// the connection's wait ("dbtimeout") plus 30 seconds for the start-up.
[[noreturn]] void Sincronizza(const std::optional<std::string> &parametri, TDesktop &desktop);
