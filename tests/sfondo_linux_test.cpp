/*
 * These tests check how the desktop's background colour is read and written on Linux. The settings
 * keyfile is the state they share: a test first puts a colour or a whole file text into it, then
 * reads or assigns through the session's desktop, and finally compares the result with the file
 * or, in one case, with the pixel of the X root window. XDG_CURRENT_DESKTOP decides which
 * desktop's group is read, so it has to be set before the desktop is asked for. The later tests
 * add pictures that hide the colour, and the last one runs a helper program inside a private mount
 * namespace.
 */
#include "desktop/colore_hex.h"
#include "tests/support/desktop_sessione.h"
#include "desktop/sfondo_desktop.h"
#include "tests/support/ambiente.h"
#include "tests/support/desktop_test.h"
#include "desktop/desktop.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

TEST(LeggiColoreFondoLinuxTest, ReadsPrimaryColorOrBlack)
{
    // A TColor keeps red in its lowest byte and blue in its third, so "#ff8000" becomes
    // 0x000080FF. Other notations and an empty text count as 0 here.
    for (const auto &[testo, colore] : std::vector<std::pair<std::string, TColor>>{
             {"#ff8000", 0x000080FF}, {"#FF8000", 0x000080FF}, {"#000000", 0},
             {"#ffffff", 0x00FFFFFF}, {"rgb(255,128,0)", 0}, {"orange", 0}, {"", 0}}) {
        ImpostaPrimaryColor(testo);
        // value_or(0) folds a missing colour into black, so this check does not tell "#000000"
        // from an unreadable text.
        EXPECT_EQ(ColoreDesktopSessione().value_or(0), colore) << testo;
    }
}

TEST(ScriviColoreFondoLinuxTest, StoresForLaterLogonsAndShowsOnTheRootWindow)
{
    ASSERT_TRUE(DisplayDisponibile());
    // The root is painted where no desktop draws: a bare X session.
    const TVariabileAmbiente sessione("XDG_CURRENT_DESKTOP", std::nullopt);
    // Neighbouring colours differ, so a pixel left over from the previous pass fails the
    // comparison. Black comes last because the keyfile check after the loop expects it.
    for (const TColor colore : {RGBColore(255, 128, 0), RGBColore(0, 160, 255), RGBColore(0, 0, 0)}) {
        AssegnaColoreDesktop(colore);
        EXPECT_EQ(PixelRadice(), colore);
        EXPECT_EQ(ColoreDesktopSessione().value_or(0), colore);
    }
    // The keyfile on disk is what a later logon reads.
    EXPECT_EQ(ColoreNelKeyfile(), "#000000");
    // Three different bytes reveal swapped channels, and the letters among the digits pin the
    // lower case of the stored text.
    AssegnaColoreDesktop(RGBColore(0x12, 0xAB, 0xEF));
    EXPECT_EQ(ColoreNelKeyfile(), "#12abef");
}

// Linux has no system colours: an RGB value stays, a reference is black,
// the desktop background's too, whatever the desktop shows.
TEST(ColorToRGBLinuxTest, AReferenceToASystemColourIsBlack)
{
    // A desktop colour other than black makes the test meaningful: a reference resolved to what
    // the desktop shows would give 0x00563412 instead of 0.
    ImpostaPrimaryColor("#123456");
    EXPECT_EQ(ColorToRGB(0x00345678), 0x00345678);
    // These values have the highest bit set. Merely masking off the top byte would turn 0xFF0000FF
    // into pure red, 0x000000FF, so the expected 0 shows that the whole value is dropped.
    for (const auto riferimento : {0x80000001u, 0x8000000Fu, 0xFF0000FFu})
        EXPECT_EQ(ColorToRGB(static_cast<TColor>(riferimento)), 0) << std::hex << riferimento;
    // The text from ColorToHex has no leading '#', unlike the one stored in the keyfile.
    EXPECT_EQ(ColorToHex(static_cast<TColor>(0x80000001)), "000000");

    AssegnaColoreDesktop(static_cast<TColor>(0x8000000F));
    EXPECT_EQ(ColoreNelKeyfile(), "#000000");
}

// ---- A picture drawn over the colour: what the screen shows ----

