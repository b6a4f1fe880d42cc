/*
 * Reads and writes the properties of one xfconf channel through synchronous D-Bus calls on a
 * connection of its own. Writes go through Imposta, which wraps the value for SetProperty; reads
 * fetch the channel's whole dictionary and pick from it. Both end in Chiama, which turns a D-Bus
 * error into a std::runtime_error. The connection opened by the constructor serves every call
 * until the destructor closes it.
 */
#include "tests/support/desktop_test.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr const char *Canale = "xfce4-desktop";

using TVariant = std::unique_ptr<GVariant, decltype(&g_variant_unref)>;

// The call takes over `argomenti` when it is a fresh, floating GVariant, so callers build it
// inline and never unref it. A null `risposta` accepts a reply of any type; otherwise a mismatch
// is an error like any other. The wait is capped at 10 seconds.
TVariant Chiama(GDBusConnection *connessione, const char *metodo, GVariant *argomenti,
                const char *risposta)
{
    GError *errore = nullptr;
    GVariant *risultato = g_dbus_connection_call_sync(
        connessione, "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", metodo, argomenti,
        risposta ? G_VARIANT_TYPE(risposta) : nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &errore);
    if (errore != nullptr) {
        // Copied first, because g_error_free releases the text that the exception needs.
        const std::string messaggio = errore->message;
        g_error_free(errore);
        throw std::runtime_error(std::string("xfconf ") + metodo + ": " + messaggio);
    }
    return {risultato, &g_variant_unref};
}

void Imposta(GDBusConnection *connessione, const std::string &proprieta, GVariant *valore)
{
    Chiama(connessione, "SetProperty", g_variant_new("(ssv)", Canale, proprieta.c_str(), valore), nullptr);
}

// The property's value, or nothing when the channel does not have it.
TVariant Leggi(GDBusConnection *connessione, const std::string &proprieta)
{
    // Fetching everything makes an absent property a null lookup instead of a D-Bus error, so an
    // exception from here means that the call itself failed.
    const TVariant tutte = Chiama(connessione, "GetAllProperties", g_variant_new("(ss)", Canale, "/"),
                                  "(a{sv})");
    // The reply is a tuple with one member, and the dictionary is its child 0.
    const TVariant dizionario(g_variant_get_child_value(tutte.get(), 0), &g_variant_unref);
    return {g_variant_lookup_value(dizionario.get(), proprieta.c_str(), nullptr), &g_variant_unref};
}

} // namespace

TXfconfTest::TXfconfTest(const std::string &indirizzo)
{
    GError *errore = nullptr;
    // MESSAGE_BUS_CONNECTION makes GDBus say Hello to the bus, which must come before any other
    // call.
    FConnessione = g_dbus_connection_new_for_address_sync(
        indirizzo.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                          | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &errore);
    if (FConnessione == nullptr) {
        const std::string messaggio = errore->message;
        g_error_free(errore);
        throw std::runtime_error("cannot reach the test's session bus " + indirizzo + ": " + messaggio);
    }
}

TXfconfTest::~TXfconfTest()
{
    g_dbus_connection_close_sync(FConnessione, nullptr, nullptr);
    g_object_unref(FConnessione);
}

void TXfconfTest::Svuota()
{
    // Resetting "/" would remove the channel's file, which fails while the
    // daemon has not written it yet.
    // The distribution's own defaults (Debian's desktop-base gives every
    // xfconfd some old-style backdrop keys) cannot be reset: they stay.
    for (const std::string &proprieta : Proprieta()) {
        try {
            Chiama(FConnessione, "ResetProperty", g_variant_new("(ssb)", Canale, proprieta.c_str(), FALSE), nullptr);
        } catch (const std::runtime_error &errore) {
            // GDBus puts the remote error's name in the message, and Chiama keeps it in what().
            // Only this error is swallowed; others stop the loop.
            if (std::string_view(errore.what()).find("PropertyNotFound") == std::string_view::npos)
                throw;
        }
    }
}

