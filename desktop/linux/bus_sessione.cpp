#include "desktop/linux/bus_sessione.h"

#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

// GIO and libdbus both refuse this transport without trying anything else.
constexpr const char *NessunBus = "disabled:";

bool AvviaUnBus(std::string_view indirizzo)
{
    // An address list is tried in order; any autolaunch entry in it may
    // start a bus.
    return indirizzo.find("autolaunch:") != std::string_view::npos;
}

} // namespace

std::optional<std::string> IndirizzoBusSessione()
{
    if (const char *indirizzo = std::getenv("DBUS_SESSION_BUS_ADDRESS"); indirizzo != nullptr && *indirizzo != '\0') {
        if (AvviaUnBus(indirizzo) || std::string_view(indirizzo) == NessunBus)
            return std::nullopt;
        return indirizzo;
    }
    // The bus of the user's systemd session, as GIO itself looks for it.
    const char *cartella = std::getenv("XDG_RUNTIME_DIR");
    if (cartella == nullptr || *cartella == '\0')
        return std::nullopt;
    const std::string percorso = std::string(cartella) + "/bus";
    struct stat stato {};
    if (stat(percorso.c_str(), &stato) != 0 || !S_ISSOCK(stato.st_mode) || stato.st_uid != getuid())
        return std::nullopt;
    gchar *valore = g_dbus_address_escape_value(percorso.c_str());
    std::string indirizzo = std::string("unix:path=") + valore;
    g_free(valore);
    return indirizzo;
}

void EscludiAvvioBusSessione()
{
    const auto indirizzo = IndirizzoBusSessione();
    setenv("DBUS_SESSION_BUS_ADDRESS", indirizzo ? indirizzo->c_str() : NessunBus, 1);
}
