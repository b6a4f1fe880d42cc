/*
 * Opens the session bus connection under a time limit: a helper thread sleeps on a condition
 * variable and, if the time runs out first, cancels the blocking GDBus call through a
 * GCancellable.
 */
#include "desktop/linux/connessione_bus.h"

#include "desktop/linux/bus_sessione.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct LiberaOggetto {
    void operator()(gpointer oggetto) const { g_object_unref(oggetto); }
};

// Cancels a GCancellable when a time runs out, unless destroyed first.
class TAnnullaDopo
{
public:
    explicit TAnnullaDopo(std::chrono::milliseconds attesa)
        : FAnnulla(g_cancellable_new()), FFilo([this, attesa] { Attendi(attesa); })
    {
    }
    ~TAnnullaDopo()
    {
        {
            const std::lock_guard blocco(FMutex);
            // Set under the lock, so that the change cannot fall between the waiting thread's test
            // and its sleep and go unnoticed.
            FFinito = true;
        }
        FCondizione.notify_one();
        FFilo.join();
    }
    TAnnullaDopo(const TAnnullaDopo &) = delete;
    TAnnullaDopo &operator=(const TAnnullaDopo &) = delete;

    GCancellable *Annulla() const { return FAnnulla.get(); }

private:
    void Attendi(std::chrono::milliseconds attesa)
    {
        std::unique_lock blocco(FMutex);
        if (!FCondizione.wait_for(blocco, attesa, [this] { return FFinito; }))
            g_cancellable_cancel(FAnnulla.get());
    }

    std::unique_ptr<GCancellable, LiberaOggetto> FAnnulla;
    std::mutex FMutex;
    std::condition_variable FCondizione;
    bool FFinito = false;
    // Declared last because members are built in this order, and the new thread uses the ones
    // above at once.
    std::thread FFilo;
};

} // namespace

TConnessione ApriBusSessione(int attesaMs)
{
    const auto indirizzo = IndirizzoBusSessione();
    if (!indirizzo)
        return nullptr;
    // Lives until the call below has returned; its destructor then wakes the thread and joins it,
    // so a quick answer does not wait out attesaMs.
    const TAnnullaDopo limite{std::chrono::milliseconds(attesaMs)};
    return TConnessione(g_dbus_connection_new_for_address_sync(
        indirizzo->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                          | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, limite.Annulla(), nullptr));
}
