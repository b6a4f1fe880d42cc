#include "entry/finestra.h"

// The window linked into the program itself.
int AvviaFinestra(int argc, char **argv, const char *parametri)
{
    return EseguiFinestra(argc, argv, parametri);
}
