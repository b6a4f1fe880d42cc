/*
 * Reads and changes desktop background keys for the tests in two ways: through GSettings, with a
 * keyfile backend created anew for each call, and by parsing the keyfile directly. The GSettings
 * functions go through Impostazioni, which yields an empty pointer when the schema is not
 * installed; reading turns that into no value, while setting and resetting throw. The paths come
 * from TAmbienteDesktop, which must have been constructed first.
 */
#include "tests/support/desktop_test.h"

#include "tests/support/ambiente.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<GSettings, decltype(&g_object_unref)> Impostazioni(const std::string &schema)
{
    GSettingsSchemaSource *sorgente = g_settings_schema_source_get_default();
    // TRUE searches the parent sources too. Looking the schema up first matters because GSettings
    // aborts the process when asked for one that is not installed.
    GSettingsSchema *trovato = sorgente
        ? g_settings_schema_source_lookup(sorgente, schema.c_str(), TRUE)
        : nullptr;
    if (trovato == nullptr)
        return {nullptr, &g_object_unref};
    // A backend of its own, which reads the keyfile as it is now: the
    // program writes the file itself, unknown to this process's backend.
    GSettingsBackend *backend = g_keyfile_settings_backend_new(TAmbienteDesktop::FileKeyfile().c_str(), "/", nullptr);
    GSettings *impostazioni = g_settings_new_full(trovato, backend, nullptr);
    // The GSettings object holds its own references to the backend and the schema, so the local
    // ones are released here.
    g_object_unref(backend);
    g_settings_schema_unref(trovato);
    return {impostazioni, &g_object_unref};
}

} // namespace

std::optional<std::string> LeggiChiaveSfondo(const std::string &schema, const std::string &chiave)
{
    const auto impostazioni = Impostazioni(schema);
    if (!impostazioni)
        return std::nullopt;
    // The key must be a string key of the schema: GSettings treats another as a programming error
    // and ends the process. The returned text belongs to the caller, hence the copy and g_free.
    gchar *testo = g_settings_get_string(impostazioni.get(), chiave.c_str());
    std::string risultato(testo);
    g_free(testo);
    return risultato;
}

void ImpostaChiaveSfondo(const std::string &schema, const std::string &chiave, const std::string &testo)
{
    const auto impostazioni = Impostazioni(schema);
    if (!impostazioni || !g_settings_set_string(impostazioni.get(), chiave.c_str(), testo.c_str()))
        throw std::runtime_error("cannot set " + schema + " " + chiave + " for the test");
    g_settings_sync();
}

void AzzeraChiaveSfondo(const std::string &schema, const std::string &chiave)
{
    const auto impostazioni = Impostazioni(schema);
    if (!impostazioni)
        throw std::runtime_error("cannot reset " + schema + " " + chiave + " for the test");
    g_settings_reset(impostazioni.get(), chiave.c_str());
    g_settings_sync();
}

std::optional<std::string> LeggiPrimaryColor()
{
    return LeggiChiaveSfondo(SchemaGnome, "primary-color");
}

void ImpostaPrimaryColor(const std::string &testo)
{
    ImpostaChiaveSfondo(SchemaGnome, "picture-options", "none");
    ImpostaChiaveSfondo(SchemaGnome, "primary-color", testo);
}

std::optional<std::string> ValoreNelKeyfile(const std::string &gruppo, const std::string &chiave)
{
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
    if (!g_key_file_load_from_file(file.get(), TAmbienteDesktop::FileKeyfile().c_str(), G_KEY_FILE_NONE,
                                   nullptr))
        return std::nullopt;
    // The raw text after the equals sign, in GVariant notation: a string still has its quotes, a
    // number has none.
    gchar *valore = g_key_file_get_value(file.get(), gruppo.c_str(), chiave.c_str(), nullptr);
    if (valore == nullptr)
        return std::nullopt;
    std::string testo(valore);
    g_free(valore);
    // The size check keeps a lone quote from counting as both opening and closing. '#102030'
    // becomes #102030, '' becomes an empty text, and 0 stays as it is.
    if (testo.size() >= 2 && testo.front() == '\'' && testo.back() == '\'')
        testo = testo.substr(1, testo.size() - 2);
    return testo;
}
