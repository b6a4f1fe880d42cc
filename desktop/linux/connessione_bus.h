#pragma once

#include <gio/gio.h>

#include <memory>

// A private GDBus connection to the session bus, with the owners GLib's
// objects need. Kept apart from the rest because GLib's headers clash with
// Qt's.

struct LiberaVariant {
    void operator()(GVariant *valore) const { g_variant_unref(valore); }
};
struct LiberaErrore {
    void operator()(GError *errore) const { g_error_free(errore); }
};
struct ChiudiConnessione {
    void operator()(GDBusConnection *connessione) const
    {
        g_dbus_connection_close_sync(connessione, nullptr, nullptr);
        g_object_unref(connessione);
    }
};

using TVariant = std::unique_ptr<GVariant, LiberaVariant>;
using TErrore = std::unique_ptr<GError, LiberaErrore>;
using TConnessione = std::unique_ptr<GDBusConnection, ChiudiConnessione>;

// A connection of this process's own to the session bus that runs (see
// desktop/linux/bus_sessione.h), opened within attesaMs milliseconds; nothing when
// there is no bus or it does not answer in time. GDBus bounds its method
// calls itself, but not opening a connection.
TConnessione ApriBusSessione(int attesaMs);

