#pragma once

#include <chrono>

// For a process that keeps connections open and idle for hours (the
// follower): has the system probe every TCP connection of the process after
// `silenzio` with no traffic, and give it up after a few probes with no
// answer. A server or network gone without a word (a cable, a firewall that
// forgets the connection) then fails the connection within about twice
// `silenzio`, which wakes the client's thread waiting on it; the process
// itself wakes for none of the probes. The client already asks for probes,
// after the system's default two hours. One file per platform: Linux sets the
// sockets' keepalive times; Windows, which has no list of the process's
// sockets, keeps the system's default.
void SondaConnessioniTcp(std::chrono::seconds silenzio);
