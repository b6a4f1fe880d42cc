#include "settings/socket_apertura.h"

// Windows offers no list of the process's own sockets: an opening that
// stops halfway is bounded there only by the client's connection timeout,
// which covers the server's first answer.
TSocketApertura::TSocketApertura() = default;

void TSocketApertura::Taglia(const std::string &) const {}
