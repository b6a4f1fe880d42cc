#include "tests/support/ambiente.h"
#include "tests/support/tabella.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The desktop colour on the screen of the real programs that draw Linux
// desks, each in a private session of its own with Debian 12's default
// settings (scripts/drawer-server: GNOME Shell, xfdesktop, caja;
// scripts/plasma-server: Plasma's shell), run against the real program and
// the test server: what --check says, what --sync does to the screen's
// pixels, and that the drawer survives it.
namespace {

const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";
const std::string Azzurro = "00A0FF";
const char *const ImmagineDebian = "/usr/share/images/desktop-base/desktop-background";

// A drawer on the screen needs a frame or a fade to follow its settings; on a
// cold loaded machine, with software rendering, some seconds.
constexpr auto AttesaSchermo = std::chrono::seconds(60);
// A session started again reads its files and renders its picture anew.
constexpr auto AttesaSessione = std::chrono::seconds(180);

struct TEsito {
    int codice;
    std::string errori;
    std::string uscita;
};

TEsito Esegui(const QString &programma, const QStringList &argomenti, const QProcessEnvironment &ambiente)
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    processo.waitForFinished(-1); // bounded by the test's own timeout
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardError().toStdString(), processo.readAllStandardOutput().toStdString()};
}

QStringList Lista(const std::vector<std::string> &argomenti)
{
    QStringList lista;
    for (const std::string &a : argomenti)
        lista << QString::fromStdString(a);
    return lista;
}

// What the probe (tests/sonda_schermo) reads on the screen: the colour at the
// centre and near the four corners, clear of panels and icons.
struct TSchermo {
    std::map<std::string, std::string> punti;

    std::set<std::string> Colori() const
    {
        std::set<std::string> colori;
        for (const auto &[nome, colore] : punti)
            colori.insert(colore);
        return colori;
    }
    // One colour at every point.
    bool Uniforme(const std::string &colore) const { return Colori() == std::set<std::string>{colore}; }
    // A picture: the points are not one colour (nor a vertical gradient,
    // whose points pair up by height).
    bool Immagine() const
    {
        return Colori().size() > 1 && !Sfumatura();
    }
    // The vertical gradient of MATE's default: the two points at a height
    // alike, the top and the bottom not.
    bool Sfumatura() const
    {
        return punti.at("alto-sinistra") == punti.at("alto-destra")
               && punti.at("basso-sinistra") == punti.at("basso-destra")
               && punti.at("alto-sinistra") != punti.at("basso-sinistra");
    }
};

std::ostream &operator<<(std::ostream &uscita, const TSchermo &schermo)
{
    for (const auto &[nome, colore] : schermo.punti)
        uscita << nome << ' ' << colore << "; ";
    return uscita;
}

// One session of a drawer, as its script keeps it in the build folder.
class TSessione
{
public:
    TSessione(std::string script, std::string tipo, std::string cartella)
        : FScript(std::move(script)), FTipo(std::move(tipo)), FCartella(PercorsoServizio(cartella))
    {
    }

    std::string Valore(const std::string &nome) const { return LeggiFileAmbiente(FCartella + "/env").at(nome); }

