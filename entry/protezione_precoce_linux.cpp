#include "command_line/argomenti.h"
#include "parameters/processo.h"

#include <sys/prctl.h>

// The C library runs the executable's pre-initialisers with the process's
// own argc and argv right after loading, before any shared library's
// initialisers: the earliest point where the program can hide the password,
// and take ISC_PASSWORD out of the environment before any library could
// start a process that inherits it.
namespace {

void ProteggiAllAvvio(int argc, char **argv, char **ambiente)
{
    // Every run may come to hold the database password (the command line,
    // ISC_PASSWORD, a password file): no core file, and no ptrace,
    // /proc/PID/mem or environ for other processes of the same user.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    PrendiPasswordDellAmbiente(ambiente);
    ProteggiArgomenti(argc, argv);
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const ProteggiArgomentiPrecoce)(int, char **, char **) =
    &ProteggiAllAvvio;

} // namespace
