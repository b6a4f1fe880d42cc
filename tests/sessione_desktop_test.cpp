#include "app/stato_main.h"
#include "tests/support/stato_reale.h"
#include "tests/support/ambiente.h"
#include "tests/support/desktop_test.h"
#include "tests/support/tabella.h"
#include "tests/support/vista_registrata.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

// The desktop colour in a real Plasma session (the Plasma fixture:
// scripts/plasma-server, with its own X server, session bus and shell, and
// two activities, each with its desktop), and in a session no backend knows.
namespace {

const std::string Colore = "ColoreFondoCorvida";
const std::string Switch = "ColoreFondoAssegnaAutomaticamenteFondoCorvida";
const TColor Azzurro = RGBColore(0x00, 0xA0, 0xFF);

struct TEsito {
    int codice;
    std::string errori;
    std::string uscita;
};

TEsito Attendi(QProcess &processo)
{
    processo.waitForFinished(-1); // bounded by the test's own timeout
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardError().toStdString(), processo.readAllStandardOutput().toStdString()};
}

TEsito Esegui(const QString &programma, const QStringList &argomenti, const QProcessEnvironment &ambiente)
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    return Attendi(processo);
}

QStringList Argomenti(const std::string &parametri)
{
    return {QString::fromStdString(parametri), QStringLiteral("--sync")};
}

// The Plasma session the fixture runs.
class TPlasma
{
public:
    static const std::map<std::string, std::string> &Valori()
    {
        static const auto valori = LeggiFileAmbiente(PercorsoServizio("plasma/env"));
        return valori;
    }
    static std::string Valore(const std::string &nome) { return Valori().at(nome); }

    // The program's environment in that session: its display and bus, the
    // rest (the GSettings keyfile) as the test's.
    static QProcessEnvironment Ambiente()
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char *nome : {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"})
            ambiente.insert(QString::fromLatin1(nome), QString::fromStdString(Valore(nome)));
        return ambiente;
    }

    // What a script run by the shell prints.
    static std::string Script(const std::string &script)
    {
        const std::string uscita = Comando("gdbus", {"call", "--session", "--dest", "org.kde.plasmashell",
                                                     "--object-path", "/PlasmaShell", "--method",
                                                     "org.kde.PlasmaShell.evaluateScript", script});
        static const std::regex risposta(R"(^\('(.*)',\)\s*$)");
        std::smatch parti;
        if (!std::regex_match(uscita, parti, risposta))
            throw std::runtime_error("unexpected answer of the shell: " + uscita);
        return parti[1];
    }

    // Each desktop's wallpaper plugin and colour, "plugin|colour;...".
    static std::string Desktop()
    {
        return Script("var r = []; desktops().forEach(function (d) {"
                      " d.currentConfigGroup = ['Wallpaper', 'org.kde.color', 'General'];"
                      " r.push(d.wallpaperPlugin + '|' + d.readConfig('Color')); }); print(r.join(';'));");
    }

    // "plugin|colour" for each of the session's two desktops.
    static std::string Entrambi(const std::string &desktop) { return desktop + ";" + desktop; }

    // Every desktop, or the last one, with that wallpaper plugin and colour.
    static void ImpostaDesktop(const std::string &plugin, const std::string &colore, bool soloUltimo = false)
    {
        Script(std::string("desktops().forEach(function (d, i, tutti) {")
               + (soloUltimo ? " if (i != tutti.length - 1) return;" : "") + " d.wallpaperPlugin = '" + plugin
               + "'; d.currentConfigGroup = ['Wallpaper', 'org.kde.color', 'General'];"
                 " d.writeConfig('Color', '"
               + colore + "'); });");
    }

    static void Shell(const std::string &comando)
    {
        Comando(VELATURO_SOURCE_DIR "/scripts/plasma-server", {comando, PercorsoServizio("plasma")});
    }

    static std::filesystem::path FileImpostazioni()
    {
        return std::filesystem::path(Valore("XDG_CONFIG_HOME")) / "plasma-org.kde.plasma.desktop-appletsrc";
    }

    // Polls the screen until the share reaches attesa, for secondi at most:
    // the shell fades to a new wallpaper in a few tenths of a second.
    static double QuotaSchermo(TColor colore, double attesa, int secondi = 5)
    {
        double quota = 0;
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
        do {
            quota = QuotaSchermoColore(Valore("DISPLAY"), colore);
            if (quota >= attesa)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < fine);
        return quota;
    }

private:
    static std::string Comando(const char *programma, const std::vector<std::string> &argomenti)
    {
        QStringList lista;
        for (const std::string &a : argomenti)
            lista << QString::fromStdString(a);
        QProcess processo;
        processo.setProcessEnvironment(Ambiente());
        processo.start(QString::fromLatin1(programma), lista);
        processo.waitForFinished(60000);
        if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
            throw std::runtime_error(std::string(programma) + " failed: "
                                     + processo.readAllStandardError().toStdString());
        return processo.readAllStandardOutput().toStdString();
    }
};