    // The session's environment for the program and the tools: its display,
    // buses, home and XDG folders, and the real settings backend (dconf).
    QProcessEnvironment Ambiente() const
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("GSETTINGS_BACKEND"));
        for (const auto &[nome, valore] : LeggiFileAmbiente(FCartella + "/env"))
            ambiente.insert(QString::fromStdString(nome), QString::fromStdString(valore));
        return ambiente;
    }

    // A tool run in the session; fails the test's step when it fails.
    std::string Strumento(const std::string &programma, const std::vector<std::string> &argomenti) const
    {
        const TEsito esito = Esegui(QString::fromStdString(programma), Lista(argomenti), Ambiente());
        if (esito.codice != 0)
            throw std::runtime_error(programma + " failed: " + esito.errori);
        return esito.uscita;
    }

    TSchermo Schermo(const std::string &png = {}) const
    {
        std::vector<std::string> argomenti{Valore("DISPLAY")};
        if (!png.empty())
            argomenti.push_back(png);
        std::istringstream righe(Strumento(PercorsoServizio("tests/sonda_schermo"), argomenti));
        TSchermo schermo;
        std::string nome, colore;
        while (righe >> nome >> colore) {
            if (nome != "colori")
                schermo.punti[nome] = colore;
        }
        return schermo;
    }

    // Polls the screen until it meets the condition, for the bound at most;
    // the screen last read.
    template <typename TCondizione>
    TSchermo Attendi(TCondizione condizione, std::chrono::seconds limite = AttesaSchermo) const
    {
        const auto fine = std::chrono::steady_clock::now() + limite;
        TSchermo schermo = Schermo();
        while (!condizione(schermo) && std::chrono::steady_clock::now() < fine) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            schermo = Schermo();
        }
        return schermo;
    }

    // The drawer's process: the one the script started.
    int PidDisegnatore() const
    {
        std::ifstream file(FCartella + (FTipo.empty() ? "/shell.pid" : "/drawer.pid"));
        int pid = 0;
        file >> pid;
        return pid;
    }

    // A session as the script starts it, with nothing of an earlier test.
    void Nuova() const
    {
        const std::string segno = FCartella + "/usata";
        if (std::filesystem::exists(segno)) {
            Script({"stop", FCartella});
            Script(FTipo.empty() ? std::vector<std::string>{"start", FCartella}
                                 : std::vector<std::string>{"start", FTipo, FCartella});
        }
        std::ofstream{segno};
    }

private:
    void Script(const std::vector<std::string> &argomenti) const
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("VELATURO_SONDA_SCHERMO"),
                        QString::fromStdString(PercorsoServizio("tests/sonda_schermo")));
        const TEsito esito =
            Esegui(QString::fromStdString(VELATURO_SOURCE_DIR "/scripts/" + FScript), Lista(argomenti), ambiente);
        if (esito.codice != 0)
            throw std::runtime_error(FScript + " failed: " + esito.errori);
    }

    std::string FScript;
    std::string FTipo;
    std::string FCartella;
};

// The drawers' own ways of showing 00A0FF with no picture, as their users'
// settings dialogs would set them: the harness's check that a colour the
// drawer is told to draw reaches the screen.
void ColoreGnome(const TSessione &sessione)
{
    for (const char *chiave : {"picture-options none", "primary-color #00a0ff", "color-shading-type solid"}) {
        std::istringstream parti(chiave);
        std::string nome, valore;
        parti >> nome >> valore;
        sessione.Strumento("gsettings", {"set", "org.gnome.desktop.background", nome, valore});
    }
}

// MATE's picture options have no "none": an empty picture-filename hides the
// picture.
void ColoreMate(const TSessione &sessione)
{
    sessione.Strumento("gsettings", {"set", "org.mate.background", "picture-filename", ""});
    sessione.Strumento("gsettings", {"set", "org.mate.background", "primary-color", "#00a0ff"});
    sessione.Strumento("gsettings", {"set", "org.mate.background", "color-shading-type", "solid"});
}

// Every workspace of every monitor xfdesktop keeps: image-style 0 (none),
// color-style 0 (solid), rgba1.
void ColoreXfce(const TSessione &sessione)
{
    std::istringstream proprieta(sessione.Strumento("xfconf-query", {"-c", "xfce4-desktop", "-l"}));
    std::set<std::string> cartelle;
    for (std::string riga; std::getline(proprieta, riga);) {
        const auto fine = riga.rfind('/');
        if (riga.find("/workspace") != std::string::npos && fine != std::string::npos)
            cartelle.insert(riga.substr(0, fine));
    }
    for (const std::string &cartella : cartelle) {
        sessione.Strumento("xfconf-query", {"-c", "xfce4-desktop", "-n", "-p", cartella + "/image-style", "-t",
                                            "int", "-s", "0"});
        sessione.Strumento("xfconf-query", {"-c", "xfce4-desktop", "-n", "-p", cartella + "/color-style", "-t",
                                            "int", "-s", "0"});
        sessione.Strumento("xfconf-query", {"-c", "xfce4-desktop", "-n", "-p", cartella + "/rgba1", "-t", "double",
                                            "-s", "0", "-t", "double", "-s", "0.627451", "-t", "double", "-s", "1",
                                            "-t", "double", "-s", "1"});
    }
}

