/*
 * Checks how a background colour is written to the desktops present and read back for the desktop
 * the session runs. The fixture tests call the desktop functions in this process, on GSettings
 * keys, an Xfce settings channel and the X root; SetUp puts the settings back to known colours,
 * since these stores outlive a test. The process tests run a separate probe with "scrivi" or
 * "leggi", because the schemas, settings backend, bus and user must be chosen before a process
 * starts. They judge the probe by its exit code, its output and what it left in the keyfile.
 * Environment guards live in the narrowest scope that needs them, so session variables are
 * restored before the next case.
 */
#include "desktop/sfondo_desktop.h"
#include "tests/support/desktop_sessione.h"
#include "desktop/linux/sfondo_x11.h"
#include "tests/support/ambiente.h"
#include "tests/support/ambiente_dconf.h"
#include "tests/support/desktop_test.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The colour on every desktop present: GNOME, Cinnamon and MATE through
// their real schemas (keyfile backend), Xfce through a real xfconfd on a
// private session bus, the X root on the test display.
namespace {

// Groups of the GSettings keyfile, used to look at the stored file without going through
// GSettings. MATE's group does not follow its schema's name: org.mate.background is kept under
// org/mate/desktop/background.
const std::string GruppoGnome = "org/gnome/desktop/background";
const std::string GruppoCinnamon = "org/cinnamon/desktop/background";
const std::string GruppoMate = "org/mate/desktop/background";

// Backgrounds as Xfce 4.18 keeps them: two monitors with two workspaces each.
const std::string SfondoA0 = "/backdrop/screen0/monitorVirtual-1/workspace0/";
// The trailing slash belongs to the constant: tests append a property name directly, so SfondoA1 +
// "image-style" gives ".../workspace1/image-style".
const std::string SfondoA1 = "/backdrop/screen0/monitorVirtual-1/workspace1/";
const std::string SfondoB0 = "/backdrop/screen0/monitorHDMI-1/workspace0/";
const std::string SfondoB1 = "/backdrop/screen0/monitorHDMI-1/workspace1/";

// Returns a copy, since the pointer from getenv may not outlive a later setenv or unsetenv. An
// unset variable gives nullopt and an empty one gives "", a difference the guards need in order to
// restore it exactly.
std::optional<std::string> Variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    return valore != nullptr ? std::optional<std::string>(valore) : std::nullopt;
}

// The colour as Xfce stores it: four doubles from 0 to 1, the last one opaque alpha. 255,128,0
// becomes {1.0, 0.50196..., 0.0, 1.0}. Tests compare these vectors for exact equality, so the
// division by 255.0 must give the same doubles as the code that writes the property.
std::vector<double> Rgba(TColor colore)
{
    return {Rosso(colore) / 255.0, Verde(colore) / 255.0, Blu(colore) / 255.0, 1.0};
}

// Gives each test three GSettings desktops with different plain colours and an emptied Xfce
// channel. The colours differ so that reading the wrong desktop shows up as a wrong value.
class SfondoDesktopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The assertion leaves SetUp before the optional is dereferenced on the next line.
        // Googletest then skips the test body but still runs TearDown.
        ASSERT_TRUE(BusXfconf().has_value()) << "the xfconf fixture does not run";
        xfconf.emplace(*BusXfconf());
        xfconf->Svuota();
        ImpostaChiaveSfondo(SchemaGnome, "primary-color", "#102030");
        ImpostaChiaveSfondo(SchemaCinnamon, "primary-color", "#405060");
        ImpostaChiaveSfondo(SchemaMate, "primary-color", "#708090");
        // Desks whose colour shows: no picture over it.
        ImpostaChiaveSfondo(SchemaGnome, "picture-options", "none");
        ImpostaChiaveSfondo(SchemaCinnamon, "picture-options", "none");
        // MATE has no "none" option to set here: an empty file name is what says that no picture
        // is shown.
        ImpostaChiaveSfondo(SchemaMate, "picture-filename", "");
    }
    void TearDown() override
    {
        // The optional is still empty when SetUp stopped at its first assertion.
        if (xfconf)
            xfconf->Svuota();
    }

    // The desktop as Xfce leaves it: gradients, pictures, and a setting
    // that is not a background.
    void PreparaXfce()
    {
        // The four backgrounds differ from a plain colour in both ways the assignment must undo: a
        // colour style other than 0 and an image-style of 5 with a named picture.
        for (const std::string &sfondo : {SfondoA0, SfondoA1, SfondoB0, SfondoB1}) {
            xfconf->ImpostaSfondo(sfondo, RGBColore(0xA0, 0xB0, 0xC0), 2);
            xfconf->ImpostaIntero(sfondo + "image-style", 5);
            xfconf->ImpostaTesto(sfondo + "last-image", "/usr/share/backgrounds/xfce/xfce-blue.jpg");
        }
        // monitorHDMI-1 sorts first: its first workspace is the one read.
        xfconf->ImpostaSfondo(SfondoB0, RGBColore(0xC0, 0xD0, 0xE0), 0);
        // Lives under /backdrop but belongs to no monitor and workspace, so an assignment that
        // walks the channel has to pass over it.
        xfconf->ImpostaIntero("/backdrop/single-workspace-number", 0);
    }

    // Built in SetUp once the bus address is known; empty until then.
    std::optional<TXfconfTest> xfconf;
};

} // namespace

TEST_F(SfondoDesktopTest, EveryDesktopPresentKeepsTheColourAsASolidBackground)
{
    ASSERT_TRUE(DisplayDisponibile());
    PreparaXfce();
    // Start from gradients, so that finding "solid" afterwards proves the assignment wrote the key
    // and did not just meet a suitable default.
    ImpostaChiaveSfondo(SchemaMate, "color-shading-type", "vertical-gradient");
    ImpostaChiaveSfondo(SchemaCinnamon, "color-shading-type", "horizontal");
    // The property names before the assignment. Comparing the whole list at the end catches a
    // property added as well as one removed; changed values are checked one by one instead.
    const std::vector<std::string> proprietaPrima = xfconf->Proprieta();

    // 128 is 0x80, so this colour is "#ff8000" in GSettings and {1.0, 0.50196..., 0.0, 1.0} in
    // Xfce.
    const TColor arancio = RGBColore(255, 128, 0);
    AssegnaColoreDesktop(arancio);

    for (const std::string &schema : {SchemaGnome, SchemaCinnamon, SchemaMate}) {
        SCOPED_TRACE(schema);
        EXPECT_EQ(LeggiChiaveSfondo(schema, "primary-color"), "#ff8000");
        EXPECT_EQ(LeggiChiaveSfondo(schema, "color-shading-type"), "solid");
    }
    // The keyfile on disk is what a later logon reads.
    for (const std::string &gruppo : {GruppoGnome, GruppoCinnamon, GruppoMate}) {
        SCOPED_TRACE(gruppo);
        EXPECT_EQ(ValoreNelKeyfile(gruppo, "primary-color"), "#ff8000");
    }

    // Every background present, and nothing else: the pictures are turned
    // off and stay named.
    for (const std::string &sfondo : {SfondoA0, SfondoA1, SfondoB0, SfondoB1}) {
        SCOPED_TRACE(sfondo);
        EXPECT_EQ(xfconf->Rgba(sfondo), Rgba(arancio));
        EXPECT_EQ(xfconf->Intero(sfondo + "color-style"), 0);
        EXPECT_EQ(xfconf->Intero(sfondo + "image-style"), 0);
        // The picture's name must survive, so that the user can turn the same picture on again;
        // image-style 0 alone hides it.
        EXPECT_EQ(xfconf->Testo(sfondo + "last-image"), "/usr/share/backgrounds/xfce/xfce-blue.jpg");
    }
    EXPECT_EQ(xfconf->Proprieta(), proprietaPrima);
}

