#pragma once

#include <memory>

// One follower per user session: a lock that belongs to the session and goes
// with the process, however it ends. One file per platform: on Linux a file
// lock in the user's runtime folder (XDG_RUNTIME_DIR), named for the display;
// on Windows a named mutex in the session's namespace.
class TIstanzaUnica
{
public:
    virtual ~TIstanzaUnica() = default;
};

// The lock, or nothing when another follower of this session holds it. Throws
// with the reason when the lock cannot be made at all.
std::unique_ptr<TIstanzaUnica> PrendiIstanzaUnica();
