#include "settings/fine_processo.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

// The Firebird client (3.0) shuts itself down from an exit handler of its
// own (fb_shutdown). Its remote provider, before it force-closes the ports
// still open, sleeps 50 ms to let other threads finish with them, and it
// does so whenever the process ever connected: its list of ports, once made,
// stays even when the last port has been closed. Every logon would wait that
// long after its work is done.
//
// Once every connection is closed, that handler has nothing left to do for
// the data: each transaction was committed (or rolled back) by its own
// operation and the server answered; the detach was answered too; no port is
// open and the client buffers nothing. What remains is freeing memory, its
// timer thread and plugins, which the end of the process does as well. So
// after a clean close the process may end here at once.
//
// Any other exit handler is skipped as well, so the caller must have nothing
// pending elsewhere: the desktop layer flushes its own writes (g_settings_sync,
// XSync) before it returns.
void TerminaDopoChiusuraConnessioni(int codice)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(codice);
}