TEST_F(SfondoDesktopTest, XfceThatNeverRanGetsNoBackgroundsOfItsOwn)
{
    // The distribution's defaults (no background of a monitor and workspace)
    // are there from the start, and stay.
    std::vector<std::string> attese = xfconf->Proprieta();
    // Set after the names were taken, so it is added to the expected ones by hand and the list is
    // sorted again: the comparison is between whole vectors and depends on order.
    xfconf->ImpostaIntero("/backdrop/single-workspace-number", 0);
    attese.push_back("/backdrop/single-workspace-number");
    std::sort(attese.begin(), attese.end());
    AssegnaColoreDesktop(RGBColore(255, 128, 0));
    EXPECT_EQ(xfconf->Proprieta(), attese);
    // An Xfce channel with nothing to colour does not stop the other desktops from getting the
    // colour.
    EXPECT_EQ(LeggiPrimaryColor(), "#ff8000");
}

TEST_F(SfondoDesktopTest, ReadsTheColourOfTheDesktopTheSessionRuns)
{
    ASSERT_TRUE(DisplayDisponibile());
    // The same colour on all four backgrounds, because two different ones would make Xfce's colour
    // unknown.
    for (const std::string &sfondo : {SfondoA0, SfondoA1, SfondoB0, SfondoB1})
        xfconf->ImpostaSfondo(sfondo, RGBColore(0xC0, 0xD0, 0xE0), 0);
    // MATE's default is a gradient, which reads as an unknown colour, so a plain shading has to be
    // set explicitly.
    ImpostaChiaveSfondo(SchemaMate, "color-shading-type", "solid");
    MostraColoreSessioneX11(RGBColore(0x33, 0x66, 0x99));

    struct TCaso {
        std::optional<std::string> desktop;
        TColor colore;
    };
    // Each source holds a colour of its own: 102030 for GNOME, 405060 for Cinnamon, 708090 for
    // MATE, C0D0E0 for Xfce and 336699 for the X root. The variable is a colon-separated list, so
    // "ubuntu:GNOME" must match through its second name, and an empty value must behave like an
    // unset one.
    const std::vector<TCaso> casi = {
        {"GNOME", RGBColore(0x10, 0x20, 0x30)},
        {"ubuntu:GNOME", RGBColore(0x10, 0x20, 0x30)},
        {"Unity", RGBColore(0x10, 0x20, 0x30)},
        {"GNOME-Flashback:GNOME", RGBColore(0x10, 0x20, 0x30)},
        {"X-Cinnamon", RGBColore(0x40, 0x50, 0x60)},
        {"MATE", RGBColore(0x70, 0x80, 0x90)},
        {"XFCE", RGBColore(0xC0, 0xD0, 0xE0)},
        // No desktop that keeps a setting: the X root's own colour.
        {std::nullopt, RGBColore(0x33, 0x66, 0x99)},
        {"LXQt", RGBColore(0x33, 0x66, 0x99)},
        {"", RGBColore(0x33, 0x66, 0x99)},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.desktop.value_or("(unset)"));
        // Lives for one turn of the loop; the variable is put back before the next case sets its
        // own.
        const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", caso.desktop);
        EXPECT_EQ(ColoreDesktopSessione(), caso.colore);
        EXPECT_EQ(ColoreDesktopSessione().value_or(0), caso.colore);
    }
}

TEST_F(SfondoDesktopTest, ADesktopWithNoColourOfItsOwnShowsAnUnknownColour)
{
    ASSERT_TRUE(DisplayDisponibile());
    // Every other desktop keeps a colour, and the X root shows one: none of
    // them is what the session shows.
    for (const std::string &sfondo : {SfondoA0, SfondoA1, SfondoB0, SfondoB1})
        xfconf->ImpostaSfondo(sfondo, RGBColore(0xC0, 0xD0, 0xE0), 0);
    ImpostaChiaveSfondo(SchemaMate, "color-shading-type", "solid");

    // The step in prepara is run after the environment guards are in place, so it may change
    // DISPLAY or the bus address for its own case.
    struct TCaso {
        const char *nome;
        std::optional<std::string> desktop;
        std::function<void()> prepara;
    };
    // The contents of the Xfce channel carry over from one case to the next, while the GSettings
    // keys are put back at the end of the loop. The order of the Xfce cases is therefore part of
    // their setup: the one with pictures fills the channel that the one before it emptied.
    const std::vector<TCaso> casi = {
        {"GNOME key never set", "GNOME", [] { AzzeraChiaveSfondo(SchemaGnome, "primary-color"); }},
        {"Cinnamon's gradient", "X-Cinnamon",
         [] { ImpostaChiaveSfondo(SchemaCinnamon, "color-shading-type", "vertical"); }},
        {"MATE's default gradient", "MATE", [] { AzzeraChiaveSfondo(SchemaMate, "color-shading-type"); }},
        {"Xfce with no background", "XFCE", [this] { xfconf->Svuota(); }},
        {"Xfce with pictures and a gradient", "XFCE", [this] { PreparaXfce(); }},
        {"Xfce with two colours", "XFCE", [this] { xfconf->ImpostaSfondo(SfondoA1, RGBColore(1, 2, 3), 0); }},
        {"Xfce with no session bus", "XFCE", [] { setenv("DBUS_SESSION_BUS_ADDRESS", TAmbienteDesktop::NessunBus().c_str(), 1); }},
        {"Plasma with no shell running", "KDE", [] {}},
        {"new X session", std::nullopt, [] { NuovaSessioneX11(); }},
        {"X with no display", std::nullopt, [] { unsetenv("DISPLAY"); }},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", caso.desktop);
        // Restored at the end of the case.
        const TVariabileAmbiente bus("DBUS_SESSION_BUS_ADDRESS", Variabile("DBUS_SESSION_BUS_ADDRESS"));
        // Writing back the present value changes nothing now. What counts is the guard's end,
        // which undoes the setenv or unsetenv done by prepara.
        const TVariabileAmbiente display("DISPLAY", Variabile("DISPLAY"));
        // Comes before prepara because it needs the display that one case takes away, and because
        // the new X session must find a colour to forget.
        MostraColoreSessioneX11(RGBColore(0x33, 0x66, 0x99));
        caso.prepara();
        EXPECT_EQ(ColoreDesktopSessione(), std::nullopt);
        // An unknown colour is an empty optional, distinct from black, whose value is 0 too; the
        // caller chooses the fallback.
        EXPECT_EQ(ColoreDesktopSessione().value_or(0), 0);
        // Assigning a colour makes it known.
        if (std::getenv("DISPLAY") != nullptr && caso.desktop != "XFCE" && caso.desktop != "KDE") {
            // Xfce is left out because an assignment creates no background where none exists, and
            // Plasma because no shell is running to take the colour. Without a display there is no
            // root to paint.
            AssegnaColoreDesktop(RGBColore(0x00, 0xA0, 0xFF));
            EXPECT_EQ(ColoreDesktopSessione(), RGBColore(0x00, 0xA0, 0xFF));
        }
        // Undoes what the cases and the assignment above changed: the colour, the cleared key and
        // the two gradients. Left in place, a gradient would make a later case pass for the wrong
        // reason.
        ImpostaChiaveSfondo(SchemaGnome, "primary-color", "#102030");
        ImpostaChiaveSfondo(SchemaCinnamon, "color-shading-type", "solid");
        ImpostaChiaveSfondo(SchemaMate, "color-shading-type", "solid");
    }
}

