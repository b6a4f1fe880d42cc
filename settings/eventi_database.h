#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Firebird {
class IEvents;
}
class TDatabase;

// The trigger on TABX that posts an event when one of a user's two settings
// changes (packaging/tabx-eventi.sql).
inline constexpr const char *NomeTriggerEventi = "TABX_EVENTI_VELATURO";

// The event the trigger posts for a user code: "velaturo_7", and
// "velaturo_0" for the rows of no user (a code of 0 or less).
std::string NomeEventoUtente(std::int32_t utente);

// Whether TABX has the trigger, active, as the system tables say.
bool TriggerEventiPresente(TDatabase &database);

// A registration for one event of the server on an open connection, through
// the client's own event channel: the server calls back when a transaction
// that posted the event commits, and nothing runs in between. The
// notification runs on the client's thread and must be short (set a flag,
// wake a waiting thread).
class TEventiDatabase
{
public:
    enum class TNotifica {
        Evento,          // the event was posted: call Rinnova for the next one
        ConnessionePersa // the server or the network dropped the event channel
    };
    using TAvviso = std::function<void(TNotifica)>;

    // Registers. Throws TErroreDatabase when the server refuses, for example
    // when its event port cannot be reached (ConnessionePersa() false), or
    // when the connection was lost (true).
    TEventiDatabase(TDatabase &database, const std::string &nome, TAvviso avviso);
    // Cancels the registration when the connection is still there.
    ~TEventiDatabase();
    TEventiDatabase(const TEventiDatabase &) = delete;
    TEventiDatabase &operator=(const TEventiDatabase &) = delete;

    // Registers again after an Evento, with the counts the server last sent:
    // an event posted since then is notified at once, none is lost.
    void Rinnova();

private:
    class TRichiamo;
    // Gives up the owner's reference to the callback.
    struct TRilascioRichiamo {
        void operator()(TRichiamo *richiamo) const;
    };
    void Registra();

    TDatabase &FDatabase;
    std::unique_ptr<TRichiamo, TRilascioRichiamo> FRichiamo;
    Firebird::IEvents *FEventi = nullptr;
};
