#include "tests/support/desktop_test.h"

#include <gio/gio.h>

#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<GSettings, decltype(&g_object_unref)> ImpostazioniSfondo()
{
    GSettingsSchemaSource *sorgente = g_settings_schema_source_get_default();
    GSettingsSchema *schema = sorgente
        ? g_settings_schema_source_lookup(sorgente, "org.gnome.desktop.background", TRUE)
        : nullptr;
    if (schema == nullptr)
        return {nullptr, &g_object_unref};
    GSettings *impostazioni = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    return {impostazioni, &g_object_unref};
}

} // namespace

std::optional<std::string> LeggiPrimaryColor()
{
    const auto impostazioni = ImpostazioniSfondo();
    if (!impostazioni)
        return std::nullopt;
    gchar *testo = g_settings_get_string(impostazioni.get(), "primary-color");
    std::string risultato(testo);
    g_free(testo);
    return risultato;
}

void ImpostaPrimaryColor(const std::string &testo)
{
    const auto impostazioni = ImpostazioniSfondo();
    if (!impostazioni || !g_settings_set_string(impostazioni.get(), "primary-color", testo.c_str()))
        throw std::runtime_error("cannot set primary-color for the test");
    g_settings_sync();
}
