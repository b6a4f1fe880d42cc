#pragma once

// Ends the process with the exit code, once every connection of the process
// is closed, without the database client's own exit handler; standard output
// and error are flushed first. For a program whose work ends with the
// connection (the silent mode): see fine_processo.cpp for why.
[[noreturn]] void TerminaDopoChiusuraConnessioni(int codice);
