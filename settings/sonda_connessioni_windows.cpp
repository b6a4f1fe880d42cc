#include "settings/sonda_connessioni.h"

// The client's sockets are not the process's to list here: the system's
// keepalive default stands.
void SondaConnessioniTcp(std::chrono::seconds) {}
