#include "desktop/linux/sfondo_gsettings.h"

#include "desktop/linux/file_atomico_linux.h"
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

struct LiberaFileChiavi {
    void operator()(GKeyFile *file) const { g_key_file_free(file); }
};

using TSchema = std::unique_ptr<GSettingsSchema, LiberaSchema>;
using TImpostazioni = std::unique_ptr<GSettings, LiberaOggetto>;
using TVariant = std::unique_ptr<GVariant, LiberaVariant>;
using TBackend = std::unique_ptr<GSettingsBackend, LiberaOggetto>;
using TTesto = std::unique_ptr<gchar, LiberaTesto>;

// The keyfile backend (GSETTINGS_BACKEND=keyfile) reads its file once and
// then follows it only through a main loop that a logon never runs: its
// copy may be older than the file, and writing through it would put back
// what other programs changed since. It also writes the file in a way that
// a full disk empties. So its file is read afresh for every operation, and
// written here (RiscriviFile).
constexpr const char *TipoBackendKeyfile = "GKeyfileSettingsBackend";

struct TFileKeyfile {
    std::string file;
    std::string radice;                // root-path, "/"
    std::optional<std::string> gruppo; // root-group
    std::optional<std::string> predefiniti; // defaults-dir
};

std::optional<std::string> ProprietaTesto(GObject *oggetto, const char *nome)
{
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(oggetto), nome) == nullptr)
        return std::nullopt;
    gchar *valore = nullptr;
    g_object_get(oggetto, nome, &valore, nullptr);
    const TTesto testo(valore);
    return testo ? std::optional<std::string>(testo.get()) : std::nullopt;
}

// The file of the default backend, when it is a keyfile.
std::optional<TFileKeyfile> FileKeyfile(GSettingsBackend *backend)
{
    if (std::strcmp(G_OBJECT_TYPE_NAME(backend), TipoBackendKeyfile) != 0)
        return std::nullopt;
    GObject *oggetto = G_OBJECT(backend);
    auto file = ProprietaTesto(oggetto, "filename");
    if (!file)
        file = std::string(g_get_user_config_dir()) + "/glib-2.0/settings/keyfile";
    return TFileKeyfile{*file, ProprietaTesto(oggetto, "root-path").value_or("/"),
                        ProprietaTesto(oggetto, "root-group"), ProprietaTesto(oggetto, "defaults-dir")};
}

TBackend BackendPredefinito()
{
    return TBackend(g_settings_backend_get_default());
}

// The default backend, or for a keyfile a new backend of the same file,
// which reads what the file holds now.
TBackend BackendAggiornato()
{
    TBackend predefinito = BackendPredefinito();
    const auto keyfile = FileKeyfile(predefinito.get());
    if (!keyfile)
        return predefinito;
    const char *gruppo = keyfile->gruppo ? keyfile->gruppo->c_str() : nullptr;
    const char *predefiniti = keyfile->predefiniti ? keyfile->predefiniti->c_str() : nullptr;
    return TBackend(G_SETTINGS_BACKEND(g_object_new(G_OBJECT_TYPE(predefinito.get()), "filename",
                                                    keyfile->file.c_str(), "root-path", keyfile->radice.c_str(),
                                                    "root-group", gruppo, "defaults-dir", predefiniti, nullptr)));
}

// The picture keys of the background schemas. GNOME and Cinnamon name the
// picture by URI and turn it off with the option 'none'; MATE names a file
// and has no such option: an empty file name is its picture turned off
// (caja then draws the colour alone).
constexpr const char *ChiaveOpzioni = "picture-options";
constexpr const char *OpzioneNessuna = "none";
constexpr const char *ChiaveUri = "picture-uri";
constexpr const char *ChiaveUriScura = "picture-uri-dark";
constexpr const char *ChiaveFile = "picture-filename";
// MATE draws no background at all, neither colour nor picture, while this
// is false.
constexpr const char *ChiaveDisegna = "draw-background";
// GNOME 42 and later draw picture-uri-dark instead of picture-uri while the
// session's colour scheme is dark.
constexpr const char *SchemaInterfaccia = "org.gnome.desktop.interface";
constexpr const char *ChiaveSchemaColori = "color-scheme";
constexpr const char *SchemaScuro = "prefer-dark";

