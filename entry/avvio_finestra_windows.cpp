#include "entry/finestra.h"

#include "parameters/processo.h"

// The window linked into the program itself.
int AvviaFinestra(int argc, char **argv, const char *parametri)
{
    const auto &password = PasswordDellAmbiente();
    return EseguiFinestra(argc, argv, parametri, password ? password->c_str() : nullptr);
}