namespace {

// These two openings are compared as exact text, trailing space included, and are followed by the
// picture key and its options. The first stands for a picture that hides the colour, the second
// for one that leaves a border of it.
const std::string Coperta = "un'immagine copre il colore: ";
const std::string Intorno = "un'immagine lascia il colore visibile intorno: ";

// Replaces the whole file, so no key from an earlier case survives. The temporary stream is closed
// at the end of its statement, which puts the text on disk before the caller reads the settings.
void ScriviTestoKeyfile(const std::string &testo)
{
    const std::filesystem::path file = TAmbienteDesktop::FileKeyfile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::trunc) << testo;
}

// Reads the bytes unchanged, white space included, so that two states of the file can be compared
// exactly. A file that cannot be opened gives an empty string.
std::string TestoKeyfile()
{
    std::ifstream file(TAmbienteDesktop::FileKeyfile());
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The flag is set before reading because it decides whether a picture makes the colour unknown.
// Callers set XDG_CURRENT_DESKTOP beforehand if they need a particular desktop.
TColoreDesktop Letto(bool mantieni)
{
    const auto desktop = DesktopDellaSessione();
    desktop->ImpostaMantieniImmagini(mantieni);
    return desktop->LeggiColore();
}

// The flag comes first here too: it decides whether the same write also turns the pictures off.
void Assegna(TColor colore, bool mantieni)
{
    const auto desktop = DesktopDellaSessione();
    desktop->ImpostaMantieniImmagini(mantieni);
    desktop->AssegnaColore(colore);
}

// Both texts end inside their group with a newline, so a case can append picture keys directly and
// they land in the same group.
const std::string Gnome = "[org/gnome/desktop/background]\nprimary-color='#102030'\ncolor-shading-type='solid'\n";
const std::string Mate = "[org/mate/desktop/background]\nprimary-color='#708090'\ncolor-shading-type='solid'\n";

} // namespace