struct TSfondoAperto {
    const char *schema = nullptr;
    TImpostazioni impostazioni;
    std::string percorso; // of the schema's keys in the backend, "/org/.../"
    bool haSfumatura = false;
    bool haOpzioni = false;
    bool haOpzioneNessuna = false; // picture-options takes 'none'
    const char *chiaveImmagine = nullptr; // picture-uri or picture-filename
    bool haUriScura = false;
    bool haDisegna = false;
};

bool PrendeValore(GSettingsSchema *schema, const char *chiave, const char *testo)
{
    GSettingsSchemaKey *voce = g_settings_schema_get_key(schema, chiave);
    const TVariant valore(g_variant_ref_sink(g_variant_new_string(testo)));
    const bool prende = g_settings_schema_key_range_check(voce, valore.get());
    g_settings_schema_key_unref(voce);
    return prende;
}

// g_settings_new() aborts the process when the schema is missing, so look
// the schema and the key up first.
TSfondoAperto ApriSchema(const char *id, GSettingsBackend *backend)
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
    GSettingsSchema *trovato = schema.get();
    const auto ha = [trovato](const char *chiave) { return static_cast<bool>(g_settings_schema_has_key(trovato, chiave)); };
    TSfondoAperto sfondo{id, TImpostazioni(g_settings_new_full(trovato, backend, nullptr)), percorso,
                         ha(ChiaveSfumatura)};
    sfondo.haOpzioni = ha(ChiaveOpzioni);
    sfondo.haOpzioneNessuna = sfondo.haOpzioni && PrendeValore(trovato, ChiaveOpzioni, OpzioneNessuna);
    sfondo.chiaveImmagine = ha(ChiaveUri) ? ChiaveUri : ha(ChiaveFile) ? ChiaveFile : nullptr;
    sfondo.haUriScura = ha(ChiaveUriScura);
    sfondo.haDisegna = ha(ChiaveDisegna);
    return sfondo;
}

std::string LeggiTesto(GSettings *impostazioni, const char *chiave)
{
    const std::unique_ptr<gchar, LiberaTesto> testo(g_settings_get_string(impostazioni, chiave));
    return testo ? testo.get() : "";
}

// Whether the session's colour scheme is dark, as GNOME's interface schema
// says; never when that schema is not installed.
bool ColoriScuri(GSettingsBackend *backend)
{
    GSettingsSchemaSource *sorgente = g_settings_schema_source_get_default();
    if (sorgente == nullptr)
        return false;
    const TSchema schema(g_settings_schema_source_lookup(sorgente, SchemaInterfaccia, TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), ChiaveSchemaColori))
        return false;
    const TImpostazioni interfaccia(g_settings_new_full(schema.get(), backend, nullptr));
    return LeggiTesto(interfaccia.get(), ChiaveSchemaColori) == SchemaScuro;
}

// MATE told not to draw the background draws nothing of it.
bool NonDisegna(const TSfondoAperto &sfondo)
{
    return sfondo.haDisegna && !g_settings_get_boolean(sfondo.impostazioni.get(), ChiaveDisegna);
}

// The picture drawn over the colour: options other than 'none' (MATE has
// none) and a picture named in the key in use. A picture named is taken as
// drawn, as the desktops try to draw it.
std::optional<TImmagineDesktop> ImmagineDisegnata(const TSfondoAperto &sfondo, GSettingsBackend *backend)
{
    if (!sfondo.haOpzioni || sfondo.chiaveImmagine == nullptr)
        return std::nullopt;
    GSettings *impostazioni = sfondo.impostazioni.get();
    const std::string opzioni = LeggiTesto(impostazioni, ChiaveOpzioni);
    if (opzioni == OpzioneNessuna)
        return std::nullopt;
    const char *chiave = sfondo.haUriScura && ColoriScuri(backend) ? ChiaveUriScura : sfondo.chiaveImmagine;
    const std::string immagine = LeggiTesto(impostazioni, chiave);
    if (immagine.empty())
        return std::nullopt;
    return TImmagineDesktop{std::string(chiave) + " '" + immagine + "', " + ChiaveOpzioni + " '" + opzioni + "'",
                           opzioni != "centered" && opzioni != "scaled"};
}

