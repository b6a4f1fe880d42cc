#include "desktop/linux/sfondo_xfce.h"

#include "desktop/linux/connessione_bus.h"

#include <gio/gio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Xfce keeps the background of each monitor and workspace in the xfconf
// channel "xfce4-desktop", under /backdrop/screenN/monitorNAME/workspaceN/:
// rgba1 (four doubles, red, green, blue and alpha from 0 to 1) is the
// colour, color-style (0 solid, 1 and 2 gradients, 3 transparent) how it is
// drawn; image-style (0 none, 1 centred, 2 tiled, 3 stretched, 4 scaled, 5
// zoomed, 6 spanning) how the picture last-image is drawn over it. The xfconf daemon answers on the session bus; the desktop redraws
// as soon as a property changes. The daemon is asked only when it already
// runs: D-Bus would otherwise start it, and it would outlive this program
// and create Xfce's settings folder on a machine where Xfce never ran.

namespace {

constexpr const char *ServizioXfconf = "org.xfce.Xfconf";
constexpr const char *OggettoXfconf = "/org/xfce/Xfconf";
constexpr const char *InterfacciaXfconf = "org.xfce.Xfconf";
constexpr const char *CanaleDesktop = "xfce4-desktop";
constexpr const char *ProprietaColore = "rgba1";
constexpr const char *ProprietaStile = "color-style";
constexpr gint32 StileTinta = 0;
constexpr const char *ProprietaStileImmagine = "image-style";
constexpr const char *ProprietaImmagine = "last-image";
constexpr gint32 SenzaImmagine = 0;
// A background with no image-style is drawn by xfdesktop 4.18 zoomed, and
// one with no last-image with xfdesktop's own picture: a desktop that never
// chose its picture shows one.
constexpr gint32 StileImmaginePredefinito = 5;
constexpr gint32 StileCentrato = 1;
constexpr gint32 StileScalato = 4;

// Every wait on the bus is bounded: a logon never hangs on a stuck daemon.
constexpr int AttesaMassimaMs = 5000;

TVariant ChiamaXfconf(GDBusConnection *connessione, const char *metodo, GVariant *argomenti,
                      const GVariantType *risposta, TErrore &errore)
{
    GError *dettaglio = nullptr;
    TVariant risultato(g_dbus_connection_call_sync(connessione, ServizioXfconf, OggettoXfconf,
                                                   InterfacciaXfconf, metodo, argomenti, risposta,
                                                   G_DBUS_CALL_FLAGS_NO_AUTO_START, AttesaMassimaMs, nullptr,
                                                   &dettaglio));
    errore.reset(dettaglio);
    return risultato;
}

// Every property of the desktop's backgrounds, as "a{sv}"; nothing when the
// daemon does not run, does not answer or keeps no such channel.
TVariant LeggiProprieta(GDBusConnection *connessione)
{
    TErrore errore;
    TVariant risposta = ChiamaXfconf(connessione, "GetAllProperties",
                                     g_variant_new("(ss)", CanaleDesktop, "/backdrop"),
                                     G_VARIANT_TYPE("(a{sv})"), errore);
    if (!risposta)
        return nullptr;
    return TVariant(g_variant_get_child_value(risposta.get(), 0));
}

// The property folders of the backgrounds present, one for each monitor
// and workspace the desktop has drawn, in a stable order.
std::set<std::string> SfondiPresenti(GVariant *proprieta)
{
    static const std::regex nome(R"(^(/backdrop/screen[0-9]+/monitor[^/]+/workspace[0-9]+/)[^/]+$)");
    std::set<std::string> cartelle;
    GVariantIter voci;
    g_variant_iter_init(&voci, proprieta);
    const gchar *chiave = nullptr;
    GVariant *valore = nullptr;
    while (g_variant_iter_next(&voci, "{&sv}", &chiave, &valore)) {
        g_variant_unref(valore);
        std::cmatch parti;
        if (std::regex_match(chiave, parti, nome))
            cartelle.insert(parti[1]);
    }
    return cartelle;
}

int Componente(double valore)
{
    if (!(valore > 0.0))
        return 0;
    if (valore >= 1.0)
        return 255;
    return static_cast<int>(std::lround(valore * 255.0));
}

// rgba1 as xfconf gives it back: an array of four variants holding doubles.
std::optional<TColor> ColoreDaRgba(GVariant *valore)
{
    if (valore == nullptr || !g_variant_is_of_type(valore, G_VARIANT_TYPE("av"))
        || g_variant_n_children(valore) != 4)
        return std::nullopt;
    int componenti[3];
    for (gsize i = 0; i < 3; ++i) {
        const TVariant contenitore(g_variant_get_child_value(valore, i));
        const TVariant numero(g_variant_get_variant(contenitore.get()));
        if (!g_variant_is_of_type(numero.get(), G_VARIANT_TYPE_DOUBLE))
            return std::nullopt;
        componenti[i] = Componente(g_variant_get_double(numero.get()));
    }
    return RGBColore(componenti[0], componenti[1], componenti[2]);
}

GVariant *RgbaDaColore(TColor rgb)
{
    GVariantBuilder componenti;
    g_variant_builder_init(&componenti, G_VARIANT_TYPE("av"));
    for (const int valore : {Rosso(rgb), Verde(rgb), Blu(rgb), 255})
        g_variant_builder_add(&componenti, "v", g_variant_new_double(valore / 255.0));
    return g_variant_builder_end(&componenti);
}

struct TProprieta {
    std::string nome;
    GVariant *valore; // floating, taken by the call (or held by the caller); nothing to reset the property
};

// The answer to one SetProperty call.
struct TRisposta {
    TErrore errore;
    bool arrivata = false;
};

void RispostaArrivata(GObject *connessione, GAsyncResult *esito, gpointer dati)
{
    auto *risposta = static_cast<TRisposta *>(dati);
    GError *dettaglio = nullptr;
    if (GVariant *vuota = g_dbus_connection_call_finish(G_DBUS_CONNECTION(connessione), esito, &dettaglio))
        g_variant_unref(vuota);
    risposta->errore.reset(dettaglio);
    risposta->arrivata = true;
}

// A main context of this thread's own for the answers of the calls made
// while it lives.
class TContestoRisposte
{
public:
    TContestoRisposte() : FContesto(g_main_context_new()) { g_main_context_push_thread_default(FContesto); }
    ~TContestoRisposte()
    {
        g_main_context_pop_thread_default(FContesto);
        g_main_context_unref(FContesto);
    }
    TContestoRisposte(const TContestoRisposte &) = delete;
    TContestoRisposte &operator=(const TContestoRisposte &) = delete;

