#pragma once

#include <optional>
#include <string>

// The silent mode for logon scripts: runs the start-up with no window and no
// dialog, reports a failure on standard error, and returns the exit code
// (0 on success, 1 on failure). It ends within a bounded time: the
// connection's wait ("dbtimeout") plus 30 seconds.
int Sincronizza(const std::optional<std::string> &parametri);
