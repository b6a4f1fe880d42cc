#pragma once

#include <set>
#include <string>

// While the client opens a connection it has no handle that could close the
// connection from another thread. To cut an opening that waits too long,
// the process shuts down the socket itself, as the client's own forced
// close does: the waiting call then sees the connection closed and returns.
// Linux only (apertura_connessione_linux.cpp).
class TSocketApertura
{
public:
    // Notes the sockets that the process has before the opening.
    TSocketApertura();

    // Shuts down, both ways, the TCP sockets opened since and connected to
    // the server's port; `server` is the client's "host[/port]" (the port
    // may be a service name; without one, the client's default 3050).
    void Taglia(const std::string &server) const;

private:
    std::set<unsigned long long> FPrima;
};