// Uses two buses in turn: the usual one to paint the root blue, then the one whose Xfce channel is
// locked. A refused write must be reported with the property's full name and leave the root blue.
TEST_F(SfondoDesktopTest, LockedXfceSettingsAreReportedAndTheSessionKeepsItsColour)
{
    ASSERT_TRUE(DisplayDisponibile());
    ASSERT_TRUE(BusXfconf(true).has_value());
    // With no desktop named, the assignment also paints the X root, which is what gives the test a
    // colour to compare after the failure.
    const TVariabileAmbiente nudo("XDG_CURRENT_DESKTOP", std::nullopt);
    AssegnaColoreDesktop(RGBColore(0, 0, 255));

    // The administrator's channel holds one background of colour 102030.
    const TVariabileAmbiente bus("DBUS_SESSION_BUS_ADDRESS", BusXfconf(true));
    // The explicit failure after the call is needed: without it, an assignment that threw nothing
    // would pass this block unnoticed.
    try {
        AssegnaColoreDesktop(RGBColore(255, 128, 0));
        ADD_FAILURE() << "the locked write was not reported";
    } catch (const std::runtime_error &errore) {
        const std::string messaggio = errore.what();
        EXPECT_NE(messaggio.find("Impossibile scrivere la proprietà "
                                 "/backdrop/screen0/monitorVirtual-1/workspace0/rgba1 del canale xfconf "
                                 "xfce4-desktop: "),
                  std::string::npos)
            << messaggio;
        // The D-Bus error name is of no use to the user, so the message must hold the readable
        // reason without that prefix.
        EXPECT_EQ(messaggio.find("GDBus.Error"), std::string::npos) << messaggio;
    }
    // Still the blue of the first assignment: the orange one failed before it reached the root.
    EXPECT_EQ(PixelRadice(), RGBColore(0, 0, 255));

    // Its background names no picture style: xfdesktop draws its own
    // picture zoomed over the colour.
    const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", "XFCE");
    // Both picture properties are unset here, and each has a default that shows a picture, so the
    // reason has to list both rather than treat "not set" as "no picture".
    const auto letto = DesktopDellaSessione()->LeggiColore();
    EXPECT_EQ(letto.Colore, std::nullopt);
    EXPECT_EQ(letto.Motivo, "un'immagine copre il colore: image-style non impostato (xfdesktop usa 5) in "
                            "/backdrop/screen0/monitorVirtual-1/workspace0/, last-image non impostata (xfdesktop usa "
                            "la sua immagine predefinita)");
    const auto desktopSito = DesktopDellaSessione();
    // With pictures kept, one over the colour no longer makes it unknown, and the stored 102030 is
    // returned.
    desktopSito->ImpostaMantieniImmagini(true);
    EXPECT_EQ(desktopSito->LeggiColore().Colore, RGBColore(0x10, 0x20, 0x30));
}

// Varies the picture of one background out of four, and reads each combination twice: with
// pictures to be turned off and with pictures kept. SfondoB1 is not the background whose colour is
// read first, so the test also proves that the others are inspected.
TEST_F(SfondoDesktopTest, XfcePicturesOfEveryBackgroundMakeTheColourUnknownUnlessTheSiteKeepsThem)
{
    const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", "XFCE");
    const TColor colore = RGBColore(0xC0, 0xD0, 0xE0);
    const std::string immagine = "/usr/share/backgrounds/xfce/xfce-blue.jpg";
    // One row sets the two picture properties of SfondoB1. For both of them an absent property and
    // a stored value, even 0 or "", are different inputs with different results.
    struct TCaso {
        std::optional<int> stile; // of SfondoB1; nothing: not set
        std::optional<std::string> ultima; // its last-image; nothing: not set
        const char *inizio; // of Immagine; "" for no picture
        std::string chiavi;
    };
    // The common tail of the expected text; a row puts its image-style part in front of it.
    const std::string dove = " in " + SfondoB1 + ", last-image '" + immagine + "'";
    // Style 0 means no picture even with a file named, and an empty last-image means no picture
    // even with style 5. A missing last-image is the opposite: the default picture is drawn.
    // Styles 1 and 4 leave colour visible around the picture and the remaining ones cover it,
    // including an unset style, which counts as 5.
    const std::vector<TCaso> casi = {
        {0, immagine, "", ""},
        {5, std::string(), "", ""},
        {1, immagine, "un'immagine lascia il colore visibile intorno: ", "image-style 1" + dove},
        {2, immagine, "un'immagine copre il colore: ", "image-style 2" + dove},
        {3, immagine, "un'immagine copre il colore: ", "image-style 3" + dove},
        {4, immagine, "un'immagine lascia il colore visibile intorno: ", "image-style 4" + dove},
        {5, immagine, "un'immagine copre il colore: ", "image-style 5" + dove},
        {6, immagine, "un'immagine copre il colore: ", "image-style 6" + dove},
        {std::nullopt, immagine, "un'immagine copre il colore: ", "image-style non impostato (xfdesktop usa 5)" + dove},
        {5, std::nullopt, "un'immagine copre il colore: ",
         "image-style 5 in " + SfondoB1 + ", last-image non impostata (xfdesktop usa la sua immagine predefinita)"},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.chiavi.empty() ? "no picture" : caso.chiavi);
        // Emptying the channel first keeps a row's last-image from showing up in the next row,
        // where it may have to be absent.
        xfconf->Svuota();
        for (const std::string &sfondo : {SfondoA0, SfondoA1, SfondoB0, SfondoB1})
            xfconf->ImpostaSfondo(sfondo, colore, 0);
        // Without a style the property is removed after ImpostaSfondo has run, so that the case
        // really reads a missing one.
        if (caso.stile)
            xfconf->ImpostaIntero(SfondoB1 + "image-style", *caso.stile);
        else
            xfconf->Azzera(SfondoB1 + "image-style");
        if (caso.ultima)
            xfconf->ImpostaTesto(SfondoB1 + "last-image", *caso.ultima);
        for (const bool mantieni : {false, true}) {
            SCOPED_TRACE(mantieni);
            // A new session object for each mode, so the setting of one pass cannot leak into the
            // other.
            const auto letto = [mantieni] {
                const auto sessione = DesktopDellaSessione();
                sessione->ImpostaMantieniImmagini(mantieni);
                return sessione->LeggiColore();
            }();
            // With no picture the site's setting makes no difference: both passes must give the
            // colour and an empty Immagine.
            if (caso.chiavi.empty()) {
                EXPECT_EQ(letto.Colore, colore);
                EXPECT_EQ(letto.Immagine, "");
            } else if (mantieni) {
                EXPECT_EQ(letto.Colore, colore);
                // Here the text distinguishes covering from surrounding, so style 1 reads
                // "un'immagine lascia il colore visibile intorno: image-style 1 in ...".
                EXPECT_EQ(letto.Immagine, caso.inizio + caso.chiavi);
            } else {
                EXPECT_EQ(letto.Colore, std::nullopt);
                // When pictures are not kept, one of any style makes the colour unknown and the
                // text has the one "copre" form. Style 1 is thus reported as "un'immagine copre il
                // colore: image-style 1 in ...", whatever its row has in inizio.
                EXPECT_EQ(letto.Immagine, "un'immagine copre il colore: " + caso.chiavi);
                EXPECT_EQ(letto.Motivo, letto.Immagine);
            }
        }
    }
}