TEST(ImmagineGSettingsTest, APictureDrawnOverTheColourMakesItUnknownUnlessTheSiteKeepsIt)
{
    const TColor blu = RGBColore(0x10, 0x20, 0x30);
    struct TCaso {
        const char *nome;
        const char *desktop;
        std::string keyfile;
        bool mantieni;
        // An empty optional means that the colour is unknown, which is different from black.
        std::optional<TColor> colore;
        std::string immagine; // Immagine; without a colour Motivo too
    };
    const std::string uri = "picture-uri='file:///casa.png'\n";
    // Without mantieni a drawn picture makes the colour unknown, even a centred one. With it the
    // colour is returned, and Immagine tells covering options (zoom, wallpaper, stretched,
    // spanned) from those leaving a border (centered, scaled). The dark scheme looks at
    // picture-uri-dark alone: an empty one means no picture, although picture-uri is set. The
    // desktop-base row writes no picture key, so its expected values come from the settings
    // installed on the machine, not from the keyfile.
    const std::vector<TCaso> casi = {
        {"no picture", "GNOME", Gnome + uri + "picture-options='none'\n", false, blu, ""},
        {"an empty picture", "GNOME", Gnome + "picture-uri=''\npicture-options='zoom'\n", false, blu, ""},
        {"Debian as installed (desktop-base)", "GNOME", Gnome, false, std::nullopt,
         Coperta + "picture-uri 'file:///usr/share/images/desktop-base/desktop-background.xml', picture-options 'zoom'"},
        {"zoom", "GNOME", Gnome + uri + "picture-options='zoom'\n", false, std::nullopt,
         Coperta + "picture-uri 'file:///casa.png', picture-options 'zoom'"},
        {"centred, pictures not kept", "GNOME", Gnome + uri + "picture-options='centered'\n", false, std::nullopt,
         Coperta + "picture-uri 'file:///casa.png', picture-options 'centered'"},
        {"zoom kept", "GNOME", Gnome + uri + "picture-options='zoom'\n", true, blu,
         Coperta + "picture-uri 'file:///casa.png', picture-options 'zoom'"},
        {"wallpaper kept", "GNOME", Gnome + uri + "picture-options='wallpaper'\n", true, blu,
         Coperta + "picture-uri 'file:///casa.png', picture-options 'wallpaper'"},
        {"stretched kept", "GNOME", Gnome + uri + "picture-options='stretched'\n", true, blu,
         Coperta + "picture-uri 'file:///casa.png', picture-options 'stretched'"},
        {"spanned kept", "GNOME", Gnome + uri + "picture-options='spanned'\n", true, blu,
         Coperta + "picture-uri 'file:///casa.png', picture-options 'spanned'"},
        {"centred kept", "GNOME", Gnome + uri + "picture-options='centered'\n", true, blu,
         Intorno + "picture-uri 'file:///casa.png', picture-options 'centered'"},
        {"scaled kept", "GNOME", Gnome + uri + "picture-options='scaled'\n", true, blu,
         Intorno + "picture-uri 'file:///casa.png', picture-options 'scaled'"},
        {"kept, but no colour set", "GNOME", "[org/gnome/desktop/background]\n" + uri + "picture-options='zoom'\n",
         true, std::nullopt, Coperta + "picture-uri 'file:///casa.png', picture-options 'zoom'"},
        {"dark scheme", "GNOME",
         Gnome + uri + "picture-uri-dark='file:///notte.png'\npicture-options='zoom'\n"
             "[org/gnome/desktop/interface]\ncolor-scheme='prefer-dark'\n",
         false, std::nullopt, Coperta + "picture-uri-dark 'file:///notte.png', picture-options 'zoom'"},
        {"dark scheme, no dark picture", "GNOME",
         Gnome + uri + "picture-uri-dark=''\npicture-options='zoom'\n"
             "[org/gnome/desktop/interface]\ncolor-scheme='prefer-dark'\n",
         false, blu, ""},
        {"light scheme, dark picture only", "GNOME",
         Gnome + "picture-uri=''\npicture-uri-dark='file:///notte.png'\npicture-options='zoom'\n", false, blu, ""},
        {"Cinnamon", "X-Cinnamon",
         "[org/cinnamon/desktop/background]\nprimary-color='#102030'\ncolor-shading-type='solid'\n" + uri
             + "picture-options='stretched'\n",
         false, std::nullopt, Coperta + "picture-uri 'file:///casa.png', picture-options 'stretched'"},
        {"MATE", "MATE", Mate + "picture-filename='/casa.png'\npicture-options='zoom'\n", false, std::nullopt,
         Coperta + "picture-filename '/casa.png', picture-options 'zoom'"},
        {"MATE with no picture", "MATE", Mate + "picture-filename=''\n", false, RGBColore(0x70, 0x80, 0x90), ""},
        {"MATE scaled kept", "MATE", Mate + "picture-filename='/casa.png'\npicture-options='scaled'\n", true,
         RGBColore(0x70, 0x80, 0x90), Intorno + "picture-filename '/casa.png', picture-options 'scaled'"},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", std::string(caso.desktop));
        ScriviTestoKeyfile(caso.keyfile);
        const TColoreDesktop letto = Letto(caso.mantieni);
        EXPECT_EQ(letto.Colore, caso.colore);
        EXPECT_EQ(letto.Immagine, caso.immagine);
        // The row "kept, but no colour set" has no colour either, but there the picture is not the
        // cause, so its Motivo is not compared with the picture text.
        if (!caso.colore && !caso.mantieni) {
            EXPECT_EQ(letto.Motivo, caso.immagine);
        }
    }

    // MATE told not to draw its background draws neither colour nor picture.
    const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", std::string("MATE"));
    // The file name is empty so that draw-background alone causes the result; without that line
    // the same text reads as 0x00908070 in the table above.
    ScriviTestoKeyfile(Mate + "picture-filename=''\ndraw-background=false\n");
    for (const bool mantieni : {false, true}) {
        const TColoreDesktop letto = Letto(mantieni);
        EXPECT_EQ(letto.Colore, std::nullopt);
        // The message names the schema, org.mate.background, whose keys live under the path
        // org/mate/desktop/background used in the keyfile.
        EXPECT_EQ(letto.Motivo, "il desktop non disegna lo sfondo (draw-background di org.mate.background è false)");
    }
}

