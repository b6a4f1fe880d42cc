#pragma once

#include <functional>
#include <memory>

// Tells when the user's session ends, for a process that must end with it.
// One file per platform: on Linux, the session's X display or its session bus
// closing the connection (a thread asleep in poll, woken only then); SIGTERM
// and SIGHUP end the process as their default action does. On Windows, the
// end of the logon session (WM_ENDSESSION to a hidden window of a thread of
// its own).
class TFineSessione
{
public:
    // `allaFine` runs once, on the watching thread, when the session ends.
    explicit TFineSessione(std::function<void()> allaFine);
    // Stops watching.
    ~TFineSessione();
    TFineSessione(const TFineSessione &) = delete;
    TFineSessione &operator=(const TFineSessione &) = delete;

    struct TDati;

private:
    std::unique_ptr<TDati> FDati;
};