TEST_F(SfondoDesktopTest, XfceAssignmentTurnsOffEveryPictureInTheSameBatchUnlessTheSiteKeepsThem)
{
    for (const bool mantieni : {false, true}) {
        SCOPED_TRACE(mantieni ? "pictures kept" : "pictures turned off");
        // Each pass starts from fresh pictures: the first one leaves image-style at 0, and the
        // second would then have no picture to keep.
        xfconf->Svuota();
        PreparaXfce();
        const auto desktop = DesktopDellaSessione();
        desktop->ImpostaMantieniImmagini(mantieni);
        // The trial comes first, as a rehearsal of the same colour; it must neither throw nor get
        // in the way of the real assignment.
        desktop->ProvaAssegnazione(RGBColore(255, 128, 0));
        desktop->AssegnaColore(RGBColore(255, 128, 0));
        // SfondoB0 is left out because PreparaXfce sets it a second time after its picture
        // properties, so it does not start like the other three.
        for (const std::string &sfondo : {SfondoA0, SfondoA1, SfondoB1}) {
            SCOPED_TRACE(sfondo);
            EXPECT_EQ(xfconf->Rgba(sfondo), Rgba(RGBColore(255, 128, 0)));
            // Keeping pictures preserves the original 5, while the colour behind them is still
            // written; otherwise the style becomes 0. The file name stays in both modes.
            EXPECT_EQ(xfconf->Intero(sfondo + "image-style"), mantieni ? 5 : 0);
            EXPECT_EQ(xfconf->Testo(sfondo + "last-image"), "/usr/share/backgrounds/xfce/xfce-blue.jpg");
        }
        // Needed for the reading alone, which follows the session's desktop; the assignment above
        // goes to the desktops present.
        const TVariabileAmbiente xfce("XDG_CURRENT_DESKTOP", "XFCE");
        EXPECT_EQ(desktop->LeggiColore().Colore, RGBColore(255, 128, 0));
    }
}

// ---- The X root: painted only where no desktop draws it, and never
// freeing another program's pixmap ----

TEST_F(SfondoDesktopTest, TheRootStepNeverFreesAnotherProgramsPixmapAndFreesItsOwnNextTime)
{
    ASSERT_TRUE(DisplayDisponibile());
    const TVariabileAmbiente nudo("XDG_CURRENT_DESKTOP", std::nullopt);
    // Removes the root pixmap left by earlier tests, so that the foreign one below is what the
    // assignment finds.
    NuovaSessioneX11();
    // Stands for another program that set the root before. Vivo looks at the pixmap and its
    // client, since killing the client would free the pixmap as well.
    const TPixmapAltrui altrui;
    ASSERT_TRUE(altrui.Vivo());

    AssegnaColoreDesktop(RGBColore(0x12, 0x34, 0x56));
    EXPECT_TRUE(altrui.Vivo()) << "the pixmap of another client was freed, or the client killed";
    EXPECT_EQ(PixelRadice(), RGBColore(0x12, 0x34, 0x56));
    // Programs that paint the root name their pixmap in this property and in ESETROOT_PMAP_ID. The
    // pixmap has to outlive the program that made it, so the next run is the one that can free it.
    const auto nostro = PixmapNominata("_XROOTPMAP_ID");
    ASSERT_TRUE(nostro.has_value());
    EXPECT_NE(*nostro, altrui.Pixmap());
    EXPECT_EQ(PixmapNominata("ESETROOT_PMAP_ID"), nostro);

    // The next run frees the pixmap this program left there.
    AssegnaColoreDesktop(RGBColore(0x65, 0x43, 0x21));
    // The first pixmap is gone and the property names another, so repeated assignments do not pile
    // up pixmaps in the X server.
    EXPECT_FALSE(PixmapEsiste(*nostro));
    EXPECT_NE(PixmapNominata("_XROOTPMAP_ID"), nostro);
    EXPECT_EQ(PixelRadice(), RGBColore(0x65, 0x43, 0x21));
    EXPECT_TRUE(altrui.Vivo());
}