// The desktop keeps the colour as "#rrggbb".
std::string TestoGSettings(TColor rgb)
{
    std::string testo = "#";
    testo += MinuscoloAscii(TestoEsadecimale(rgb));
    return testo;
}

std::string NomeChiave(const char *chiave, const char *schema)
{
    return std::string("la chiave ") + chiave + " di " + schema;
}

constexpr const char *TipoBackendDconf = "DConfSettingsBackend";

// Why the backend will not take a key whose file, for a keyfile, the user
// may write: a lock of dconf or of the keyfile's defaults folder is the
// administrator's; any other backend says only that it will not.
[[noreturn]] void NonModificabile(const char *chiave, const TSfondoAperto &sfondo, GSettingsBackend *backend,
                                  const std::optional<TFileKeyfile> &keyfile)
{
    std::string motivo;
    if (keyfile && !(sfondo.percorso + chiave).starts_with(keyfile->radice))
        motivo = "la chiave è fuori dalla parte del file delle impostazioni " + keyfile->file
            + " che il servizio usa (root-path " + keyfile->radice + ")";
    else if (keyfile)
        motivo = "l'impostazione è bloccata dall'amministratore"
            + (keyfile->predefiniti ? " (nel file " + *keyfile->predefiniti + "/locks)" : std::string());
    else if (std::strcmp(G_OBJECT_TYPE_NAME(backend), TipoBackendDconf) == 0)
        motivo = "l'impostazione è bloccata dall'amministratore (un blocco di dconf)";
    else
        motivo = std::string("il servizio delle impostazioni (") + G_OBJECT_TYPE_NAME(backend)
            + ") non la rende modificabile";
    throw std::runtime_error("Impossibile scrivere " + NomeChiave(chiave, sfondo.schema) + ": " + motivo);
}

int ConfrontaChiavi(gconstpointer a, gconstpointer b, gpointer)
{
    return std::strcmp(static_cast<const char *>(a), static_cast<const char *>(b));
}

// The group and the key under which the keyfile keeps a setting's path, as
// the keyfile backend names them: the path under root-path, split at its
// last "/"; a key right under root-path is in root-group.
std::pair<std::string, std::string> VoceKeyfile(const TFileKeyfile &keyfile, const std::string &percorso)
{
    const std::string resto = percorso.substr(keyfile.radice.size());
    const auto barra = resto.rfind('/');
    if (barra == std::string::npos)
        return {keyfile.gruppo.value_or(""), resto};
    return {resto.substr(0, barra), resto.substr(barra + 1)};
}

struct TVoce {
    const TSfondoAperto *sfondo;
    const char *chiave;
    TVariant valore;

    std::string Percorso() const { return sfondo->percorso + chiave; } // in the backend, "/org/.../primary-color"
};

TVoce Voce(const TSfondoAperto &sfondo, const char *chiave, GVariant *valore)
{
    return {&sfondo, chiave, TVariant(g_variant_ref_sink(valore))};
}

