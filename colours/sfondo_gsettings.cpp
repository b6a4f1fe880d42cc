#include "colours/sfondo_gsettings.h"

#include "colours/testo_colore.h"
#include "common/testo.h"

#include <gio/gio.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr const char *ChiaveColore = "primary-color";
constexpr const char *ChiaveSfumatura = "color-shading-type";
constexpr const char *SfumaturaTinta = "solid";

struct LiberaSchema {
    void operator()(GSettingsSchema *schema) const { g_settings_schema_unref(schema); }
};
struct LiberaOggetto {
    void operator()(gpointer oggetto) const { g_object_unref(oggetto); }
};
struct LiberaTesto {
    void operator()(gchar *testo) const { g_free(testo); }
};

using TSchema = std::unique_ptr<GSettingsSchema, LiberaSchema>;
using TImpostazioni = std::unique_ptr<GSettings, LiberaOggetto>;

struct TSfondoAperto {
    TImpostazioni impostazioni;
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
    return {TImpostazioni(g_settings_new_full(schema.get(), nullptr, nullptr)),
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

} // namespace

std::optional<TColor> TSfondoGSettings::LeggiColore() const
{
    const TSfondoAperto sfondo = ApriSchema(FSchema);
    if (!sfondo.impostazioni)
        return std::nullopt;
    return HexToColor(LeggiTesto(sfondo.impostazioni.get(), ChiaveColore)).value_or(0);
}

void TSfondoGSettings::ScriviColore(TColor rgb) const
{
    const TSfondoAperto sfondo = ApriSchema(FSchema);
    if (!sfondo.impostazioni)
        return;
    GSettings *impostazioni = sfondo.impostazioni.get();

    // Both keys are checked before either is written, so a refusal leaves
    // the desktop as it was.
    const auto verificaScrivibile = [&](const char *chiave) {
        if (!g_settings_is_writable(impostazioni, chiave)) {
            throw std::runtime_error("Impossibile scrivere " + NomeChiave(chiave, FSchema)
                                     + ": l'impostazione non è modificabile (bloccata dall'amministratore?)");
        }
    };
    verificaScrivibile(ChiaveColore);
    if (sfondo.haSfumatura)
        verificaScrivibile(ChiaveSfumatura);

    const std::string testo = TestoGSettings(rgb);
    g_settings_set_string(impostazioni, ChiaveColore, testo.c_str());
    if (sfondo.haSfumatura)
        g_settings_set_string(impostazioni, ChiaveSfumatura, SfumaturaTinta);

    // The writes are queued for the settings backend; wait for it, since the
    // program may end right after. A backend that cannot commit them (dconf
    // without a session bus) only logs a warning and drops them, so the value
    // read back tells whether they were kept.
    g_settings_sync();
    if (LeggiTesto(impostazioni, ChiaveColore) != testo) {
        throw std::runtime_error("Impossibile salvare " + NomeChiave(ChiaveColore, FSchema)
                                 + ": il servizio delle impostazioni non ha registrato la modifica"
                                   " (dconf senza bus di sessione D-Bus?)");
    }
}