TEST_F(SfondoDesktopTest, TheRootIsLeftToADesktopProgram)
{
    ASSERT_TRUE(DisplayDisponibile());
    // A session that runs a known desktop: that desktop draws the background.
    for (const char *nome : {"GNOME", "MATE", "XFCE", "X-Cinnamon"}) {
        SCOPED_TRACE(nome);
        // A new session for each desktop: a pixmap named by an earlier assignment would hide
        // whether this one touched the root.
        NuovaSessioneX11();
        const TVariabileAmbiente desktop("XDG_CURRENT_DESKTOP", std::string(nome));
        AssegnaColoreDesktop(RGBColore(0x00, 0xA0, 0xFF));
        EXPECT_EQ(PixmapNominata("_XROOTPMAP_ID"), std::nullopt);
    }

    // A bare session with a desktop window over the root (caja, xfdesktop,
    // pcmanfm): the root is left, and its colour is not what shows. The
    // assignment says so, naming the window, before anything is written.
    const TVariabileAmbiente nudo("XDG_CURRENT_DESKTOP", std::nullopt);
    MostraColoreSessioneX11(RGBColore(0x33, 0x66, 0x99));
    // Kept to prove that the refused attempts neither replace nor remove the pixmap.
    const auto prima = PixmapNominata("_XROOTPMAP_ID");
    {
        // The desktop window exists until the end of this block, and the assignment after it
        // relies on its being gone.
        const TFinestraDesktop finestra;
        // A known value in a setting the assignment normally writes. Finding it unchanged below
        // shows that the refusal came before the first write.
        ImpostaPrimaryColor("#102030");
        // The trial must fail for the same reason as the assignment, otherwise it would promise
        // something the assignment then refuses.
        for (const bool prova : {true, false}) {
            SCOPED_TRACE(prova ? "trial" : "assignment");
            try {
                const auto desktop = DesktopDellaSessione();
                if (prova)
                    desktop->ProvaAssegnazione(RGBColore(0x00, 0xA0, 0xFF));
                else
                    desktop->AssegnaColore(RGBColore(0x00, 0xA0, 0xFF));
                ADD_FAILURE() << "no failure";
            } catch (const std::runtime_error &errore) {
                // The expected text stops at "0x" because the window's number is different on each
                // run.
                EXPECT_NE(std::string(errore.what()).find("una finestra del desktop (Scrivania (finestra 0x"),
                          std::string::npos)
                    << errore.what();
            }
        }
        EXPECT_EQ(LeggiPrimaryColor(), "#102030");
        EXPECT_EQ(PixmapNominata("_XROOTPMAP_ID"), prima);
        const auto letto = DesktopDellaSessione()->LeggiColore();
        EXPECT_EQ(letto.Colore, std::nullopt);
        EXPECT_NE(letto.Motivo.find("una finestra del desktop (Scrivania (finestra 0x"), std::string::npos)
            << letto.Motivo;
    }
    // With the window closed, the same bare session paints the root again.
    AssegnaColoreDesktop(RGBColore(0x00, 0xA0, 0xFF));
    EXPECT_EQ(PixelRadice(), RGBColore(0x00, 0xA0, 0xFF));
}

// ---- In a process of its own: which schemas are installed, which
// settings backend, which session bus ----

namespace {

// What the probe left behind. A probe ended by a signal has codice -1, so it cannot be mistaken
// for one that exited with 0 or 1.
struct TEsitoSonda {
    int codice;
    std::string uscita;
    std::string errori;
};

// Runs the probe in an environment given whole and collects its two streams separately, so a test
// can demand an empty error stream apart from the result on standard output.
TEsitoSonda Sonda(const QStringList &argomenti, const QProcessEnvironment &ambiente)
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(QString::fromStdString(PercorsoServizio("tests/sonda_desktop")), argomenti);
    processo.waitForFinished(60000);
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardOutput().toStdString(), processo.readAllStandardError().toStdString()};
}

// A data folder whose compiled schemas are copies of some of the installed
// ones, for XDG_DATA_DIRS.
void CompilaSchemi(const QTemporaryDir &cartella, const QStringList &file)
{
    // The subfolder in which GLib looks for schemas under each data folder.
    const QString schemi = cartella.filePath(QStringLiteral("glib-2.0/schemas"));
    // A fatal assertion leaves this helper but not the test that called it, which is why the
    // function returns void.
    ASSERT_TRUE(QDir().mkpath(schemi));
    // With nothing to compile the folder stays empty, which is the case of no desktop installed.
    if (file.isEmpty())
        return;
    for (const QString &nome : file)
        ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/glib-2.0/schemas/") + nome, schemi + '/' + nome)) << nome.toStdString();
    ASSERT_EQ(QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemi}), 0);
}

} // namespace

TEST(SfondoDesktopProcessoTest, DesktopsThatAreNotInstalledAreSkippedSilently)
{
    const QString gnome = QStringLiteral("org.gnome.desktop.background.gschema.xml");
    // The GNOME and Cinnamon schemas refer to enumerations kept in a file of their own.
    // glib-compile-schemas rejects a schema whose enumeration is missing, so the two are copied
    // together.
    const QString gnomeEnum = QStringLiteral("org.gnome.desktop.enums.xml");
    const QString cinnamon = QStringLiteral("org.cinnamon.desktop.background.gschema.xml");
    const QString cinnamonEnum = QStringLiteral("org.cinnamon.desktop.enums.xml");
    const QString mate = QStringLiteral("org.mate.background.gschema.xml");
    struct TCaso {
        const char *nome;
        QStringList schemi;
        std::vector<std::string> gruppi; // the ones that get the colour
        const char *desktop;
        std::string letto; // the session's colour read back
    };
    // Writing depends on the schemas installed and reading on the session's desktop. In the
    // MATE-only row MATE gets the colour, yet the Cinnamon session reads "ignoto" because its own
    // schema is absent.
    const std::vector<TCaso> casi = {
        {"none", {}, {}, "GNOME", "ignoto\n"},
        {"Cinnamon only", {cinnamon, cinnamonEnum}, {GruppoCinnamon}, "X-Cinnamon", "FF8000\n"},
        {"MATE only, Cinnamon session", {mate}, {GruppoMate}, "X-Cinnamon", "ignoto\n"},
        {"GNOME and MATE", {gnome, gnomeEnum, mate}, {GruppoGnome, GruppoMate}, "MATE", "FF8000\n"},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // No keyfile values from earlier tests, so a colour found in a group was written by this
        // case's probe.
        ScriviKeyfile(std::nullopt);
        QTemporaryDir dati;
        ASSERT_TRUE(dati.isValid());
        CompilaSchemi(dati, caso.schemi);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Replaces the system's data folders instead of adding to them. Together with the data
        // home and GSETTINGS_SCHEMA_DIR below, this closes the other places from which GLib could
        // load an installed schema.
        ambiente.insert(QStringLiteral("XDG_DATA_DIRS"), dati.path());
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dati.filePath(QStringLiteral("home")));
        ambiente.remove(QStringLiteral("GSETTINGS_SCHEMA_DIR"));
        // No bus and no display leave the probe with the GSettings desktops, so a missing Xfce or
        // X server cannot blur the result.
        ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(TAmbienteDesktop::NessunBus()));
        ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(caso.desktop));
        ambiente.remove(QStringLiteral("DISPLAY"));

        const TEsitoSonda scrittura = Sonda({QStringLiteral("scrivi"), QStringLiteral("FF8000")}, ambiente);
        EXPECT_EQ(scrittura.codice, 0) << scrittura.errori;
        // Skipping must be silent: not even a warning, also in the row where no desktop is
        // installed at all.
        EXPECT_EQ(scrittura.errori, "");
        for (const std::string &gruppo : {GruppoGnome, GruppoCinnamon, GruppoMate}) {
            const bool presente = std::find(caso.gruppi.begin(), caso.gruppi.end(), gruppo) != caso.gruppi.end();
            // Compares optionals, so a group without a schema must lack the key entirely; an empty
            // value there would fail.
            EXPECT_EQ(ValoreNelKeyfile(gruppo, "primary-color"),
                      presente ? std::optional<std::string>("#ff8000") : std::nullopt)
                << gruppo;
        }

        // A second process reads the colour, so the value must have reached the file and not just
        // the first one's memory.
        const TEsitoSonda lettura = Sonda({QStringLiteral("leggi")}, ambiente);
        EXPECT_EQ(lettura.codice, 0) << lettura.errori;
        EXPECT_EQ(lettura.uscita, caso.letto);
    }
}