std::string Contenuto(const std::filesystem::path &file)
{
    std::ifstream ingresso(file);
    std::stringstream testo;
    testo << ingresso.rdbuf();
    return testo.str();
}

// The wallpaper lines of the shell's settings file: what the next logon
// shows. The shell adds lines of its own (the icons' places) when it likes.
std::string SfondiNelFile()
{
    std::istringstream testo(Contenuto(TPlasma::FileImpostazioni()));
    std::string righe;
    for (std::string riga; std::getline(testo, riga);) {
        if (riga.starts_with("[Containments]") || riga.starts_with("wallpaperplugin=") || riga.starts_with("Color="))
            righe += riga + "\n";
    }
    return righe;
}

class PlasmaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tabella.Svuota();
        ScriviKeyfile("#102030");
        // A shell stopped by the test before is running again, with the
        // picture wallpaper every new Plasma user has.
        TPlasma::Shell("start-shell");
        TPlasma::ImpostaDesktop("org.kde.image", "");
    }

    TTabellaTest tabella;
};

struct TCasoSwitch {
    const char *nome;
    const char *switchSalvato;
    bool assegnato;
};

void PrintTo(const TCasoSwitch &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class PlasmaSyncTest : public PlasmaTest, public testing::WithParamInterface<TCasoSwitch>
{
};

} // namespace

TEST_P(PlasmaSyncTest, TheLogonSyncGivesEveryDesktopTheColourWhenTheSwitchIsOn)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, GetParam().switchSalvato, 12});

    const TEsito esito = Esegui(QString::fromStdString(PercorsoServizio("velaturo")),
                                Argomenti(ServerFirebird().Parametri("12")), TPlasma::Ambiente());
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(esito.errori, "");
    if (GetParam().assegnato) {
        EXPECT_EQ(TPlasma::Desktop(), TPlasma::Entrambi("org.kde.color|#00a0ff"));
        // What the user sees: the whole screen but the panel.
        EXPECT_GT(TPlasma::QuotaSchermo(Azzurro, 0.9), 0.9);
        // Kept by the shell for the next logon.
        EXPECT_NE(SfondiNelFile().find("Color=#00a0ff"), std::string::npos);
        EXPECT_EQ(ColoreNelKeyfile(), "#00a0ff");
    } else {
        EXPECT_EQ(TPlasma::Desktop(), TPlasma::Entrambi("org.kde.image|"));
        EXPECT_LT(TPlasma::QuotaSchermo(Azzurro, 0.01, 1), 0.01);
        EXPECT_EQ(ColoreNelKeyfile(), "#102030");
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, PlasmaSyncTest,
                         testing::Values(TCasoSwitch{"On", "1", true}, TCasoSwitch{"Off", "0", false}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(PlasmaTest, ReadsTheColourInBothFormsAndAnyOtherWallpaperAsUnknown)
{
    struct TCaso {
        const char *plugin;
        const char *colore;
        bool nelFile; // written in the settings file while the shell is stopped
        const char *ultimo; // another colour on the last desktop
        const char *letto;
    };
    // The shell's scripts write "#rrggbb", its settings dialog "r,g,b".
    const TCaso casi[] = {
        {"org.kde.color", "#00a0ff", false, nullptr, "00A0FF"},
        {"org.kde.color", "#00A0FF", false, nullptr, "00A0FF"},
        {"org.kde.color", "0,160,255", true, nullptr, "00A0FF"},
        {"org.kde.image", "#00a0ff", false, nullptr, "ignoto"},
        {"org.kde.color", "#00a0ff", false, "#00a0fe", "ignoto"},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.colore);
        TPlasma::ImpostaDesktop(caso.plugin, caso.nelFile ? "#ffffff" : caso.colore);
        if (caso.ultimo)
            TPlasma::ImpostaDesktop(caso.plugin, caso.ultimo, true);
        if (caso.nelFile) {
            TPlasma::Shell("stop-shell");
            const std::string testo = std::regex_replace(Contenuto(TPlasma::FileImpostazioni()),
                                                         std::regex("Color=#ffffff"),
                                                         std::string("Color=") + caso.colore);
            std::ofstream(TPlasma::FileImpostazioni()) << testo;
            TPlasma::Shell("start-shell");
        }
        const TEsito esito = Esegui(QString::fromStdString(PercorsoServizio("tests/sonda_desktop")),
                                    {QStringLiteral("leggi")}, TPlasma::Ambiente());
        EXPECT_EQ(esito.codice, 0) << esito.errori;
        EXPECT_EQ(esito.uscita, std::string(caso.letto) + "\n");
    }
}

TEST_F(PlasmaTest, TheLogonSyncWaitsForAShellThatStartsAfterIt)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    TPlasma::Shell("stop-shell");

    QProcess sincronizza;
    sincronizza.setProcessEnvironment(TPlasma::Ambiente());
    sincronizza.start(QString::fromStdString(PercorsoServizio("velaturo")), Argomenti(ServerFirebird().Parametri("12")));
    ASSERT_TRUE(sincronizza.waitForStarted());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    TPlasma::Shell("start-shell");

    const TEsito esito = Attendi(sincronizza);
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(TPlasma::Desktop(), TPlasma::Entrambi("org.kde.color|#00a0ff"));
    EXPECT_GT(TPlasma::QuotaSchermo(Azzurro, 0.9), 0.9);
}