    GMainContext *Contesto() const { return FContesto; }

private:
    GMainContext *FContesto;
};

// Sends every write at once and waits once for all the answers, each bounded
// by the call's own time limit.
std::vector<TRisposta> InviaProprieta(GDBusConnection *connessione, const std::vector<TProprieta> &proprieta)
{
    std::vector<TRisposta> risposte(proprieta.size());
    const TContestoRisposte contesto;
    for (std::size_t i = 0; i < proprieta.size(); ++i) {
        GVariant *argomenti = proprieta[i].valore != nullptr
            ? g_variant_new("(ssv)", CanaleDesktop, proprieta[i].nome.c_str(), proprieta[i].valore)
            : g_variant_new("(ssb)", CanaleDesktop, proprieta[i].nome.c_str(), FALSE);
        g_dbus_connection_call(connessione, ServizioXfconf, OggettoXfconf, InterfacciaXfconf,
                               proprieta[i].valore != nullptr ? "SetProperty" : "ResetProperty", argomenti, nullptr,
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, AttesaMassimaMs, nullptr, RispostaArrivata,
                               &risposte[i]);
    }
    for (const TRisposta &risposta : risposte) {
        while (!risposta.arrivata)
            g_main_context_iteration(contesto.Contesto(), TRUE);
    }
    return risposte;
}

// The first refusal, in the order given, is reported; the properties
// written before it are put back as `prima` held them, so that the desktop
// is never left half changed.
void ImpostaProprieta(GDBusConnection *connessione, const std::vector<TProprieta> &proprieta, GVariant *prima)
{
    const std::vector<TRisposta> risposte = InviaProprieta(connessione, proprieta);
    const auto rifiuto = std::find_if(risposte.begin(), risposte.end(),
                                      [](const TRisposta &risposta) { return risposta.errore != nullptr; });
    if (rifiuto == risposte.end())
        return;
    std::vector<TProprieta> ripristino;
    std::vector<TVariant> precedenti; // held until the calls took them
    for (std::size_t i = 0; i < proprieta.size(); ++i) {
        if (risposte[i].errore == nullptr) {
            TVariant valore(g_variant_lookup_value(prima, proprieta[i].nome.c_str(), nullptr));
            ripristino.push_back({proprieta[i].nome, valore.get()});
            precedenti.push_back(std::move(valore));
        }
    }
    InviaProprieta(connessione, ripristino);
    GError *errore = rifiuto->errore.get();
    g_dbus_error_strip_remote_error(errore);
    throw std::runtime_error("Impossibile scrivere la proprietà " + proprieta[rifiuto - risposte.begin()].nome
                             + " del canale xfconf " + CanaleDesktop + ": " + errore->message);
}

// The connection and the backgrounds' properties, when the daemon runs.
struct TXfconf {
    TConnessione connessione;
    TVariant proprieta;
};

TXfconf ApriXfconf()
{
    TConnessione connessione = ApriBusSessione(AttesaMassimaMs);
    if (!connessione)
        return {};
    TVariant proprieta = LeggiProprieta(connessione.get());
    if (!proprieta)
        return {};
    return {std::move(connessione), std::move(proprieta)};
}

std::optional<gint32> Intero(GVariant *valore)
{
    if (valore == nullptr || !g_variant_is_of_type(valore, G_VARIANT_TYPE_INT32))
        return std::nullopt;
    return g_variant_get_int32(valore);
}

std::optional<std::string> Testo(GVariant *valore)
{
    if (valore == nullptr || !g_variant_is_of_type(valore, G_VARIANT_TYPE_STRING))
        return std::nullopt;
    return std::string(g_variant_get_string(valore, nullptr));
}

TVariant Proprieta(GVariant *proprieta, const std::string &nome)
{
    return TVariant(g_variant_lookup_value(proprieta, nome.c_str(), nullptr));
}

// image-style as xfdesktop takes it, its default when absent.
gint32 StileImmagine(GVariant *proprieta, const std::string &cartella)
{
    const TVariant stile = Proprieta(proprieta, cartella + ProprietaStileImmagine);
    return Intero(stile.get()).value_or(StileImmaginePredefinito);
}

// The picture one background draws over its colour: a style other than none
// and a picture that is not an empty name.
std::optional<TImmagineDesktop> ImmagineDisegnata(GVariant *proprieta, const std::string &cartella)
{
    const TVariant stile = Proprieta(proprieta, cartella + ProprietaStileImmagine);
    const TVariant immagine = Proprieta(proprieta, cartella + ProprietaImmagine);
    const auto numero = Intero(stile.get());
    const auto nome = Testo(immagine.get());
    const gint32 disegnato = numero.value_or(StileImmaginePredefinito);
    if (disegnato == SenzaImmagine || (nome && nome->empty()))
        return std::nullopt;
    std::string chiavi = std::string(ProprietaStileImmagine) + " "
        + (numero ? std::to_string(*numero)
                  : "non impostato (xfdesktop usa " + std::to_string(StileImmaginePredefinito) + ")")
        + " in " + cartella + ", " + ProprietaImmagine
        + (nome ? " '" + *nome + "'" : std::string(" non impostata (xfdesktop usa la sua immagine predefinita)"));
    return TImmagineDesktop{std::move(chiavi), disegnato != StileCentrato && disegnato != StileScalato};
}

// The picture of the backgrounds: the first that hides its colour wholly,
// else the first drawn at all.
std::optional<TImmagineDesktop> ImmagineDeiSfondi(GVariant *proprieta)
{
    std::optional<TImmagineDesktop> prima;
    for (const std::string &cartella : SfondiPresenti(proprieta)) {
        auto immagine = ImmagineDisegnata(proprieta, cartella);
        if (immagine && immagine->Copre)
            return immagine;
        if (immagine && !prima)
            prima = std::move(immagine);
    }
    return prima;
}

// The properties an assignment writes, as SetProperty takes them: the
// colour, solid, and unless the site keeps its pictures no picture where one
// is drawn (last-image stays, for the user to bring back).
std::vector<TProprieta> ProprietaDaScrivere(GVariant *proprieta, TColor rgb, bool mantieniImmagini)
{
    std::vector<TProprieta> scritte;
    for (const std::string &cartella : SfondiPresenti(proprieta)) {
        // The picture goes first: a new colour while the picture is on has
        // xfdesktop 4.18 load the picture again, and the picture turned off
        // during that load has been seen to crash it.
        if (!mantieniImmagini && StileImmagine(proprieta, cartella) != SenzaImmagine)
            scritte.push_back({cartella + ProprietaStileImmagine, g_variant_new_int32(SenzaImmagine)});
        scritte.push_back({cartella + ProprietaColore, RgbaDaColore(rgb)});
        scritte.push_back({cartella + ProprietaStile, g_variant_new_int32(StileTinta)});
    }
    return scritte;
}

} // namespace