TEST(SfondoDesktopProcessoTest, DconfThatCannotCommitTheWriteIsAFailure)
{
    ASSERT_TRUE(DisplayDisponibile());
    {
        // Paints the root blue in a bare session; the guard ends with the block, before the probe
        // is started.
        const TVariabileAmbiente nudo("XDG_CURRENT_DESKTOP", std::nullopt);
        AssegnaColoreDesktop(RGBColore(0, 0, 255));
    }

    // The session's desktop stays as it was.
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    // The dconf backend commits through its service on the session bus. Without a bus the write
    // can be accepted locally and still not be saved, and that must surface as an error.
    const TEsitoSonda esito = Sonda({QStringLiteral("scrivi"), QStringLiteral("FF8000")},
                                    AmbienteDconfSenzaBus(casa.path()));
    EXPECT_EQ(esito.codice, 1);
    EXPECT_NE(esito.errori.find("Impossibile salvare la chiave primary-color di org.gnome.desktop.background: "),
              std::string::npos)
        << esito.errori;
    EXPECT_EQ(PixelRadice(), RGBColore(0, 0, 255));
}

// ---- The settings file written whole, or left as it was ----

namespace {

// Start of the names of the temporary copies made beside the keyfile; the rest differs from copy
// to copy. The leading dot matters to the sorted listings below, where it puts copies before
// "keyfile".
const std::string PrefissoCopie = ".keyfile.velaturo-";

// A GNOME session with neither bus nor display, so that the keyfile is what the probe writes to
// and a failure in these tests comes from there.
QProcessEnvironment AmbienteKeyfile()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(TAmbienteDesktop::NessunBus()));
    ambiente.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    ambiente.remove(QStringLiteral("DISPLAY"));
    return ambiente;
}

// The user's settings as another program left them: a picture and a colour.
void KeyfileDellUtente()
{
    ScriviKeyfile("#102030");
    // The two pictures are treated differently by a write: GNOME's name has to survive, while
    // MATE's is emptied because that is how its picture is turned off.
    ImpostaChiaveSfondo(SchemaGnome, "picture-uri", "file:///casa.png");
    ImpostaChiaveSfondo(SchemaMate, "picture-filename", "/casa.png");
}

// Lists hidden names too, which the temporary copies have. The result is sorted because directory
// iteration has no fixed order and the tests compare whole lists.
std::vector<std::string> FileNellaCartella(const std::string &cartella)
{
    std::vector<std::string> nomi;
    for (const auto &voce : std::filesystem::directory_iterator(cartella))
        nomi.push_back(voce.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

} // namespace

// In a mount namespace of its own, the settings folder on a file system of
// 64 KiB that another file has filled.
TEST(SfondoDesktopProcessoTest, AFullDiskLeavesTheSettingsAsTheyWereAndIsReportedAsSuch)
{
    KeyfileDellUtente();
    const std::string cartella = std::filesystem::path(TAmbienteDesktop::FileKeyfile()).parent_path().string();
    // Exit code 3 marks a setup step that failed, apart from the probe's result. The keyfile is
    // copied outside first because the mount hides the folder's contents. dd is meant to end with
    // an error once the space is gone, so it has no check. The redirections keep the probe's error
    // stream and drop its output, and "esito" must be echoed right after the assignment, while $?
    // still holds the probe's code.
    const char *copione = R"sh(
cartella=$1
sonda=$2
cp "$cartella/keyfile" "$cartella/../keyfile.prima" || exit 3
mount -t tmpfs -o size=64k,mode=700 tmpfs "$cartella" || exit 3
cp "$cartella/../keyfile.prima" "$cartella/keyfile" || exit 3
dd if=/dev/zero of="$cartella/riempitivo" bs=1024 2>/dev/null
errori=$("$sonda" scrivi FF8000 2>&1 >/dev/null)
echo "esito=$?"
echo "errori=$errori"
cmp -s "$cartella/keyfile" "$cartella/../keyfile.prima" && echo "uguale=si" || echo "uguale=no"
echo "file=$(ls -A "$cartella" | tr '\n' ' ')"
)sh";
    QProcess processo;
    processo.setProcessEnvironment(AmbienteKeyfile());
    // The -r option maps the user to root in a new user namespace, which permits the mount, and -m
    // keeps that mount private until the process ends. The second "sh" becomes $0, so the folder
    // arrives as $1 and the probe as $2.
    processo.start(QStringLiteral("unshare"),
                   {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), QString::fromUtf8(copione),
                    QStringLiteral("sh"), QString::fromStdString(cartella),
                    QString::fromStdString(PercorsoServizio("tests/sonda_desktop"))});
    ASSERT_TRUE(processo.waitForFinished(60000));
    // 1 is what unshare returns when it cannot create the namespaces, and 3 comes from the
    // script's setup. A failing probe does not end up here, because the script prints its code and
    // goes on to exit with 0.
    if (processo.exitCode() == 3 || processo.exitCode() == 1)
        GTEST_SKIP() << "no private mount namespace here: " << processo.readAllStandardError().toStdString();
    const std::string uscita = processo.readAllStandardOutput().toStdString();
    EXPECT_NE(uscita.find("esito=1\n"), std::string::npos) << uscita;
    EXPECT_NE(uscita.find("errori=Impossibile scrivere " + cartella + "/keyfile: il disco è pieno (No space left on device)\n"),
              std::string::npos)
        << uscita;
    EXPECT_NE(uscita.find("uguale=si\n"), std::string::npos) << uscita;
    // ls -A lists hidden files as well, so a temporary copy left behind would show. The last space
    // is the final newline turned into one by tr.
    EXPECT_NE(uscita.find("file=keyfile riempitivo \n"), std::string::npos) << uscita;
}

