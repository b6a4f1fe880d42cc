#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Firebird {
class IAttachment;
class IProvider;
} // namespace Firebird

// How an opening ended: the connection, or the client's failure.
struct TEsitoApertura {
    Firebird::IAttachment *connessione = nullptr;
    std::string testo; // the client's text of the failure
    std::vector<std::intptr_t> codici;
    // The server did not answer within the bound: the opening was cut, or
    // left to end on its own.
    bool scaduta = false;
};

// Opens a connection through the client; the caller waits at most `limite`
// for it, whatever the server does half-way. One file per platform: Linux
// shuts down the opening's socket, which makes the client return; Windows,
// which has no list of the process's sockets, leaves the opening to end on
// a thread of its own, which closes the connection if it comes later, unless
// the process ends at the bound (below). `fallimentoScaduta` is the failure
// the caller reports when the bound passes.
TEsitoApertura ApriConnessioneLimitata(Firebird::IProvider *provider, const std::string &nome,
                                       const std::vector<unsigned char> &parametri, std::chrono::seconds limite,
                                       const std::string &fallimentoScaduta);

// For a process that, once an opening passed its bound, has nothing left to
// do but report the failure and end (the logon): `fine` reports it, and must
// not return. Windows then opens on the caller's thread, with no thread
// started for it (under Wine a thread costs a logon several milliseconds),
// and an opening still waiting at the bound ends the process through `fine`
// with `fallimentoScaduta`. Linux, which cuts the opening, needs none. Given
// once, before the first opening.
using TFineAperturaScaduta = void (*)(const std::string &fallimento);
void ImpostaFineAperturaScaduta(TFineAperturaScaduta fine);