void ColorePlasma(const TSessione &sessione)
{
    sessione.Strumento("gdbus", {"call", "--session", "--dest", "org.kde.plasmashell", "--object-path",
                                 "/PlasmaShell", "--method", "org.kde.PlasmaShell.evaluateScript",
                                 "desktops().forEach(function (d) { d.wallpaperPlugin = 'org.kde.color';"
                                 " d.currentConfigGroup = ['Wallpaper', 'org.kde.color', 'General'];"
                                 " d.writeConfig('Color', '#00a0ff'); });"});
}

// MATE as Debian 12 installs it names a picture that is not there
// ('${prefix}/share/backgrounds/mate/desktop/Stripes.png': caja draws the
// colours); the user who picks Debian's own picture gets it drawn.
void ImmagineMate(const TSessione &sessione)
{
    sessione.Strumento("gsettings", {"set", "org.mate.background", "picture-filename", ImmagineDebian});
}

// The user who has removed the picture: caja draws MATE's default gradient.
void NessunaImmagineMate(const TSessione &sessione)
{
    sessione.Strumento("gsettings", {"set", "org.mate.background", "picture-filename", ""});
}

struct TDisegnatore {
    const char *nome;
    const char *script;
    const char *tipo; // drawer-server's KIND; empty for plasma-server
    const char *cartella; // the session's folder in the build folder
    void (*prepara)(const TSessione &); // what the case adds to the defaults
    void (*mostraColore)(const TSessione &);
    bool immagine; // the screen shows a picture before the sync
    bool pixmapRadice; // names its picture's pixmap on the X root (ESETROOT_PMAP_ID)
};

void PrintTo(const TDisegnatore &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

const TDisegnatore Disegnatori[] = {
    {"Gnome", "drawer-server", "gnome", "disegnatore_gnome", nullptr, ColoreGnome, true, false},
    {"Xfce", "drawer-server", "xfce", "disegnatore_xfce", nullptr, ColoreXfce, true, false},
    {"MateConImmagine", "drawer-server", "mate", "disegnatore_mate", ImmagineMate, ColoreMate, true, true},
    {"MateSenzaImmagine", "drawer-server", "mate", "disegnatore_mate", NessunaImmagineMate, ColoreMate, false, true},
    {"Plasma", "plasma-server", "", "disegnatore_plasma", nullptr, ColorePlasma, true, false},
};

// The line of the check that starts with the prefix, or nothing.
std::string Riga(const std::string &uscita, const std::string &prefisso)
{
    std::istringstream righe(uscita);
    for (std::string riga; std::getline(righe, riga);) {
        if (riga.starts_with(prefisso))
            return riga;
    }
    return {};
}

// Whether the process runs, not ended and left for its parent to reap.
bool Vivo(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stato;
    if (pid <= 0 || !std::getline(file, stato))
        return false;
    const auto fine = stato.rfind(") ");
    return fine != std::string::npos && stato.size() > fine + 2 && stato[fine + 2] != 'Z';
}

class DisegnatoreTest : public testing::TestWithParam<TDisegnatore>
{
protected:
    DisegnatoreTest() : sessione(GetParam().script, GetParam().tipo, GetParam().cartella) {}

    void SetUp() override
    {
        tabella.Svuota();
        tabella.Inserisci({1, Colore, Azzurro, 12});
        tabella.Inserisci({2, Switch, "1", 12});
        sessione.Nuova();
        const std::string pixmap = PixmapRadice();
        if (GetParam().prepara)
            GetParam().prepara(sessione);
        const bool immagine = GetParam().immagine;
        const TSchermo schermo = sessione.Attendi(
            [immagine](const TSchermo &s) { return immagine ? s.Immagine() : s.Sfumatura(); }, AttesaSessione);
        ASSERT_TRUE(immagine ? schermo.Immagine() : schermo.Sfumatura())
            << "the drawer's stock screen did not come: " << schermo;
        // The drawer has named the pixmap of its new background on the root,
        // as it has long before a logon's sync: the sync meets the drawer's
        // own pixmap there.
        if (GetParam().pixmapRadice && GetParam().prepara) {
            const auto fine = std::chrono::steady_clock::now() + AttesaSchermo;
            while (PixmapRadice() == pixmap && std::chrono::steady_clock::now() < fine)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ASSERT_NE(PixmapRadice(), pixmap) << "the drawer did not name its new background's pixmap on the root";
        }
        pid = sessione.PidDisegnatore();
        ASSERT_TRUE(Vivo(pid));
    }

    // ESETROOT_PMAP_ID as xprop prints it.
    std::string PixmapRadice() const { return sessione.Strumento("xprop", {"-root", "ESETROOT_PMAP_ID"}); }

    TEsito Velaturo(const std::string &parametri, const char *opzione) const
    {
        return Esegui(QString::fromStdString(PercorsoServizio("velaturo")),
                      {QString::fromStdString(parametri), QString::fromLatin1(opzione)}, sessione.Ambiente());
    }

    TSessione sessione;
    TTabellaTest tabella;
    int pid = 0;
};

} // namespace