// A logon ended by force at any moment of its write: the settings are the
// old ones or the new ones, whole, and the copies it leaves are removed by
// the next write, but not a copy that a running process is writing.
TEST(SfondoDesktopProcessoTest, AKillAtAnyMomentLeavesTheSettingsWholeAndTheNextRunRemovesItsCopy)
{
    KeyfileDellUtente();
    const std::string cartella = std::filesystem::path(TAmbienteDesktop::FileKeyfile()).parent_path().string();
    // Plays the copy of a process that is still writing: same prefix, but locked for as long as
    // this test keeps the descriptor open.
    const std::string inUso = cartella + "/" + PrefissoCopie + "inUso123";
    // O_CLOEXEC keeps the probes from inheriting the descriptor. A flock lock belongs to the open
    // file, so a child holding it would keep the lock alive as well.
    const int bloccato = open(inUso.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(bloccato, 0);
    ASSERT_EQ(flock(bloccato, LOCK_EX), 0);
    // The same kind of file without a lock, like one left by a process that died; the next write
    // has to remove it.
    std::ofstream(cartella + "/" + PrefissoCopie + "lasciata") << "[org/gnome/desktop/background]\n";

    const QString sonda = QString::fromStdString(PercorsoServizio("tests/sonda_desktop"));
    const auto inizio = std::chrono::steady_clock::now();
    ASSERT_EQ(QProcess::execute(sonda, {QStringLiteral("scrivi"), QStringLiteral("FF8000")}), 0);
    // The time of one complete write, from starting the probe to its exit, used as the scale for
    // the moments of the kills.
    const auto durata = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inizio);
    // The unlocked copy is gone, the locked one is still there, and the write left no copy of its
    // own.
    EXPECT_EQ(FileNellaCartella(cartella), (std::vector<std::string>{PrefissoCopie + "inUso123", "keyfile"}));

    std::minstd_rand generatore(12345);
    // From 0 to five quarters of the measured time: a write of 40000 microseconds gives kills up
    // to 50000, so some come after the probe has finished. The fixed seed repeats the same ratios
    // between runs, not the same moments inside the write.
    std::uniform_int_distribution<long> momento(0, durata.count() * 5 / 4);
    const char *colori[] = {"00A0FF", "FF8000"};
    for (int giro = 0; giro < 60; ++giro) {
        SCOPED_TRACE(giro);
        QProcess processo;
        processo.setProcessEnvironment(AmbienteKeyfile());
        // The colours alternate, so a round's completed write normally differs from the value
        // before it.
        processo.start(sonda, {QStringLiteral("scrivi"), QString::fromLatin1(colori[giro % 2])});
        ASSERT_TRUE(processo.waitForStarted());
        std::this_thread::sleep_for(std::chrono::microseconds(momento(generatore)));
        // Sends SIGKILL on Unix, which the probe cannot catch: no cleanup code runs, and its copy
        // may stay in the folder.
        processo.kill();
        ASSERT_TRUE(processo.waitForFinished(10000));
        const auto colore = ValoreNelKeyfile("org/gnome/desktop/background", "primary-color");
        // Both colours are accepted, since the kill may come before or after the file is replaced.
        // FF8000 was already there before the first round, so a missing or different value means a
        // damaged file.
        EXPECT_TRUE(colore == "#00a0ff" || colore == "#ff8000") << colore.value_or("(none)");
        EXPECT_EQ(ValoreNelKeyfile("org/gnome/desktop/background", "picture-uri"), "file:///casa.png");
        // MATE's picture was turned off by the first write, the only way it
        // has (GNOME's stays named, with picture-options 'none').
        EXPECT_EQ(ValoreNelKeyfile("org/mate/desktop/background", "picture-filename"), "");
    }

    // An undisturbed write after the kills: it must succeed and clear whatever copies they left,
    // still sparing the locked one.
    QProcess ultimo;
    ultimo.setProcessEnvironment(AmbienteKeyfile());
    ultimo.start(sonda, {QStringLiteral("scrivi"), QStringLiteral("123456")});
    ASSERT_TRUE(ultimo.waitForFinished(60000));
    EXPECT_EQ(ultimo.exitCode(), 0) << ultimo.readAllStandardError().toStdString();
    EXPECT_EQ(ValoreNelKeyfile("org/gnome/desktop/background", "primary-color"), "#123456");
    EXPECT_EQ(FileNellaCartella(cartella), (std::vector<std::string>{PrefissoCopie + "inUso123", "keyfile"}));
    // Closing releases the lock; the file is then removed by hand, so that later tests do not find
    // it.
    close(bloccato);
    std::filesystem::remove(inUso);
}

// ---- A settings folder or file the user may not write ----

namespace {

// The user the probe runs as: nobody when this test runs as root (setpriv
// switches to it), else this test's own user. Nothing when root cannot
// switch (a container without the right to), with the reason.
struct TUtenteSonda {
    // The name as the probe's error messages print it.
    std::string nome;
    // Empty when no switch is needed; the probe's own path then becomes the program to start.
    QStringList prefisso; // the command that runs the probe as that user
};

// Root bypasses the permission bits under test, so the probe needs an ordinary user. Returns
// nullopt and fills motivo when there is none to be had; otherwise motivo is left as it was.
std::optional<TUtenteSonda> UtenteSonda(std::string &motivo)
{
    if (geteuid() != 0) {
        const passwd *io = getpwuid(geteuid());
        // An account without a name is shown by its number, as can happen in a container.
        return TUtenteSonda{io != nullptr ? io->pw_name : std::to_string(geteuid()), {}};
    }
    const passwd *nessuno = getpwnam("nobody");
    if (nessuno == nullptr) {
        motivo = "no user nobody to run the probe as";
        return std::nullopt;
    }
    // Drops root's user, group and supplementary groups, any of which could still grant access.
    // The last "--" ends setpriv's options, so the command appended later is taken as it stands.
    const QStringList prefisso = {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(nessuno->pw_uid),
                                  QStringLiteral("--regid=%1").arg(nessuno->pw_gid), QStringLiteral("--clear-groups"),
                                  QStringLiteral("--")};
    QProcess prova;
    // Tries the switch on a harmless command first, so that a container that forbids it skips the
    // test instead of failing each case.
    prova.start(prefisso.front(), prefisso.mid(1) + QStringList{QStringLiteral("true")});
    if (!prova.waitForFinished(30000) || prova.exitStatus() != QProcess::NormalExit || prova.exitCode() != 0) {
        // The error stream explains a refusal by setpriv; errorString covers a setpriv that could
        // not be started, which prints nothing.
        motivo = "setpriv cannot switch to nobody here: " + prova.readAllStandardError().toStdString()
            + prova.errorString().toStdString();
        return std::nullopt;
    }
    return TUtenteSonda{"nobody", prefisso};
}

// The owner and group part of the expected message. The test process creates the files, so they
// are its effective ones, not those of the probe's user.
std::string Proprietario()
{
    const passwd *utente = getpwuid(geteuid());
    const group *gruppo = getgrgid(getegid());
    return std::string("proprietario ") + (utente != nullptr ? utente->pw_name : "?") + ", gruppo "
        + (gruppo != nullptr ? gruppo->gr_name : "?");
}

// The permissions are set in a second step because creation is subject to the umask. They apply to
// the last folder of the path; parents created on the way keep the default ones.
void CreaCartella(const std::filesystem::path &cartella, std::filesystem::perms permessi)
{
    std::filesystem::create_directories(cartella);
    std::filesystem::permissions(cartella, permessi);
}

void CreaFile(const std::filesystem::path &file, std::filesystem::perms permessi)
{
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the permissions may forbid writing.
    std::ofstream(file) << "[org/gnome/desktop/background]\nprimary-color='#102030'\n";
    std::filesystem::permissions(file, permessi);
}

// Everything writable again, each folder before what it holds, so that the
// temporary folder can go.
void RendiScrivibile(const std::filesystem::path &percorso)
{
    // Errors are dropped on purpose: a case may not have created the path, and cleaning up must
    // not throw.
    std::error_code ignorato;
    std::filesystem::permissions(percorso, std::filesystem::perms::all, ignorato);
    if (std::filesystem::is_directory(percorso, ignorato)) {
        for (const auto &voce : std::filesystem::directory_iterator(percorso, ignorato))
            RendiScrivibile(voce.path());
    }
}

} // namespace

