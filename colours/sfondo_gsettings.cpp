#include "colours/sfondo_gsettings.h"

#include "colours/testo_colore.h"
#include "common/testo.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char *ChiaveColore = "primary-color";
constexpr const char *ChiaveSfumatura = "color-shading-type";
constexpr const char *SfumaturaTinta = "solid";

// Every desktop whose schema is installed keeps the colour, whichever of
// them the user logs on to next.
constexpr std::array<const char *, 3> SchemiSfondo = {SchemaSfondoGnome, SchemaSfondoCinnamon,
                                                      SchemaSfondoMate};

struct LiberaSchema {
    void operator()(GSettingsSchema *schema) const { g_settings_schema_unref(schema); }
};
struct LiberaOggetto {
    void operator()(gpointer oggetto) const { g_object_unref(oggetto); }
};
struct LiberaTesto {
    void operator()(gchar *testo) const { g_free(testo); }
};
struct LiberaVariant {
    void operator()(GVariant *valore) const { g_variant_unref(valore); }
};
struct LiberaAlbero {
    void operator()(GTree *albero) const { g_tree_unref(albero); }
};

using TSchema = std::unique_ptr<GSettingsSchema, LiberaSchema>;
using TImpostazioni = std::unique_ptr<GSettings, LiberaOggetto>;
using TVariant = std::unique_ptr<GVariant, LiberaVariant>;

struct TSfondoAperto {
    const char *schema = nullptr;
    TImpostazioni impostazioni;
    std::string percorso; // of the schema's keys in the backend, "/org/.../"
    bool haSfumatura = false;
};

// g_settings_new() aborts the process when the schema is missing, so look
// the schema and the key up first.
TSfondoAperto ApriSchema(const char *id)
{
    GSettingsSchemaSource *sorgente = g_settings_schema_source_get_default();
    if (sorgente == nullptr)
        return {};
    const TSchema schema(g_settings_schema_source_lookup(sorgente, id, TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), ChiaveColore))
        return {};
    const char *percorso = g_settings_schema_get_path(schema.get());
    if (percorso == nullptr)
        return {};
    return {id, TImpostazioni(g_settings_new_full(schema.get(), nullptr, nullptr)), percorso,
            static_cast<bool>(g_settings_schema_has_key(schema.get(), ChiaveSfumatura))};
}

std::string LeggiTesto(GSettings *impostazioni, const char *chiave)
{
    const std::unique_ptr<gchar, LiberaTesto> testo(g_settings_get_string(impostazioni, chiave));
    return testo ? testo.get() : "";
}

// The desktop keeps the colour as "#rrggbb".
std::string TestoGSettings(TColor rgb)
{
    return "#" + MinuscoloAscii(TestoEsadecimale(rgb));
}

std::string NomeChiave(const char *chiave, const char *schema)
{
    return std::string("la chiave ") + chiave + " di " + schema;
}

[[noreturn]] void NonModificabile(const char *chiave, const char *schema)
{
    throw std::runtime_error("Impossibile scrivere " + NomeChiave(chiave, schema)
                             + ": l'impostazione non è modificabile (bloccata dall'amministratore?)");
}

int ConfrontaChiavi(gconstpointer a, gconstpointer b, gpointer)
{
    return std::strcmp(static_cast<const char *>(a), static_cast<const char *>(b));
}

void Aggiungi(GTree *albero, const std::string &chiave, const char *testo)
{
    g_tree_insert(albero, g_strdup(chiave.c_str()), g_variant_ref_sink(g_variant_new_string(testo)));
}

} // namespace

std::optional<TColor> LeggiColoreGSettings(const char *schema)
{
    const TSfondoAperto sfondo = ApriSchema(schema);
    if (!sfondo.impostazioni)
        return std::nullopt;
    GSettings *impostazioni = sfondo.impostazioni.get();
    const TVariant impostato(g_settings_get_user_value(impostazioni, ChiaveColore));
    if (!impostato || !g_variant_is_of_type(impostato.get(), G_VARIANT_TYPE_STRING))
        return std::nullopt;
    if (sfondo.haSfumatura && LeggiTesto(impostazioni, ChiaveSfumatura) != SfumaturaTinta)
        return std::nullopt;
    return HexToColor(g_variant_get_string(impostato.get(), nullptr)).value_or(0);
}

void ScriviColoreGSettings(TColor rgb)
{
    std::vector<TSfondoAperto> sfondi;
    for (const char *schema : SchemiSfondo) {
        if (TSfondoAperto sfondo = ApriSchema(schema); sfondo.impostazioni)
            sfondi.push_back(std::move(sfondo));
    }
    if (sfondi.empty())
        return;

    for (const TSfondoAperto &sfondo : sfondi) {
        if (!g_settings_is_writable(sfondo.impostazioni.get(), ChiaveColore))
            NonModificabile(ChiaveColore, sfondo.schema);
        if (sfondo.haSfumatura && !g_settings_is_writable(sfondo.impostazioni.get(), ChiaveSfumatura))
            NonModificabile(ChiaveSfumatura, sfondo.schema);
    }

    // Every key of every schema in one change of the backend: the keyfile
    // is written once, dconf commits one change.
    const std::string testo = TestoGSettings(rgb);
    const std::unique_ptr<GTree, LiberaAlbero> albero(g_tree_new_full(
        ConfrontaChiavi, nullptr, g_free, reinterpret_cast<GDestroyNotify>(g_variant_unref)));
    for (const TSfondoAperto &sfondo : sfondi) {
        Aggiungi(albero.get(), sfondo.percorso + ChiaveColore, testo.c_str());
        if (sfondo.haSfumatura)
            Aggiungi(albero.get(), sfondo.percorso + ChiaveSfumatura, SfumaturaTinta);
    }
    const std::unique_ptr<GSettingsBackend, LiberaOggetto> backend(g_settings_backend_get_default());
    if (!G_SETTINGS_BACKEND_GET_CLASS(backend.get())->write_tree(backend.get(), albero.get(), nullptr))
        NonModificabile(ChiaveColore, sfondi.front().schema);

    // The change is queued for the backend; wait for it, since the program
    // may end right after. A backend that cannot commit it (dconf without a
    // session bus) only logs a warning and drops it, so the values read back
    // tell whether it was kept.
    g_settings_sync();
    for (const TSfondoAperto &sfondo : sfondi) {
        if (LeggiTesto(sfondo.impostazioni.get(), ChiaveColore) != testo) {
            throw std::runtime_error("Impossibile salvare " + NomeChiave(ChiaveColore, sfondo.schema)
                                     + ": il servizio delle impostazioni non ha registrato la modifica"
                                       " (dconf senza bus di sessione D-Bus?)");
        }
    }
}