TEST_F(PlasmaTest, AShellThatNeverComesGetsOneLineAndNothingWritten)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    TPlasma::Shell("stop-shell");
    const std::string prima = SfondiNelFile();

    const TEsito esito = Esegui(QString::fromStdString(PercorsoServizio("velaturo")),
                                Argomenti(ServerFirebird().Parametri("12")), TPlasma::Ambiente());
    EXPECT_EQ(esito.codice, 1);
    EXPECT_EQ(esito.errori, "Impossibile inizializzare Velaturo:\nImpossibile assegnare il colore al desktop: La shell "
                            "di Plasma (org.kde.plasmashell) non ha risposto entro 15 secondi: colore di sfondo "
                            "non assegnato\n");
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
    EXPECT_EQ(SfondiNelFile(), prima);
}

// The window's state in this process, in the Plasma session: what the window
// shows, what its assign command does, and the settings read again when it
// comes back to the front.
TEST_F(PlasmaTest, TheWindowShowsAndAssignsPlasmasColour)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "0", 12});
    TPlasma::ImpostaDesktop("org.kde.color", "#102030");
    const TVariabileAmbiente display("DISPLAY", TPlasma::Valore("DISPLAY"));
    const TVariabileAmbiente bus("DBUS_SESSION_BUS_ADDRESS", TPlasma::Valore("DBUS_SESSION_BUS_ADDRESS"));
    const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", "KDE");

    TVistaRegistrata vista;
    TStatoReale frm(vista);
    frm.Avvia(ServerFirebird().Parametri("12"));
    EXPECT_EQ(vista.Eventi.front(), "Windows 102030");

    frm->AssegnaFondoCorvidaAlDesktop();
    EXPECT_EQ(TPlasma::Desktop(), TPlasma::Entrambi("org.kde.color|#00a0ff"));
    EXPECT_GT(TPlasma::QuotaSchermo(Azzurro, 0.9), 0.9);

    // Another desk of the user stores a new colour; back at the front the
    // window reads it, and assigns it.
    tabella.Esegui("UPDATE TABX SET TESTO = 'FF8000' WHERE CODICE = 1");
    frm->RileggiImpostazioni();
    EXPECT_EQ(vista.Eventi.back(), "Corvida FF8000");
    frm->AssegnaFondoCorvidaAlDesktop();
    EXPECT_EQ(TPlasma::Desktop(), TPlasma::Entrambi("org.kde.color|#ff8000"));
    frm->AggiornaColoreDesktop();
    EXPECT_EQ(vista.Eventi.back(), "Windows FF8000");
}

// A Wayland compositor with no settings service and no X: no backend knows
// it.
TEST_F(PlasmaTest, ASessionNoBackendKnowsGetsOneLineAndNothingWritten)
{
    tabella.Inserisci({1, Colore, "00A0FF", 12});
    tabella.Inserisci({2, Switch, "1", 12});
    const std::string prima = SfondiNelFile();
    const std::string motivo = "nessun desktop noto in questa sessione (XDG_CURRENT_DESKTOP=sway, "
                               "XDG_SESSION_TYPE=wayland, nessun display X): il colore di sfondo non si può "
                               "leggere né assegnare";
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    ambiente.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    ambiente.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-1"));

    const TEsito esito = Esegui(QString::fromStdString(PercorsoServizio("velaturo")),
                                Argomenti(ServerFirebird().Parametri("12")), ambiente);
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(esito.errori, "Velaturo: " + motivo + "\n");
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");

    // The window opens, shows the colour as unknown, and its assign command
    // says why nothing is assigned.
    const TVariabileAmbiente display("DISPLAY", std::nullopt);
    const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", "sway");
    const TVariabileAmbiente tipo("XDG_SESSION_TYPE", "wayland");
    TVistaRegistrata vista;
    TStatoReale frm(vista);
    frm.Avvia(ServerFirebird().Parametri("12"));
    EXPECT_EQ(vista.Eventi.front(), "Windows ignoto: " + motivo);
    try {
        frm->AssegnaFondoCorvidaAlDesktop();
        ADD_FAILURE() << "the assign command did not fail";
    } catch (const std::runtime_error &errore) {
        EXPECT_EQ(std::string(errore.what()), "Impossibile assegnare il colore al desktop: " + motivo);
    }
    EXPECT_EQ(ColoreNelKeyfile(), "#102030");
    EXPECT_EQ(SfondiNelFile(), prima);
    EXPECT_EQ(TPlasma::Desktop(), TPlasma::Entrambi("org.kde.image|"));
}
