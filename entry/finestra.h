#pragma once

// The window mode, from the entry's side: one function with a plain C
// signature, so that the window and its toolkit can live in a module loaded
// only when a window is wanted.
//
// Runs the program with its window: the start-up, the window until it is
// closed; returns the exit code. `parametri` is the parameter text of the
// command line, or null when there was none; `passwordAmbiente` the
// ISC_PASSWORD that the program took out of its environment, or null.
extern "C" int EseguiFinestra(int argc, char **argv, const char *parametri, const char *passwordAmbiente);

// Runs EseguiFinestra where the platform keeps it: loaded from the window
// module (Linux), or linked into the program (Windows). One file per platform.
int AvviaFinestra(int argc, char **argv, const char *parametri);