// Each folder on the way and the file are the creator's (root's, while the
// probe runs as nobody), with the permissions of the case: the one that
// keeps the probe's user from writing is named, with what is missing.
TEST(SfondoDesktopProcessoTest, AKeyfileOrAFolderTheUserMayNotWriteIsNamedWithTheMissingPermission)
{
    std::string motivo;
    const auto utente = UtenteSonda(motivo);
    if (!utente)
        GTEST_SKIP() << motivo;
    using std::filesystem::perms;
    // In octal these are 0777, 0444, 0555 and 0666. The last two differ in what they withhold:
    // 0555 lets a user enter a folder but not create files in it, while 0666 lacks the x needed to
    // reach anything inside.
    const perms tutti = perms::all;
    const perms leggibili = perms::owner_read | perms::group_read | perms::others_read;
    const perms senzaScrittura = leggibili | perms::owner_exec | perms::group_exec | perms::others_exec;
    const perms senzaAccesso = leggibili | perms::owner_write | perms::group_write | perms::others_write;
    struct TCaso {
        const char *nome;
        // Receives a config folder that does not exist yet and builds the tree for its case. The
        // restriction comes last, because an ordinary user could not create files in a folder
        // already closed.
        std::function<void(const std::filesystem::path &config)> prepara;
        std::string errore; // after "Impossibile scrivere il file delle impostazioni KEYFILE: "; "" for success
    };
    // Common start of the expected reasons; CONFIG in the rows below is replaced by the real
    // folder when the message is compared.
    const std::string chi = "l'utente " + utente->nome + " non ha il permesso ";
    const std::vector<TCaso> casi = {
        {"the settings folder",
         [&](const auto &config) {
             CreaCartella(config / "glib-2.0/settings", tutti);
             CreaFile(config / "glib-2.0/settings/keyfile", tutti);
             std::filesystem::permissions(config / "glib-2.0/settings", senzaScrittura);
         },
         chi + "di scrittura (w) sulla cartella CONFIG/glib-2.0/settings (" + Proprietario() + ", permessi r-xr-xr-x)"},
        {"the keyfile",
         [&](const auto &config) {
             CreaCartella(config / "glib-2.0/settings", tutti);
             CreaFile(config / "glib-2.0/settings/keyfile", leggibili);
         },
         chi + "di scrittura (w) sul file CONFIG/glib-2.0/settings/keyfile (" + Proprietario() + ", permessi r--r--r--)"},
        {"the folder that would hold the missing ones",
         [&](const auto &config) { CreaCartella(config, senzaScrittura); },
         chi + "di scrittura (w) sulla cartella CONFIG (" + Proprietario() + ", permessi r-xr-xr-x)"},
        {"a folder on the way",
         [&](const auto &config) {
             CreaCartella(config / "glib-2.0/settings", tutti);
             // Closed after the folder inside it was made. Writing the keyfile fails here although
             // settings itself is open to everyone, so the message must name this parent and the
             // missing x.
             std::filesystem::permissions(config / "glib-2.0", senzaAccesso);
         },
         chi + "di accesso (x) sulla cartella CONFIG/glib-2.0 (" + Proprietario() + ", permessi rw-rw-rw-)"},
        {"all writable",
         [&](const auto &config) {
             CreaCartella(config / "glib-2.0/settings", tutti);
             CreaFile(config / "glib-2.0/settings/keyfile", tutti);
         },
         ""},
    };
    for (const TCaso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        // QTemporaryDir creates a folder reserved to its owner; the probe running as nobody could
        // not even enter it.
        std::filesystem::permissions(base.path().toStdString(), tutti);
        const std::filesystem::path config = base.path().toStdString() + "/config";
        caso.prepara(config);
        const std::string keyfile = config.string() + "/glib-2.0/settings/keyfile";

        QProcessEnvironment ambiente = AmbienteKeyfile();
        // GLib's keyfile backend puts its file under this folder, so the probe writes to the tree
        // of the case and not to the test's usual settings.
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.string()));
        ambiente.insert(QStringLiteral("HOME"), base.path());
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        // When no switch is needed the prefix is empty and the list starts with the probe;
        // otherwise it starts with setpriv. The first element is started as the program and the
        // rest are its arguments.
        const QStringList comando = utente->prefisso
            + QStringList{QString::fromStdString(PercorsoServizio("tests/sonda_desktop")), QStringLiteral("scrivi"),
                          QStringLiteral("FF8000")};
        processo.start(comando.front(), comando.mid(1));
        ASSERT_TRUE(processo.waitForFinished(60000)) << "the probe did not end";
        const std::string errori = processo.readAllStandardError().toStdString();
        if (caso.errore.empty()) {
            EXPECT_EQ(processo.exitCode(), 0) << errori;
            std::ifstream letto(keyfile);
            const std::string contenuto((std::istreambuf_iterator<char>(letto)), std::istreambuf_iterator<char>());
            EXPECT_NE(contenuto.find("primary-color='#ff8000'"), std::string::npos) << contenuto;
        } else {
            EXPECT_EQ(processo.exitCode(), 1);
            std::string atteso = "Impossibile scrivere il file delle impostazioni " + keyfile + ": " + caso.errore + "\n";
            // The search starts after the first ": ", past the keyfile's own path, so a temporary
            // path containing the same letters is not altered. 6 is the length of CONFIG, which
            // each failing row names once.
            atteso.replace(atteso.find("CONFIG", atteso.find(": ")), 6, config.string());
            // GLib's own warnings may come first (its backend cannot make the folder).
            EXPECT_TRUE(errori.ends_with("\n" + atteso) || errori == atteso) << errori << "\nexpected:\n" << atteso;
        }
        // Must run before base is destroyed at the end of the turn: an ordinary user cannot delete
        // files from a folder without write or access permission.
        RendiScrivibile(config);
    }
}