TSfondoLetto LeggiSfondoXfce()
{
    const TXfconf xfconf = ApriXfconf();
    if (!xfconf.proprieta)
        return {};
    GVariant *proprieta = xfconf.proprieta.get();
    TSfondoLetto letto{std::nullopt, ImmagineDeiSfondi(proprieta)};
    std::optional<TColor> comune;
    for (const std::string &cartella : SfondiPresenti(proprieta)) {
        const TVariant rgba = Proprieta(proprieta, cartella + ProprietaColore);
        const TVariant stile = Proprieta(proprieta, cartella + ProprietaStile);
        const auto colore = ColoreDaRgba(rgba.get());
        if (!colore || Intero(stile.get()) != StileTinta || (comune && *comune != *colore))
            return letto;
        comune = colore;
    }
    letto.colore = comune;
    return letto;
}

void ScriviColoreXfce(TColor rgb, bool mantieniImmagini)
{
    const TXfconf xfconf = ApriXfconf();
    if (!xfconf.proprieta)
        return;
    ImpostaProprieta(xfconf.connessione.get(), ProprietaDaScrivere(xfconf.proprieta.get(), rgb, mantieniImmagini),
                     xfconf.proprieta.get());
}

void ProvaScritturaXfce(bool mantieniImmagini)
{
    const TXfconf xfconf = ApriXfconf();
    if (!xfconf.proprieta)
        return;
    // The colour does not matter to a lock; the values are never sent.
    for (const TProprieta &scritta : ProprietaDaScrivere(xfconf.proprieta.get(), 0, mantieniImmagini)) {
        const TVariant valore(g_variant_ref_sink(scritta.valore));
        TErrore errore;
        const TVariant bloccata
            = ChiamaXfconf(xfconf.connessione.get(), "IsPropertyLocked",
                           g_variant_new("(ss)", CanaleDesktop, scritta.nome.c_str()), G_VARIANT_TYPE("(b)"), errore);
        if (!bloccata) {
            g_dbus_error_strip_remote_error(errore.get());
            throw std::runtime_error("Impossibile scrivere la proprietà " + scritta.nome + " del canale xfconf "
                                     + CanaleDesktop + ": " + (errore ? errore->message : "nessuna risposta"));
        }
        gboolean chiusa = FALSE;
        g_variant_get(bloccata.get(), "(b)", &chiusa);
        if (chiusa)
            throw std::runtime_error("Impossibile scrivere la proprietà " + scritta.nome + " del canale xfconf "
                                     + CanaleDesktop + ": la proprietà è bloccata dall'amministratore");
    }
}
