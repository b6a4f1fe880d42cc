#include "desktop/linux/sfondo_plasma.h"

#include "desktop/linux/connessione_bus.h"
#include "colours/testo_colore.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr const char *ServizioShell = "org.kde.plasmashell";
constexpr const char *OggettoShell = "/PlasmaShell";
constexpr const char *InterfacciaShell = "org.kde.PlasmaShell";
// The wallpaper plugin that fills the desktop with one colour, and where it
// keeps the colour.
constexpr const char *PluginTinta = "org.kde.color";
constexpr const char *GruppoTinta = "['Wallpaper', 'org.kde.color', 'General']";
// The picture wallpaper, which shows its own colour around a picture that
// does not fill the screen.
constexpr const char *PluginImmagine = "org.kde.image";

// A script takes some tens of milliseconds; a stuck shell is not waited
// for longer than this.
constexpr int AttesaChiamataMs = 5000;
constexpr auto PassoAttesa = std::chrono::milliseconds(100);


// What the script prints, or nothing when the shell refuses it (the
// message in errore).
std::optional<std::string> EseguiScript(GDBusConnection *connessione, const std::string &script, TErrore &errore)
{
    GError *dettaglio = nullptr;
    const TVariant risposta(g_dbus_connection_call_sync(
        connessione, ServizioShell, OggettoShell, InterfacciaShell, "evaluateScript",
        g_variant_new("(s)", script.c_str()), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        AttesaChiamataMs, nullptr, &dettaglio));
    errore.reset(dettaglio);
    if (!risposta)
        return std::nullopt;
    const gchar *testo = nullptr;
    g_variant_get(risposta.get(), "(&s)", &testo);
    return std::string(testo);
}

// Whether the shell runs and has its desktops: it owns its name on the bus
// a moment before it has made them, and a script run in between changes
// nothing.
bool ShellPronta(GDBusConnection *connessione)
{
    TErrore errore;
    const auto quanti = EseguiScript(connessione, "print(desktops().length);", errore);
    return quanti && !quanti->empty() && quanti->front() != '0';
}

// The session bus with the shell ready on it; nothing when there is no bus,
// or no ready shell (by the end of the wait, when waiting).
TConnessione ApriShell(bool attendi, const TAttesaShell &attesa)
{
    TConnessione connessione = ApriBusSessione(AttesaChiamataMs);
    if (!connessione)
        return nullptr;
    while (!ShellPronta(connessione.get())) {
        if (!attendi || std::chrono::steady_clock::now() >= attesa.fine)
            return nullptr;
        std::this_thread::sleep_for(PassoAttesa);
    }
    return connessione;
}

// A component from 0 to 255, the whole text.
std::optional<int> Componente(std::string_view testo)
{
    int valore = -1;
    const auto [fine, esito] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (esito != std::errc() || fine != testo.data() + testo.size() || valore < 0 || valore > 255)
        return std::nullopt;
    return valore;
}

// The colour as Plasma keeps it: "#rrggbb" as scripts write it, or
// "r,g,b" (with an alpha after it, at times) as its settings dialog does.
std::optional<TColor> ColoreDaTesto(std::string_view testo)
{
    if (testo.find(',') == std::string_view::npos)
        return testo.starts_with('#') ? HexToColor(std::string(testo)) : std::nullopt;
    int parti[4] = {0, 0, 0, 255};
    std::size_t quante = 0;
    while (quante < 4) {
        const auto virgola = testo.find(',');
        const auto parte = Componente(testo.substr(0, virgola));
        if (!parte)
            return std::nullopt;
        parti[quante++] = *parte;
        if (virgola == std::string_view::npos)
            break;
        testo.remove_prefix(virgola + 1);
    }
    if (quante < 3 || (quante == 4 && testo.find(',') != std::string_view::npos))
        return std::nullopt;
    return RGBColore(parti[0], parti[1], parti[2]);
}

std::string TestoSecondi(std::chrono::milliseconds attesa)
{
    return std::to_string((attesa.count() + 999) / 1000);
}

} // namespace