// The harness itself: the drawer draws a colour it is told to draw.
TEST_P(DisegnatoreTest, DrawsTheColourItsOwnSettingsName)
{
    GetParam().mostraColore(sessione);
    const TSchermo schermo = sessione.Attendi([](const TSchermo &s) { return s.Uniforme(Azzurro); });
    EXPECT_TRUE(schermo.Uniforme(Azzurro)) << schermo;
}

TEST_P(DisegnatoreTest, TheSyncTurnsThePictureOffAndTheScreenShowsTheColour)
{
    const std::string parametri = ServerFirebird().Parametri("12");
    EXPECT_FALSE(sessione.Schermo().Uniforme(Azzurro));

    const TEsito prima = Velaturo(parametri, "--check");
    EXPECT_EQ(prima.codice, 0) << prima.errori;
    const std::string colorePrima = Riga(prima.uscita, "colore del desktop: ");
    EXPECT_TRUE(colorePrima.starts_with("colore del desktop: sconosciuto")) << prima.uscita;
    if (GetParam().immagine) {
        EXPECT_NE(colorePrima.find("un'immagine"), std::string::npos) << prima.uscita;
    }
    EXPECT_EQ(Riga(prima.uscita, "--sync adesso: "), "--sync adesso: assegnerebbe 00A0FF") << prima.uscita;

    const TEsito sincronizza = Velaturo(parametri, "--sync");
    EXPECT_EQ(sincronizza.codice, 0) << sincronizza.errori;
    const TSchermo schermo = sessione.Attendi([](const TSchermo &s) { return s.Uniforme(Azzurro); });
    EXPECT_TRUE(schermo.Uniforme(Azzurro)) << schermo;
    EXPECT_TRUE(Vivo(pid)) << "the drawer " << pid << " ended with the sync";

    const TEsito dopo = Velaturo(parametri, "--check");
    EXPECT_EQ(dopo.codice, 0) << dopo.errori;
    EXPECT_EQ(Riga(dopo.uscita, "colore del desktop: "), "colore del desktop: 00A0FF") << dopo.uscita;
    EXPECT_TRUE(Riga(dopo.uscita, "--sync adesso: ").starts_with("--sync adesso: niente da fare")) << dopo.uscita;
    EXPECT_TRUE(Vivo(pid));
}

