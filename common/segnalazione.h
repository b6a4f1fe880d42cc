#pragma once

#include <functional>
#include <string>

// Where a part that runs on its own reports a line that an administrator
// wants in the log (a failure nobody asked for, a server lost and found
// again): the caller says where it goes.
using TSegnalazione = std::function<void(const std::string &riga)>;
