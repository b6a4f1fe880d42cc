#include "command_line/argomenti.h"
#include "parameters/processo.h"

// The C library runs the executable's pre-initialisers with the process's
// own argc and argv right after loading, before any shared library's
// initialisers: the earliest point where the program can hide the password,
// and take ISC_PASSWORD out of the environment before any library could
// start a process that inherits it.
namespace {

void ProteggiAllAvvio(int argc, char **argv, char **ambiente)
{
    PrendiPasswordDellAmbiente(ambiente);
    ProteggiArgomenti(argc, argv);
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const ProteggiArgomentiPrecoce)(int, char **, char **) =
    &ProteggiAllAvvio;

} // namespace
