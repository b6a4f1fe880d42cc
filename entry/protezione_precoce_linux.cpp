#include "app/argomenti.h"

// The C library runs the executable's pre-initialisers with the process's
// own argc and argv right after loading, before any shared library's
// initialisers: the earliest point where the program can hide the password.
namespace {

void ProteggiAllAvvio(int argc, char **argv, char **)
{
    ProteggiArgomenti(argc, argv);
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const ProteggiArgomentiPrecoce)(int, char **, char **) =
    &ProteggiAllAvvio;

} // namespace