TEST(ImmagineGSettingsTest, AssigningTurnsThePictureOffInTheSameWriteAndKeepsItsName)
{
    // The groups start out different on purpose: two have no primary-color, none has
    // color-shading-type, and MATE's drawing is switched off. One assignment has to bring all
    // three to the same colour.
    const std::string immagini = "[org/gnome/desktop/background]\nprimary-color='#102030'\n"
                                 "picture-uri='file:///casa.png'\npicture-options='zoom'\n"
                                 "[org/cinnamon/desktop/background]\npicture-uri='file:///casa.png'\n"
                                 "picture-options='spanned'\n"
                                 "[org/mate/desktop/background]\npicture-filename='/casa.png'\ndraw-background=false\n";
    // The watch goes on the folder because a rename puts a new file in place of the old one, and a
    // watch on the old file would not see its successor.
    const std::string cartella = std::filesystem::path(TAmbienteDesktop::FileKeyfile()).parent_path().string();
    for (const bool mantieni : {false, true}) {
        SCOPED_TRACE(mantieni ? "pictures kept" : "pictures turned off");
        // Written again on each pass, since the first pass leaves the picture options at 'none'
        // and the second needs them back at 'zoom' and 'spanned'.
        ScriviTestoKeyfile(immagini);
        // Every change of the file is one new file renamed over it.
        const int osservatore = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(osservatore, 0);
        ASSERT_GE(inotify_add_watch(osservatore, cartella.c_str(), IN_MOVED_TO), 0);
        Assegna(RGBColore(0xFF, 0x80, 0x00), mantieni);
        int rinomine = 0;
        // The buffer is read as inotify_event records, hence the alignment. It must hold at least
        // one record with the longest file name, or read fails.
        alignas(inotify_event) char eventi[4096];
        // The descriptor does not block, so read returns -1 once the queue is empty and the loop
        // ends. This relies on the rename having happened before Assegna returns.
        for (ssize_t letti; (letti = read(osservatore, eventi, sizeof eventi)) > 0;) {
            for (char *p = eventi; p < eventi + letti;) {
                const auto *evento = reinterpret_cast<const inotify_event *>(p);
                if (evento->len > 0 && std::string(evento->name) == "keyfile")
                    ++rinomine;
                // Records vary in length: the name follows the header and len includes its
                // padding. For "keyfile" that is 16 bytes of header plus 16 of padded name, so the
                // next record starts 32 bytes on.
                p += sizeof(inotify_event) + evento->len;
            }
        }
        close(osservatore);
        // A single rename means that no reader can meet the new colour together with the old
        // picture options.
        EXPECT_EQ(rinomine, 1);

        for (const char *gruppo : {"org/gnome/desktop/background", "org/cinnamon/desktop/background",
                                   "org/mate/desktop/background"}) {
            SCOPED_TRACE(gruppo);
            EXPECT_EQ(ValoreNelKeyfile(gruppo, "primary-color"), "#ff8000");
            EXPECT_EQ(ValoreNelKeyfile(gruppo, "color-shading-type"), "solid");
        }
        // The picture stays named for the user to bring back, with MATE's
        // exception: it has no option 'none'.
        EXPECT_EQ(ValoreNelKeyfile("org/gnome/desktop/background", "picture-uri"), "file:///casa.png");
        EXPECT_EQ(ValoreNelKeyfile("org/cinnamon/desktop/background", "picture-uri"), "file:///casa.png");
        EXPECT_EQ(ValoreNelKeyfile("org/gnome/desktop/background", "picture-options"),
                  mantieni ? "zoom" : "none");
        EXPECT_EQ(ValoreNelKeyfile("org/cinnamon/desktop/background", "picture-options"),
                  mantieni ? "spanned" : "none");
        EXPECT_EQ(ValoreNelKeyfile("org/mate/desktop/background", "picture-filename"),
                  mantieni ? "/casa.png" : "");
        // Drawing is switched on in both passes, because MATE would otherwise show no colour at
        // all.
        EXPECT_EQ(ValoreNelKeyfile("org/mate/desktop/background", "draw-background"), "true");

        const TColoreDesktop letto = Letto(mantieni);
        EXPECT_EQ(letto.Colore, RGBColore(0xFF, 0x80, 0x00));
        EXPECT_EQ(letto.Immagine,
                  mantieni ? Coperta + "picture-uri 'file:///casa.png', picture-options 'zoom'" : std::string());
    }
}

