#include "desktop/sessione_desktop.h"

// The registry and the system colours are there in every Windows session.
std::optional<std::string> SessioneSenzaDesktop()
{
    return std::nullopt;
}
