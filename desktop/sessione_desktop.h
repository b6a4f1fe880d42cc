#pragma once

#include <chrono>
#include <optional>
#include <string>

// The session's desktop as a whole, beside sfondo_desktop.h: whether any
// backend knows it.

// Why nothing can be read or assigned in this session, when no backend of
// this platform knows it (on Linux a session that names no known desktop in
// XDG_CURRENT_DESKTOP and has no X display, such as a Wayland compositor
// with no settings service): one Italian sentence naming the session.
// Nothing when a backend knows the session.
std::optional<std::string> SessioneSenzaDesktop();