// Unlike Svuota, lets PropertyNotFound reach the caller too.
void TXfconfTest::Azzera(const std::string &proprieta)
{
    Chiama(FConnessione, "ResetProperty", g_variant_new("(ssb)", Canale, proprieta.c_str(), FALSE), nullptr);
}

// `cartella` must end with its slash, since names are appended directly. Components are stored as
// fractions: 51 becomes 0.2, and the fixed 255 gives 1.0. These are three separate calls, so a
// failure midway leaves the earlier values written.
void TXfconfTest::ImpostaSfondo(const std::string &cartella, TColor colore, int stile)
{
    GVariantBuilder componenti;
    g_variant_builder_init(&componenti, G_VARIANT_TYPE("av"));
    for (const int valore : {Rosso(colore), Verde(colore), Blu(colore), 255})
        g_variant_builder_add(&componenti, "v", g_variant_new_double(valore / 255.0));
    Imposta(FConnessione, cartella + "rgba1", g_variant_builder_end(&componenti));
    ImpostaIntero(cartella + "color-style", stile);
    ImpostaIntero(cartella + "image-style", 0);
}

void TXfconfTest::ImpostaIntero(const std::string &proprieta, int valore)
{
    Imposta(FConnessione, proprieta, g_variant_new_int32(valore));
}

void TXfconfTest::ImpostaTesto(const std::string &proprieta, const std::string &valore)
{
    Imposta(FConnessione, proprieta, g_variant_new_string(valore.c_str()));
}

// One element that is not a double discards the whole result. The length is whatever the array
// holds, not necessarily four.
std::optional<std::vector<double>> TXfconfTest::Rgba(const std::string &cartella) const
{
    const TVariant valore = Leggi(FConnessione, cartella + "rgba1");
    if (!valore || !g_variant_is_of_type(valore.get(), G_VARIANT_TYPE("av")))
        return std::nullopt;
    std::vector<double> componenti;
    for (gsize i = 0; i < g_variant_n_children(valore.get()); ++i) {
        // Each child of an "av" is itself a box, to be opened before its type can be checked.
        const TVariant contenitore(g_variant_get_child_value(valore.get(), i), &g_variant_unref);
        const TVariant numero(g_variant_get_variant(contenitore.get()), &g_variant_unref);
        if (!g_variant_is_of_type(numero.get(), G_VARIANT_TYPE_DOUBLE))
            return std::nullopt;
        componenti.push_back(g_variant_get_double(numero.get()));
    }
    return componenti;
}

std::optional<int> TXfconfTest::Intero(const std::string &proprieta) const
{
    const TVariant valore = Leggi(FConnessione, proprieta);
    // The match is exact: an unsigned integer counts as nothing, too.
    if (!valore || !g_variant_is_of_type(valore.get(), G_VARIANT_TYPE_INT32))
        return std::nullopt;
    return g_variant_get_int32(valore.get());
}

std::optional<std::string> TXfconfTest::Testo(const std::string &proprieta) const
{
    const TVariant valore = Leggi(FConnessione, proprieta);
    if (!valore || !g_variant_is_of_type(valore.get(), G_VARIANT_TYPE_STRING))
        return std::nullopt;
    return std::string(g_variant_get_string(valore.get(), nullptr));
}

std::vector<std::string> TXfconfTest::Proprieta() const
{
    const TVariant tutte = Chiama(FConnessione, "GetAllProperties", g_variant_new("(ss)", Canale, "/"),
                                  "(a{sv})");
    const TVariant dizionario(g_variant_get_child_value(tutte.get(), 0), &g_variant_unref);
    std::vector<std::string> nomi;
    GVariantIter voci;
    g_variant_iter_init(&voci, dizionario.get());
    const gchar *nome = nullptr;
    GVariant *valore = nullptr;
    // "&s" lends a pointer into `dizionario`, hence the copy, while "v" hands over a reference to
    // release on each turn.
    while (g_variant_iter_next(&voci, "{&sv}", &nome, &valore)) {
        nomi.emplace_back(nome);
        g_variant_unref(valore);
    }
    // Sorting makes the result independent of the order in the reply.
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}
