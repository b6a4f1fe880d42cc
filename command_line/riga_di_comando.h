#pragma once

#include "command_line/argomenti.h"

#include <memory>

// The process's arguments as UTF-8 text, read the platform's way: on Windows
// from the wide command line (main's argv there is in the ANSI code page,
// which loses every character the code page lacks), elsewhere main's own
// argv. One file per platform implements it.
class TRigaDiComando
{
public:
    TRigaDiComando(int argc, char **argv);
    ~TRigaDiComando();
    TRigaDiComando(const TRigaDiComando &) = delete;
    TRigaDiComando &operator=(const TRigaDiComando &) = delete;

    int Argc() const;
    // The arguments, writable in place, followed by a null pointer. An
    // element may be pointed elsewhere; the memory it first pointed at stays.
    char **Argv();

    // Makes the command line that other processes read (the process list)
    // show what has been overwritten in the memory Argv() first pointed at.
    // Where that memory is the command line itself (Linux) there is nothing
    // to do.
    void RendiVisibiliLeModifiche();

private:
    struct TDati;
    std::unique_ptr<TDati> FDati;
};

// What the entry does first: takes ISC_PASSWORD out of the environment
// (PrendiPasswordDellAmbiente), hides the password wherever the process list
// shows the arguments (ProteggiArgomenti), then reads them.
TArgomenti LeggiArgomentiDelProcesso(TRigaDiComando &riga);
