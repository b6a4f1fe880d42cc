#pragma once

#include <optional>
#include <string>

// The silent mode for logon scripts: runs the start-up with no window and no
// dialog, reports a failure on standard error, and returns the exit code
// (0 on success, 1 on failure).
int Sincronizza(int argc, char **argv, const std::optional<std::string> &parametri);