// Only these keys change, in the file as it is at this moment. A trial
// reads and checks the file and its folder as the write would, and writes
// nothing.
void ScriviNelKeyfile(const TFileKeyfile &keyfile, const std::vector<TVoce> &voci, bool prova)
{
    (prova ? ProvaRiscrittura : RiscriviFile)(keyfile.file, [&](const std::string &contenuto) -> std::optional<std::string> {
        const std::unique_ptr<GKeyFile, LiberaFileChiavi> file(g_key_file_new());
        GError *errore = nullptr;
        if (!contenuto.empty()
            && !g_key_file_load_from_data(file.get(), contenuto.data(), contenuto.size(),
                                          static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS
                                                                     | G_KEY_FILE_KEEP_TRANSLATIONS),
                                          &errore)) {
            const std::string motivo = errore->message;
            g_error_free(errore);
            throw std::runtime_error("Impossibile scrivere " + keyfile.file
                                     + ": il file non è un file di impostazioni valido e resta com'è (" + motivo
                                     + ")");
        }
        if (voci.empty())
            return std::nullopt;
        for (const TVoce &voce : voci) {
            const auto [gruppo, chiave] = VoceKeyfile(keyfile, voce.Percorso());
            const TTesto stampato(g_variant_print(voce.valore.get(), FALSE));
            g_key_file_set_value(file.get(), gruppo.c_str(), chiave.c_str(), stampato.get());
        }
        gsize lunghezza = 0;
        const TTesto dati(g_key_file_to_data(file.get(), &lunghezza, nullptr));
        std::string nuovo(dati.get(), lunghezza);
        if (nuovo == contenuto)
            return std::nullopt;
        return nuovo;
    });
}

// Every key of every schema in one change of the backend: dconf commits one
// change. The change is queued for the backend; wait for it, since the
// program may end right after. A backend that cannot commit it (dconf
// without a session bus) only logs a warning and drops it, so the values
// read back tell whether it was kept.
void ScriviNelBackend(GSettingsBackend *backend, const std::vector<TSfondoAperto> &sfondi,
                      const std::vector<TVoce> &voci, const std::string &testo)
{
    const std::unique_ptr<GTree, LiberaAlbero> albero(g_tree_new_full(
        ConfrontaChiavi, nullptr, g_free, reinterpret_cast<GDestroyNotify>(g_variant_unref)));
    for (const TVoce &voce : voci)
        g_tree_insert(albero.get(), g_strdup(voce.Percorso().c_str()), g_variant_ref(voce.valore.get()));
    if (!G_SETTINGS_BACKEND_GET_CLASS(backend)->write_tree(backend, albero.get(), nullptr))
        NonModificabile(ChiaveColore, sfondi.front(), backend, std::nullopt);
    g_settings_sync();
    for (const TSfondoAperto &sfondo : sfondi) {
        if (LeggiTesto(sfondo.impostazioni.get(), ChiaveColore) != testo) {
            throw std::runtime_error("Impossibile salvare " + NomeChiave(ChiaveColore, sfondo.schema)
                                     + ": il servizio delle impostazioni non ha registrato la modifica"
                                       " (dconf senza bus di sessione D-Bus?)");
        }
    }
}

// What turns off the picture drawn over the colour: 'none' for the options
// where the schema has it (the picture stays named, for the user to bring
// back), else an empty file name (MATE). Nothing for a picture already off,
// so that a lock holding it off refuses nothing.
std::optional<TVoce> VoceSenzaImmagine(const TSfondoAperto &sfondo)
{
    GSettings *impostazioni = sfondo.impostazioni.get();
    if (sfondo.haOpzioneNessuna) {
        if (LeggiTesto(impostazioni, ChiaveOpzioni) == OpzioneNessuna)
            return std::nullopt;
        return Voce(sfondo, ChiaveOpzioni, g_variant_new_string(OpzioneNessuna));
    }
    if (sfondo.chiaveImmagine == nullptr || LeggiTesto(impostazioni, sfondo.chiaveImmagine).empty())
        return std::nullopt;
    return Voce(sfondo, sfondo.chiaveImmagine, g_variant_new_string(""));
}

