#pragma once

#include <cstdint>
#include <string>

// What the three modes of the logon share: their time limits and the
// texts that name what went wrong.

// A logon script must not wait for ever: the start-up gets the connection's
// wait plus this much for everything else, and reading the parameters (the
// system's user database may be on the network) gets this much alone.
inline constexpr int MargineSecondi = 30;

// The failure at the time limit: names what did not answer, a database
// server that a call is still waiting for, else the desktop (the only other
// step that talks to another process).
std::string MessaggioTempoScaduto(int secondi);

// The failure when the parameters could not be read within MargineSecondi.
std::string MessaggioParametriNonLetti();