TSfondoPlasmaLetto LeggiSfondoPlasma(bool mantieniImmagini, const TAttesaShell &attesa)
{
    const TConnessione connessione = ApriShell(true, attesa);
    if (!connessione)
        return {};
    // One line per desktop: "c" and its colour; "i", the colour the picture
    // plugin shows around its picture, a tab and the picture; or "a" and
    // another wallpaper's plugin.
    const std::string script = std::string("var righe = [];\n"
                                           "desktops().forEach(function (d) {\n"
                                           "    if (d.wallpaperPlugin == '")
        + PluginTinta + "') {\n"
        + "        d.currentConfigGroup = " + GruppoTinta + ";\n"
        + "        righe.push('c' + String(d.readConfig('Color')));\n"
          "        return;\n"
          "    }\n"
          "    d.currentConfigGroup = ['Wallpaper', d.wallpaperPlugin, 'General'];\n"
          "    var immagine = String(d.readConfig('Image', ''));\n"
          "    var nome = d.wallpaperPlugin + (immagine ? \" '\" + immagine + \"'\" : '');\n"
          "    if (d.wallpaperPlugin == '"
        + PluginImmagine + "')\n"
        + "        righe.push('i' + String(d.readConfig('Color', '')) + '\\t' + nome);\n"
          "    else\n"
          "        righe.push('a' + nome);\n"
          "});\n"
          "print(righe.join('\\n'));\n";
    TErrore errore;
    const auto testo = EseguiScript(connessione.get(), script, errore);
    if (!testo || testo->empty())
        return {};
    TSfondoPlasmaLetto letto;
    std::optional<TColor> comune;
    bool tuttiUguali = true;
    std::string_view righe = *testo;
    while (true) {
        const auto fine = righe.find('\n');
        std::string_view riga = righe.substr(0, fine);
        const char tipo = riga.empty() ? 'a' : riga.front();
        riga.remove_prefix(riga.empty() ? 0 : 1);
        std::optional<TColor> colore;
        if (tipo == 'c') {
            colore = ColoreDaTesto(riga);
        } else {
            const auto tab = riga.find('\t');
            const std::string_view nome = tipo == 'i' && tab != std::string_view::npos ? riga.substr(tab + 1) : riga;
            if (letto.AltroSfondo.empty())
                letto.AltroSfondo = std::string(nome);
            // Behind a kept picture the plugin's own colour is the desktop's.
            if (tipo == 'i' && mantieniImmagini && tab != std::string_view::npos)
                colore = ColoreDaTesto(riga.substr(0, tab));
        }
        if (!colore || (comune && *comune != *colore))
            tuttiUguali = false;
        comune = colore;
        if (fine == std::string_view::npos)
            break;
        righe.remove_prefix(fine + 1);
    }
    if (tuttiUguali)
        letto.Colore = comune;
    return letto;
}

namespace {

// The shell that takes the colour. Outside Plasma's session a shell that is
// not there now will not come, and there is nothing to do; in its session a
// missing shell throws.
TConnessione ShellPerAssegnare(bool sessionePlasma, const TAttesaShell &attesa)
{
    TConnessione connessione = ApriShell(sessionePlasma, attesa);
    if (connessione || !sessionePlasma)
        return connessione;
    throw std::runtime_error(attesa.durata.count() > 0
                                 ? "La shell di Plasma (" + std::string(ServizioShell) + ") non ha risposto entro "
                                     + TestoSecondi(attesa.durata) + " secondi: colore di sfondo non assegnato"
                                 : "La shell di Plasma (" + std::string(ServizioShell)
                                     + ") non è in esecuzione: colore di sfondo non assegnato");
}

} // namespace

void ProvaScritturaPlasma(bool sessionePlasma, const TAttesaShell &attesa)
{
    ShellPerAssegnare(sessionePlasma, attesa);
}

void ScriviColorePlasma(TColor rgb, bool sessionePlasma, bool mantieniImmagini, const TAttesaShell &attesa)
{
    const TConnessione connessione = ShellPerAssegnare(sessionePlasma, attesa);
    if (!connessione)
        return;
    // Plasma's own form of the colour; any other text written here turns
    // the desktop black.
    std::string colore = "#";
    colore += TestoEsadecimale(rgb);
    for (char &c : colore)
        c = static_cast<char>(g_ascii_tolower(c));
    // A picture the site keeps gets the colour behind it, in the picture
    // plugin's own settings; every other desktop takes the colour plugin.
    const std::string script = std::string("desktops().forEach(function (d) {\n")
        + (mantieniImmagini ? std::string("    if (d.wallpaperPlugin == '") + PluginImmagine
                                  + "') {\n"
                                    "        d.currentConfigGroup = ['Wallpaper', '"
                                  + PluginImmagine + "', 'General'];\n"
                                  + "        d.writeConfig('Color', '" + colore + "');\n"
                                  + "        return;\n"
                                    "    }\n"
                            : std::string())
        + "    d.wallpaperPlugin = '" + PluginTinta + "';\n"
        + "    d.currentConfigGroup = " + GruppoTinta + ";\n"
        + "    d.writeConfig('Color', '" + colore + "');\n"
        + "});\n";
    TErrore errore;
    if (!EseguiScript(connessione.get(), script, errore)) {
        g_dbus_error_strip_remote_error(errore.get());
        throw std::runtime_error("La shell di Plasma non ha assegnato il colore di sfondo: "
                                 + std::string(errore->message));
    }
}
