#include "colours/sfondo_gsettings.h"

#include <gio/gio.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr const char *SchemaSfondo = "org.gnome.desktop.background";
constexpr const char *ChiaveColore = "primary-color";

struct LiberaSchema {
    void operator()(GSettingsSchema *schema) const { g_settings_schema_unref(schema); }
};
struct LiberaOggetto {
    void operator()(gpointer oggetto) const { g_object_unref(oggetto); }
};

using TImpostazioni = std::unique_ptr<GSettings, LiberaOggetto>;

// g_settings_new() aborts the process when the schema is missing, so look
// the schema and the key up first.
TImpostazioni ApriImpostazioniSfondo()
{
    GSettingsSchemaSource *sorgente = g_settings_schema_source_get_default();
    if (sorgente == nullptr)
        return nullptr;
    std::unique_ptr<GSettingsSchema, LiberaSchema> schema(
        g_settings_schema_source_lookup(sorgente, SchemaSfondo, TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), ChiaveColore))
        return nullptr;
    return TImpostazioni(g_settings_new_full(schema.get(), nullptr, nullptr));
}

} // namespace

std::optional<std::string> LeggiColoreGSettings()
{
    const TImpostazioni impostazioni = ApriImpostazioniSfondo();
    if (!impostazioni)
        return std::nullopt;
    std::unique_ptr<gchar, decltype(&g_free)> testo(
        g_settings_get_string(impostazioni.get(), ChiaveColore), &g_free);
    return std::string(testo ? testo.get() : "");
}

void ScriviColoreGSettings(const std::string &testo)
{
    const TImpostazioni impostazioni = ApriImpostazioniSfondo();
    if (!impostazioni)
        return;
    if (!g_settings_set_string(impostazioni.get(), ChiaveColore, testo.c_str())) {
        throw std::runtime_error(std::string("Impossibile scrivere la chiave ") + ChiaveColore
                                 + " di " + SchemaSfondo
                                 + ": l'impostazione non è modificabile (bloccata dall'amministratore?)");
    }
    // The write is queued for the settings backend; flush it now, since the
    // program may end right after.
    g_settings_sync();
}