// In a mount namespace of its own, /etc/glib-2.0/settings/locks (the
// keyfile backend's administrator locks) locks GNOME's picture-options.
TEST(ImmagineGSettingsTest, ALockedPictureKeyRefusesTheWholeChangeUnlessTheSiteKeepsItsPictures)
{
    const std::string prima = "[org/gnome/desktop/background]\nprimary-color='#102030'\n"
                              "picture-uri='file:///casa.png'\npicture-options='zoom'\n";
    // The overlay lets the script write a lock under /etc while the changes land in its temporary
    // folder; upperdir and workdir share that folder because overlayfs wants them on one file
    // system. Exit code 3 is reserved for a failed setup. The redirection order captures the
    // probe's error output and discards its normal output, and $? is then the probe's own exit
    // code, printed rather than returned.
    const char *copione = R"sh(
sonda=$1
cartella=$(mktemp -d) || exit 3
mkdir "$cartella/su" "$cartella/lavoro" || exit 3
mount -t overlay overlay -o "lowerdir=/etc,upperdir=$cartella/su,workdir=$cartella/lavoro" /etc || exit 3
mkdir -p /etc/glib-2.0/settings
echo /org/gnome/desktop/background/picture-options >/etc/glib-2.0/settings/locks
for comando in prova scrivi; do
    errori=$("$sonda" $comando FF8000 2>&1 >/dev/null)
    echo "$comando=$?"
    echo "errori=$errori"
done
umount /etc
rm -rf "$cartella"
)sh";
    const std::string messaggio = "Impossibile scrivere la chiave picture-options di org.gnome.desktop.background: "
                                  "l'impostazione è bloccata dall'amministratore";
    for (const bool mantieni : {false, true}) {
        SCOPED_TRACE(mantieni ? "pictures kept" : "pictures turned off");
        ScriviTestoKeyfile(prima);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        // The probe is a separate process, so the flag travels in its environment instead of
        // through ImpostaMantieniImmagini.
        ambiente.insert(QStringLiteral("VELATURO_MANTIENI_IMMAGINI"), mantieni ? QStringLiteral("1") : QStringLiteral("0"));
        ambiente.remove(QStringLiteral("DISPLAY"));
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        // The options -r and -m map the user to root in a new user namespace and give it its own
        // mounts. After the script, "sh" fills $0 and the probe's path becomes $1.
        processo.start(QStringLiteral("unshare"),
                       {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), QString::fromUtf8(copione),
                        QStringLiteral("sh"), QString::fromStdString(PercorsoServizio("tests/sonda_desktop"))});
        ASSERT_TRUE(processo.waitForFinished(60000));
        // Code 3 comes from the script's setup and code 1 from unshare itself. A refusal by the
        // probe shows in the printed text, so it is not mistaken for a missing namespace.
        if (processo.exitCode() == 3 || processo.exitCode() == 1)
            GTEST_SKIP() << "no private mount namespace here: " << processo.readAllStandardError().toStdString();
        const std::string uscita = processo.readAllStandardOutput().toStdString();
        if (mantieni) {
            // With pictures kept, picture-options is not written, so its lock does not matter and
            // both commands succeed without error text.
            EXPECT_NE(uscita.find("prova=0\nerrori=\nscrivi=0\nerrori=\n"), std::string::npos) << uscita;
            EXPECT_EQ(ValoreNelKeyfile("org/gnome/desktop/background", "primary-color"), "#ff8000");
            EXPECT_EQ(ValoreNelKeyfile("org/gnome/desktop/background", "picture-options"), "zoom");
        } else {
            for (const char *comando : {"prova", "scrivi"}) {
                // The match stops at the end of the message, so further text on the error output
                // is accepted.
                EXPECT_NE(uscita.find(std::string(comando) + "=1\nerrori=" + messaggio), std::string::npos)
                    << uscita;
            }
            // Nothing may change, not even primary-color, which is not locked itself: the file
            // must equal the starting text byte for byte.
            EXPECT_EQ(TestoKeyfile(), prima);
        }
    }
}
