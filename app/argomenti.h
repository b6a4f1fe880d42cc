#pragma once

#include <optional>
#include <string>

// What the process was started with: the parameter text (the first
// argument) and whether the second asks for the silent mode.
struct TArgomenti {
    std::optional<std::string> Parametri;
    bool Silenzioso = false;
};

TArgomenti LeggiArgomenti(int argc, char **argv);

// Overwrites the database password wherever it appears in the process's own
// arguments, so that other users cannot read it from the process list.
void NascondiPassword(int argc, char **argv);