// Every key that makes the colour show in one schema: the colour, a solid
// shading, MATE's background drawn again, and unless the site keeps its
// pictures the picture turned off.
void AggiungiVoci(std::vector<TVoce> &voci, const TSfondoAperto &sfondo, const std::string &testo, bool mantieniImmagini)
{
    voci.push_back(Voce(sfondo, ChiaveColore, g_variant_new_string(testo.c_str())));
    if (sfondo.haSfumatura)
        voci.push_back(Voce(sfondo, ChiaveSfumatura, g_variant_new_string(SfumaturaTinta)));
    if (NonDisegna(sfondo))
        voci.push_back(Voce(sfondo, ChiaveDisegna, g_variant_new_boolean(TRUE)));
    if (mantieniImmagini)
        return;
    if (auto voce = VoceSenzaImmagine(sfondo))
        voci.push_back(std::move(*voce));
}

// Every schema installed takes the colour; a trial checks each step as the
// write would and writes nothing.
void ScriviOProva(TColor rgb, bool prova, bool mantieniImmagini)
{
    const TBackend backend = BackendAggiornato();
    std::vector<TSfondoAperto> sfondi;
    for (const char *schema : SchemiSfondo) {
        if (TSfondoAperto sfondo = ApriSchema(schema, backend.get()); sfondo.impostazioni)
            sfondi.push_back(std::move(sfondo));
    }
    if (sfondi.empty())
        return;

    // The keyfile backend also calls a key not writable when the user may
    // not write its folder: that is said as such, naming the folder.
    const auto keyfile = FileKeyfile(backend.get());
    if (keyfile) {
        if (const auto mancante = PermessoMancante(keyfile->file))
            throw std::runtime_error("Impossibile scrivere il file delle impostazioni " + keyfile->file + ": "
                                     + *mancante);
    }
    const std::string testo = TestoGSettings(rgb);
    std::vector<TVoce> voci;
    for (const TSfondoAperto &sfondo : sfondi)
        AggiungiVoci(voci, sfondo, testo, mantieniImmagini);
    // Every key is checked before any is written: a lock on one leaves
    // every desktop as it was.
    for (const TVoce &voce : voci) {
        if (!g_settings_is_writable(voce.sfondo->impostazioni.get(), voce.chiave))
            NonModificabile(voce.chiave, *voce.sfondo, backend.get(), keyfile);
    }
    if (keyfile)
        ScriviNelKeyfile(*keyfile, voci, prova);
    else if (!prova)
        ScriviNelBackend(backend.get(), sfondi, voci, testo);
}

} // namespace

TSfondoLetto LeggiSfondoGSettings(const char *schema)
{
    const TBackend backend = BackendAggiornato();
    const TSfondoAperto sfondo = ApriSchema(schema, backend.get());
    if (!sfondo.impostazioni)
        return {};
    TSfondoLetto letto;
    if (NonDisegna(sfondo)) {
        letto.nonDisegnato = std::string("il desktop non disegna lo sfondo (") + ChiaveDisegna + " di " + schema
            + " è false)";
        return letto;
    }
    letto.immagine = ImmagineDisegnata(sfondo, backend.get());
    GSettings *impostazioni = sfondo.impostazioni.get();
    const TVariant impostato(g_settings_get_user_value(impostazioni, ChiaveColore));
    if (!impostato || !g_variant_is_of_type(impostato.get(), G_VARIANT_TYPE_STRING))
        return letto;
    if (sfondo.haSfumatura && LeggiTesto(impostazioni, ChiaveSfumatura) != SfumaturaTinta)
        return letto;
    letto.colore = HexToColor(g_variant_get_string(impostato.get(), nullptr)).value_or(0);
    return letto;
}

void ScriviColoreGSettings(TColor rgb, bool mantieniImmagini)
{
    ScriviOProva(rgb, false, mantieniImmagini);
}

void ProvaScritturaGSettings(TColor rgb, bool mantieniImmagini)
{
    ScriviOProva(rgb, true, mantieniImmagini);
}

std::optional<std::string> ProblemaKeyfile()
{
    const TBackend backend = BackendPredefinito();
    const auto keyfile = FileKeyfile(backend.get());
    if (!keyfile)
        return std::nullopt;
    try {
        ScriviNelKeyfile(*keyfile, {}, true);
    } catch (const std::exception &errore) {
        return std::string(errore.what());
    }
    return std::nullopt;
}