// The picture already off and the drawer showing a colour of its own: the
// check reads that colour, and the sync puts the stored one on the screen.
TEST_P(DisegnatoreTest, WithThePictureAlreadyOffTheSyncShowsTheStoredColour)
{
    const std::string scuro = "102030";
    GetParam().mostraColore(sessione);
    const TSchermo proprio = sessione.Attendi([](const TSchermo &s) { return s.Uniforme(Azzurro); });
    ASSERT_TRUE(proprio.Uniforme(Azzurro)) << "the drawer's own colour did not come: " << proprio;
    tabella.Svuota();
    tabella.Inserisci({1, Colore, scuro, 12});
    tabella.Inserisci({2, Switch, "1", 12});
    const std::string parametri = ServerFirebird().Parametri("12");

    const TEsito prima = Velaturo(parametri, "--check");
    EXPECT_EQ(prima.codice, 0) << prima.errori;
    EXPECT_EQ(Riga(prima.uscita, "colore del desktop: "), "colore del desktop: " + Azzurro) << prima.uscita;
    EXPECT_EQ(Riga(prima.uscita, "--sync adesso: "), "--sync adesso: assegnerebbe " + scuro) << prima.uscita;

    const TEsito sincronizza = Velaturo(parametri, "--sync");
    EXPECT_EQ(sincronizza.codice, 0) << sincronizza.errori;
    const TSchermo schermo = sessione.Attendi([&scuro](const TSchermo &s) { return s.Uniforme(scuro); });
    EXPECT_TRUE(schermo.Uniforme(scuro)) << schermo;
    EXPECT_TRUE(Vivo(pid)) << "the drawer " << pid << " ended with the sync";

    const TEsito dopo = Velaturo(parametri, "--check");
    EXPECT_EQ(Riga(dopo.uscita, "colore del desktop: "), "colore del desktop: " + scuro) << dopo.uscita;
    EXPECT_TRUE(Riga(dopo.uscita, "--sync adesso: ").starts_with("--sync adesso: niente da fare")) << dopo.uscita;
}

TEST_P(DisegnatoreTest, WithMantieniImmagineThePictureStaysAndTheColourGoesBehindIt)
{
    const std::string parametri = ServerFirebird().Parametri("12") + " mantieni_immagine 1";

    const TEsito sincronizza = Velaturo(parametri, "--sync");
    EXPECT_EQ(sincronizza.codice, 0) << sincronizza.errori;
    EXPECT_TRUE(Vivo(pid)) << "the drawer " << pid << " ended with the sync";

    const TEsito dopo = Velaturo(parametri, "--check");
    EXPECT_EQ(dopo.codice, 0) << dopo.errori;
    const std::string coloreDopo = Riga(dopo.uscita, "colore del desktop: ");
    EXPECT_TRUE(coloreDopo.starts_with("colore del desktop: 00A0FF")) << dopo.uscita;
    EXPECT_TRUE(Riga(dopo.uscita, "--sync adesso: ").starts_with("--sync adesso: niente da fare")) << dopo.uscita;
    if (GetParam().immagine) {
        EXPECT_NE(coloreDopo.find("un'immagine"), std::string::npos) << dopo.uscita;
        // The drawer has had its settings changed under the picture: a few
        // frames later it still draws the picture.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const TSchermo schermo = sessione.Schermo();
        EXPECT_TRUE(schermo.Immagine()) << schermo;
    } else {
        EXPECT_EQ(coloreDopo, "colore del desktop: 00A0FF");
        const TSchermo schermo = sessione.Attendi([](const TSchermo &s) { return s.Uniforme(Azzurro); });
        EXPECT_TRUE(schermo.Uniforme(Azzurro)) << schermo;
    }
    EXPECT_TRUE(Vivo(pid));
}

INSTANTIATE_TEST_SUITE_P(Disegnatori, DisegnatoreTest, testing::ValuesIn(Disegnatori),
                         [](const auto &info) { return std::string(info.param.nome); });
