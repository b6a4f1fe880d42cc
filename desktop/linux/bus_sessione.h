#pragma once

#include <optional>
#include <string>

// The user's session bus, only when one is already running. GIO starts one
// of its own (dbus-launch, dbus-daemon) when DBUS_SESSION_BUS_ADDRESS is unset
// and a display is reachable, as over ssh, from cron or under some logon
// managers, and whatever that bus then activates outlives this program.

// The address in DBUS_SESSION_BUS_ADDRESS, else the bus the user's session
// manager keeps in XDG_RUNTIME_DIR/bus; nothing when there is neither, or
// when the address would start a bus ("autolaunch:").
std::optional<std::string> IndirizzoBusSessione();

// Where no session bus runs, sets DBUS_SESSION_BUS_ADDRESS to an address
// that fails at once, so that no library of this process starts one (GIO for
// the settings backend, D-Bus clients of the window toolkit). Changes the
// environment: call it before any thread starts.
void EscludiAvvioBusSessione();
