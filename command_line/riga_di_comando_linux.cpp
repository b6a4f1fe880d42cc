// The arguments are main's own: the kernel shows their memory as
// /proc/PID/cmdline, so what is overwritten there is hidden already.
#include "command_line/riga_di_comando.h"

struct TRigaDiComando::TDati {
    int argc;
    char **argv;
};

TRigaDiComando::TRigaDiComando(int argc, char **argv) : FDati(new TDati{argc, argv}) {}

TRigaDiComando::~TRigaDiComando() = default;

int TRigaDiComando::Argc() const
{
    return FDati->argc;
}

char **TRigaDiComando::Argv()
{
    return FDati->argv;
}

void TRigaDiComando::RendiVisibiliLeModifiche() {}
