// The window's commands (TComandiMain) and the follower's read (Riallinea) as
// tables against a store in memory, a recording desktop and a recording view:
// no server, no desktop. tests/comandi_test.cpp runs the same commands on the
// real parts.
#include "ui_comune/comandi_main.h"
#include "app/stato_main.h"
#include "colours/colore.h"
#include "tests/support/archivio_memoria.h"
#include "tests/support/desktop_registrato.h"
#include "tests/support/vista_registrata.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Testi = std::vector<std::string>;
using Colori = std::vector<TColor>;

constexpr TColor Verde = RGBColore(0x00, 0xFF, 0x80);   // the stored Corvida colour
constexpr TColor Azzurro = RGBColore(0x00, 0xA0, 0xFF); // the new one
constexpr TColor Mostrato = RGBColore(0x10, 0x20, 0x30); // what the desktop shows
constexpr TColor Dipinto = RGBColore(0xA0, 0xB0, 0xC0);  // painted by another program
constexpr TColor Scelto = RGBColore(0x40, 0x80, 0xC0);   // confirmed in the colour dialog
const std::string Immagine = "un'immagine copre il colore: picture-uri 'file:///x.png', picture-options 'zoom'";
const std::string Dove = "Database prova:impostazioni, utente VELATURO: ";
const std::string NonSalvato = "Impossibile salvare il colore Corvida: " + Dove + "connessione interrotta";
const std::string InterruttoreNonSalvato =
    "Impossibile salvare l'assegnazione automatica: " + Dove + "connessione interrotta";
const std::string Rifiutato = "Impossibile assegnare il colore al desktop: il file è una cartella";

// The line a change that could not be followed leaves for the log.
std::string NonSeguito(const std::string &motivo)
{
    return "la finestra non ha potuto seguire un cambio delle impostazioni (" + motivo
           + "): mostra i colori di prima e rilegge quando torna in primo piano";
}

// The line a change read and shown, which the desktop then refused, leaves.
std::string NonAssegnato(const std::string &motivo)
{
    return "la finestra non ha potuto assegnare al desktop il colore cambiato (" + motivo
           + "): mostra le impostazioni salvate, il desktop resta com'era";
}

// One window on the fakes, with `segnala` recorded.
struct TBanco {
    TArchivioMemoria archivio;
    TDesktopRegistrato desktop;
    TVistaRegistrata vista;
    TStatoMain stato{vista, desktop};
    Testi segnalati;
    TComandiMain comandi{stato, vista, [this](const std::string &riga) { segnalati.push_back(riga); }};
    // What the calls that answer (a key, closing) answered, in order.
    std::vector<bool> risposte;
};

// One step of a row: a call of the window, or something the world does.
using TPasso = std::function<void(TBanco &)>;
using TPassi = std::vector<TPasso>;

// The window's calls.
TPasso Scrive(std::string testo)
{
    return [testo](TBanco &b) { b.comandi.edtColoreFondoCorvidaChange(testo); };
}
TPasso Esce(std::string testo)
{
    return [testo](TBanco &b) { b.comandi.edtColoreFondoCorvidaExit(testo); };
}
TPasso Tasto(TTasto tasto, std::string testo)
{
    return [tasto, testo](TBanco &b) { b.risposte.push_back(b.comandi.edtColoreFondoCorvidaKeyDown(tasto, testo)); };
}
// The colour dialog, confirmed with `scelta` or cancelled.
TPasso Dialogo(std::optional<TColor> scelta)
{
    return [scelta](TBanco &b) {
        b.vista.Scelta = scelta;
        b.comandi.btnAssegnaNuovoColoreCorvidaClick();
    };
}
TPasso Assegna()
{
    return [](TBanco &b) { b.comandi.btnAssegnaFondoCorvidaAWindowsClick(); };
}
TPasso Interruttore(bool attiva)
{
    return [attiva](TBanco &b) { b.comandi.chkAssegnaAutomaticamenteClick(attiva); };
}
TPasso Chiude(std::string testo)
{
    return [testo](TBanco &b) { b.risposte.push_back(b.comandi.FormCloseQuery(testo)); };
}
TPasso Lascia(bool versoAltroProgramma)
{
    return [versoAltroProgramma](TBanco &b) { b.comandi.FormDeactivate(versoAltroProgramma); };
}
TPasso Torna()
{
    return [](TBanco &b) { b.comandi.FormActivate(); };
}
// The follower notified a change on the server.
TPasso Cambio()
{
    return [](TBanco &b) { b.comandi.ImpostazioniCambiate(); };
}
// Steps run while the colour dialog, or an error box, is open (every time one
// opens); the view then records that it closed.
TPasso DuranteLaScelta(TPassi passi)
{
    return [passi](TBanco &b) {
        b.vista.DuranteLaScelta = [&b, passi] {
            for (const TPasso &passo : passi)
                passo(b);
            b.vista.Eventi.push_back("Dialog closed");
        };
    };
}
TPasso MentreIlBox(TPassi passi)
{
    return [passi](TBanco &b) {
        b.vista.MentreIlBoxEAperto = [&b, passi] {
            for (const TPasso &passo : passi)
                passo(b);
            b.vista.Eventi.push_back("Box closed");
        };
    };
}

// What the world does.
// Another window or desk of the user stores both settings.
TPasso Altrove(std::string colore, std::string interruttore)
{
    return [colore, interruttore](TBanco &b) { b.archivio.Salvate = {colore, interruttore}; };
}
// Another program paints the desktop.
TPasso Dipinge(TColor colore)
{
    return [colore](TBanco &b) { b.desktop.Mostrato = {colore, {}}; };
}
TPasso ScritturaRifiutata()
{
    return [](TBanco &b) { b.archivio.GuastoScrittura = "connessione interrotta"; };
}
TPasso ServerPerso(std::string motivo)
{
    return [motivo](TBanco &b) { b.archivio.GuastoLettura = b.archivio.GuastoScrittura = motivo; };
}
TPasso ServerTornato()
{
    return [](TBanco &b) { b.archivio.GuastoLettura = b.archivio.GuastoScrittura = std::nullopt; };
}
TPasso AperturaFallita(std::string motivo)
{
    return [motivo](TBanco &b) { b.archivio.GuastoApertura = motivo; };
}
TPasso DesktopRifiuta()
{
    return [](TBanco &b) { b.desktop.GuastoScrittura = "il file è una cartella"; };
}
TPasso DesktopIlleggibile()
{
    return [](TBanco &b) { b.desktop.GuastoLettura = "rotto"; };
}
TPasso SenzaBackend()
{
    return [](TBanco &b) { b.desktop.SenzaSessione = "nessun desktop noto in questa sessione"; };
}
// A picture the site does not keep covers a colour that is not known.
TPasso ImmagineSulColore()
{
    return [](TBanco &b) { b.desktop.Mostrato = {std::nullopt, Immagine, Immagine}; };
}

// The user's settings and the desktop when the window starts.
struct TDesk {
    std::string colore = "00FF80";
    std::string interruttore = "0";
    std::optional<TColor> desktop = Mostrato;
    TPassi primaDellAvvio = {};
};

// A row: the start-up on `desk`, then the calls; what the calls made the view
// show, the store write, the desktop take, the boxes say and `segnala` log;
// and how many times they read the store.
struct TCasoComandi {
    std::string nome;
    TDesk desk = {};
    // The start-up box's text; empty for a start-up that succeeds.
    std::string avvioFallito = {};
    TPassi chiamate = {};
    Testi eventi = {};
    Testi scritture = {};
    Colori assegnati = {};
    Testi messaggi = {};
    Testi segnalati = {};
    std::vector<bool> risposte = {};
    int letture = 0;
};

void PrintTo(const TCasoComandi &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

// A text left in the Corvida box, by leaving the box or by Enter: what it
// shows and stores. The switch is off.
struct TTestoScritto {
    const char *nome;
    const char *testo;
    Testi eventi;
    Testi scritture;
};

const TTestoScritto TestiScritti[] = {
    // Stored as six upper-case digits; the box shows the stored form.
    {"NewColour", "00A0FF", {"Corvida 00A0FF"}, {"colore 00A0FF"}},
    {"NewColourLowerCaseWithHash", "#00a0ff", {"Corvida 00A0FF"}, {"colore 00A0FF"}},
    // The held colour, written either way: nothing stored, the text stays.
    {"SameColour", "00FF80", {}, {}},
    {"SameColourLowerCaseWithHash", "#00ff80", {}, {}},
    // Not a colour: the box gives way to the held colour, nothing stored.
    {"NotAColour", "12345", {"Corvida 00FF80"}, {}},
    {"NotAColourAnyMore", "#00a0f", {"Corvida 00FF80"}, {}},
    {"NotHex", "zzzzzz", {"Corvida 00FF80"}, {}},
    {"EmptyBox", "", {"Corvida 00FF80"}, {}},
};

std::vector<TCasoComandi> CasiComandi()
{
    std::vector<TCasoComandi> casi = {
        // The box's own keys and the preview.
        {.nome = "EscapePutsBackTheHeldColour",
         .chiamate = {Tasto(TTasto::Esc, "#00a0ff")},
         .eventi = {"Corvida 00FF80"},
         .risposte = {true}},
        {.nome = "AnotherKeyIsNotTheBoxs", .chiamate = {Tasto(TTasto::Altro, "#00a0ff")}, .risposte = {false}},
        {.nome = "TypingPreviewsWhatIsAColour",
         .chiamate = {Scrive("#00a0f"), Scrive("#00a0ff"), Scrive("zz")},
         .eventi = {"Preview 00A0FF"}},
        {.nome = "NewColourWithTheSwitchOnIsAssigned",
         .desk = {.interruttore = "1"},
         .chiamate = {Esce("#00a0ff")},
         .eventi = {"Corvida 00A0FF", "Desktop 00A0FF"},
         .scritture = {"colore 00A0FF"},
         .assegnati = {Azzurro}},
        // The window does not know of the painting: the same colour does nothing.
        {.nome = "SameColourWithTheSwitchOnAssignsNothing",
         .desk = {.interruttore = "1"},
         .chiamate = {Dipinge(Dipinto), Esce("#00ff80")}},
        {.nome = "AColourThatCannotBeStoredIsNotKeptNorAssigned",
         .desk = {.interruttore = "1"},
         .chiamate = {ScritturaRifiutata(), Esce("#4080c0")},
         .eventi = {"Corvida 4080C0", "Corvida 00FF80", "Error box"},
         .messaggi = {NonSalvato}},
        // Stored, then refused by the desktop: the colour stays the held one.
        {.nome = "AColourTheDesktopRefusesStaysStored",
         .desk = {.interruttore = "1"},
         .chiamate = {DesktopRifiuta(), Esce("#00a0ff"), Chiude("#00a0ff")},
         .eventi = {"Corvida 00A0FF", "Error box"},
         .scritture = {"colore 00A0FF"},
         .messaggi = {Rifiutato},
         .risposte = {true}},

        // The colour dialog starts at the held colour; what is confirmed is
        // stored, and assigned with the switch on, even the held colour.
        {.nome = "DialogConfirmed",
         .desk = {.interruttore = "1"},
         .chiamate = {Dialogo(Azzurro)},
         .eventi = {"Colour dialog 00FF80", "Corvida 00A0FF", "Desktop 00A0FF"},
         .scritture = {"colore 00A0FF"},
         .assegnati = {Azzurro}},
        {.nome = "DialogConfirmsTheHeldColour",
         .desk = {.interruttore = "1"},
         .chiamate = {Dialogo(Verde)},
         .eventi = {"Colour dialog 00FF80", "Corvida 00FF80", "Desktop 00FF80"},
         .scritture = {"colore 00FF80"},
         .assegnati = {Verde}},
        {.nome = "DialogCancelled",
         .desk = {.interruttore = "1"},
         .chiamate = {Dialogo(std::nullopt)},
         .eventi = {"Colour dialog 00FF80"}},
        {.nome = "DialogConfirmedWithTheSwitchOff",
         .chiamate = {Dialogo(Azzurro)},
         .eventi = {"Colour dialog 00FF80", "Corvida 00A0FF"},
         .scritture = {"colore 00A0FF"}},
        {.nome = "DialogStartsAtTheColourStoredLast",
         .chiamate = {Esce("#00a0ff"), Dialogo(std::nullopt)},
         .eventi = {"Corvida 00A0FF", "Colour dialog 00A0FF"},
         .scritture = {"colore 00A0FF"}},
        {.nome = "DialogConfirmedAColourThatCannotBeStored",
         .desk = {.interruttore = "1"},
         .chiamate = {ScritturaRifiutata(), Dialogo(Azzurro)},
         .eventi = {"Colour dialog 00FF80", "Corvida 00A0FF", "Corvida 00FF80", "Error box"},
         .messaggi = {NonSalvato}},

        // The assign button assigns the held colour, whatever the desktop shows.
        {.nome = "AssignButton", .chiamate = {Assegna()}, .eventi = {"Desktop 00FF80"}, .assegnati = {Verde}},
        {.nome = "AssignButtonWhenTheDesktopShowsTheColour",
         .desk = {.desktop = Verde},
         .chiamate = {Assegna()},
         .eventi = {"Desktop 00FF80"},
         .assegnati = {Verde}},
        {.nome = "AssignButtonOnADesktopThatRefuses",
         .chiamate = {DesktopRifiuta(), Assegna()},
         .eventi = {"Error box"},
         .messaggi = {Rifiutato}},
        {.nome = "AssignButtonInASessionNoBackendKnows",
         .desk = {.primaDellAvvio = {SenzaBackend()}},
         .chiamate = {Assegna()},
         .eventi = {"Error box"},
         .messaggi = {"Impossibile assegnare il colore al desktop: nessun desktop noto in questa sessione"}},

        // The switch turned on assigns by the start-up's rules; off, nothing.
        {.nome = "SwitchOnAssigns",
         .chiamate = {Interruttore(true)},
         .eventi = {"Switch on", "Desktop 00FF80"},
         .scritture = {"assegnazione 1"},
         .assegnati = {Verde}},
        {.nome = "SwitchOnWhenTheDesktopShowsTheColour",
         .desk = {.desktop = Verde},
         .chiamate = {Interruttore(true)},
         .eventi = {"Switch on"},
         .scritture = {"assegnazione 1"}},
        // A desktop that keeps no colour of its own differs from every colour.
        {.nome = "SwitchOnOverAnUnknownDesktopColour",
         .desk = {.desktop = std::nullopt},
         .chiamate = {Interruttore(true)},
         .eventi = {"Switch on", "Desktop 00FF80"},
         .scritture = {"assegnazione 1"},
         .assegnati = {Verde}},
        {.nome = "SwitchOnUnderAPicture",
         .desk = {.primaDellAvvio = {ImmagineSulColore()}},
         .chiamate = {Interruttore(true)},
         .eventi = {"Switch on", "Desktop 00FF80"},
         .scritture = {"assegnazione 1"},
         .assegnati = {Verde}},
        // The desktop's own colour stands in for none stored.
        {.nome = "SwitchOnWithNoColourStored",
         .desk = {.colore = ""},
         .chiamate = {Interruttore(true)},
         .eventi = {"Switch on"},
         .scritture = {"assegnazione 1"}},
        {.nome = "SwitchOnWithTextThatIsNotAColourStored",
         .desk = {.colore = "FFF"},
         .chiamate = {Interruttore(true)},
         .eventi = {"Switch on"},
         .scritture = {"assegnazione 1"}},
        // No backend knows the session: nothing to assign, and no failure.
        {.nome = "SwitchOnInASessionNoBackendKnows",
         .desk = {.primaDellAvvio = {SenzaBackend()}},
         .chiamate = {Interruttore(true)},
         .eventi = {"Switch on"},
         .scritture = {"assegnazione 1"}},
        // Black stored where no colour was, over a desktop that keeps no
        // colour of its own: the switch then assigns it.
        {.nome = "SwitchOnAfterBlackIsStoredWhereNoColourWas",
         .desk = {.colore = "", .desktop = std::nullopt},
         .chiamate = {Dialogo(0), Interruttore(true)},
         .eventi = {"Colour dialog 000000", "Corvida 000000", "Switch on", "Desktop 000000"},
         .scritture = {"colore 000000", "assegnazione 1"},
         .assegnati = {0}},
        {.nome = "SwitchOffAssignsNothingAfterIt",
         .desk = {.interruttore = "1"},
         .chiamate = {Interruttore(false), Esce("#00a0ff")},
         .eventi = {"Switch off", "Corvida 00A0FF"},
         .scritture = {"assegnazione 0", "colore 00A0FF"}},
        {.nome = "SwitchSetToTheStateItHas", .chiamate = {Interruttore(false)}},
        // The switch goes back to what is stored, and acts so afterwards.
        {.nome = "SwitchOnThatCannotBeStoredGoesBackOff",
         .chiamate = {ScritturaRifiutata(), Interruttore(true), ServerTornato(), Esce("#00a0ff")},
         .eventi = {"Switch on", "Switch off", "Error box", "Corvida 00A0FF"},
         .scritture = {"colore 00A0FF"},
         .messaggi = {InterruttoreNonSalvato}},
        {.nome = "SwitchOffThatCannotBeStoredGoesBackOn",
         .desk = {.interruttore = "1"},
         .chiamate = {ScritturaRifiutata(), Interruttore(false), ServerTornato(), Esce("#00a0ff")},
         .eventi = {"Switch off", "Switch on", "Error box", "Corvida 00A0FF", "Desktop 00A0FF"},
         .scritture = {"colore 00A0FF"},
         .assegnati = {Azzurro},
         .messaggi = {InterruttoreNonSalvato}},

        // Closing, in any way, stores a colour typed in the box first.
        {.nome = "ClosingWithANewColourStoresItFirst",
         .chiamate = {Chiude("#00a0ff")},
         .eventi = {"Corvida 00A0FF"},
         .scritture = {"colore 00A0FF"},
         .risposte = {true}},
        {.nome = "ClosingWithANewColourAndTheSwitchOnAssignsIt",
         .desk = {.interruttore = "1"},
         .chiamate = {Chiude("#00a0ff")},
         .eventi = {"Corvida 00A0FF", "Desktop 00A0FF"},
         .scritture = {"colore 00A0FF"},
         .assegnati = {Azzurro},
         .risposte = {true}},
        {.nome = "ClosingWithTheHeldColour", .chiamate = {Chiude("#00ff80")}, .risposte = {true}},
        {.nome = "ClosingWithTextThatIsNotAColour", .chiamate = {Chiude("12345")}, .risposte = {true}},
        // Kept open once, showing the stored colour; closing again closes.
        {.nome = "ClosingWithAColourThatCannotBeStored",
         .chiamate = {ScritturaRifiutata(), Chiude("abcdef"), Chiude("00FF80")},
         .eventi = {"Corvida ABCDEF", "Corvida 00FF80", "Error box"},
         .messaggi = {NonSalvato},
         .risposte = {false, true}},

        // Coming back from another program reads what is stored and shown
        // now; from its own boxes, or the first time, nothing.
        {.nome = "TheFirstActivationReadsNothing", .chiamate = {Altrove("00A0FF", "1"), Dipinge(Dipinto), Torna()}},
        {.nome = "BackFromItsOwnBoxReadsNothing",
         .chiamate = {Altrove("00A0FF", "1"), Dipinge(Dipinto), Lascia(false), Torna()}},
        // The switch is shown, its command does not run; the button then
        // assigns what is stored now.
        {.nome = "BackFromAnotherProgramReadsWhatIsStoredAndShown",
         .chiamate = {Altrove("00A0FF", "1"), Dipinge(Dipinto), Lascia(true), Torna(), Assegna()},
         .eventi = {"Desktop A0B0C0", "Corvida 00A0FF", "Switch on", "Desktop 00A0FF"},
         .assegnati = {Azzurro},
         .letture = 1},
        {.nome = "BackFromAnotherProgramWithNothingChangedShowsNothing",
         .chiamate = {Lascia(true), Torna()},
         .letture = 1},
        {.nome = "BackFromAnotherProgramWhenTheReadFails",
         .chiamate = {ServerPerso("server irraggiungibile"), Altrove("00A0FF", "1"), Lascia(true), Torna()},
         .eventi = {"Error box"},
         .messaggi = {"Impossibile leggere le impostazioni: " + Dove + "server irraggiungibile"},
         .letture = 1},
        // One box at a time: nothing is read while a box is open.
        {.nome = "BackFromAnotherProgramWhileAnErrorBoxIsOpen",
         .chiamate = {ScritturaRifiutata(), Altrove("00A0FF", "0"), MentreIlBox({Lascia(true), Torna()}),
                      Esce("abcdef"), Torna(), Lascia(true), Torna()},
         .eventi = {"Corvida ABCDEF", "Corvida 00FF80", "Error box", "Box closed", "Corvida 00A0FF"},
         .messaggi = {NonSalvato},
         .letture = 1},
        {.nome = "BackFromAnotherProgramWhileTheDialogIsOpen",
         .chiamate = {Altrove("00A0FF", "0"), DuranteLaScelta({Lascia(true), Torna()}), Dialogo(std::nullopt), Torna()},
         .eventi = {"Colour dialog 00FF80", "Dialog closed"}},

        // A change on the server is read and shown, and with the switch on
        // followed on the desktop.
        {.nome = "AChangeIsShown",
         .chiamate = {Altrove("00A0FF", "0"), Cambio()},
         .eventi = {"Corvida 00A0FF"},
         .letture = 1},
        {.nome = "AChangeWithTheSwitchOnIsAssigned",
         .desk = {.interruttore = "1"},
         .chiamate = {Altrove("00A0FF", "1"), Cambio()},
         .eventi = {"Corvida 00A0FF", "Desktop 00A0FF"},
         .assegnati = {Azzurro},
         .letture = 1},
        // What the user is typing wins while it lasts: a change read
        // meanwhile is not shown in the box, the rest follows, and leaving the
        // box stores what was typed.
        {.nome = "AChangeWhileTypingKeepsWhatIsTypedAndLeavingStoresIt",
         .chiamate = {Scrive("1122"), Altrove("00A0FF", "0"), Cambio(), Scrive("112233"), Esce("112233")},
         .eventi = {"Preview 112233", "Corvida 112233"},
         .scritture = {"colore 112233"},
         .letture = 1},
        {.nome = "AChangeWhileTypingWithTheSwitchOnIsAssignedThenWhatIsTyped",
         .desk = {.interruttore = "1"},
         .chiamate = {Scrive("112233"), Altrove("00A0FF", "1"), Cambio(), Esce("112233")},
         .eventi = {"Preview 112233", "Desktop 00A0FF", "Corvida 112233", "Desktop 112233"},
         .scritture = {"colore 112233"},
         .assegnati = {Azzurro, RGBColore(0x11, 0x22, 0x33)},
         .letture = 1},
        {.nome = "TheHeldColourInTheBoxIsNoTypingAndAChangeIsShown",
         .chiamate = {Scrive("00ff80"), Altrove("00A0FF", "0"), Cambio()},
         .eventi = {"Preview 00FF80", "Corvida 00A0FF"},
         .letture = 1},
        {.nome = "BackFromAnotherProgramWhileTypingKeepsWhatIsTyped",
         .chiamate = {Scrive("1122"), Altrove("00A0FF", "0"), Lascia(true), Torna(), Esce("zz")},
         .eventi = {"Corvida 00A0FF"},
         .letture = 1},
        {.nome = "TheSwitchTurnedOnElsewhereAssigns",
         .chiamate = {Altrove("00FF80", "1"), Cambio()},
         .eventi = {"Switch on", "Desktop 00FF80"},
         .assegnati = {Verde},
         .letture = 1},
        // Two changes while the dialog is open: followed once, when it closes.
        {.nome = "AChangeWhileTheDialogIsOpenWaitsForIt",
         .chiamate = {Altrove("00A0FF", "1"), DuranteLaScelta({Cambio(), Cambio()}), Dialogo(std::nullopt)},
         .eventi = {"Colour dialog 00FF80", "Dialog closed", "Corvida 00A0FF", "Switch on", "Desktop 00A0FF"},
         .assegnati = {Azzurro},
         .letture = 1},
        // Followed before the confirmed colour is stored: the user's choice
        // is what stays.
        {.nome = "AChangeWhileTheDialogIsOpenThenTheChoiceIsStored",
         .chiamate = {DuranteLaScelta({Altrove("00A0FF", "0"), Cambio()}), Dialogo(Scelto)},
         .eventi = {"Colour dialog 00FF80", "Dialog closed", "Corvida 00A0FF", "Corvida 4080C0"},
         .scritture = {"colore 4080C0"},
         .letture = 1},
        {.nome = "AChangeWhileAnErrorBoxIsOpenWaitsForIt",
         .chiamate = {ScritturaRifiutata(), MentreIlBox({Altrove("00A0FF", "0"), Cambio()}), Esce("abcdef")},
         .eventi = {"Corvida ABCDEF", "Corvida 00FF80", "Error box", "Box closed", "Corvida 00A0FF"},
         .messaggi = {NonSalvato},
         .letture = 1},
        // The user did nothing: no box, one line for the log, the window
        // keeps what it showed; the next commands report as commands do.
        {.nome = "AChangeThatCannotBeReadOpensNoBox",
         .chiamate = {ServerPerso("server irraggiungibile"), Altrove("00A0FF", "1"), Cambio(), Assegna(),
                      Interruttore(true)},
         .eventi = {"Desktop 00FF80", "Switch on", "Switch off", "Error box"},
         .assegnati = {Verde},
         .messaggi = {"Impossibile salvare l'assegnazione automatica: " + Dove + "server irraggiungibile"},
         .segnalati = {NonSeguito("Impossibile leggere le impostazioni: " + Dove + "server irraggiungibile")},
         .letture = 1},
        {.nome = "AChangeThatCannotBeReadWhileTheDialogIsOpen",
         .chiamate = {ServerPerso("server irraggiungibile"), DuranteLaScelta({Cambio()}), Dialogo(std::nullopt)},
         .eventi = {"Colour dialog 00FF80", "Dialog closed"},
         .segnalati = {NonSeguito("Impossibile leggere le impostazioni: " + Dove + "server irraggiungibile")},
         .letture = 1},
        {.nome = "AChangeWithADesktopThatCannotBeRead",
         .chiamate = {DesktopIlleggibile(), Altrove("00A0FF", "0"), Cambio()},
         .segnalati = {NonSeguito("Impossibile leggere il colore del desktop: rotto")}},
        // Read and shown, then refused by the desktop.
        {.nome = "AChangeTheDesktopRefuses",
         .desk = {.interruttore = "1"},
         .chiamate = {DesktopRifiuta(), Altrove("00A0FF", "1"), Cambio()},
         .eventi = {"Corvida 00A0FF"},
         .segnalati = {NonAssegnato(Rifiutato)},
         .letture = 1},

        // A failed start-up is reported in its box; its window then stores,
        // reads and assigns nothing, however it is left and closed.
        {.nome = "AStartUpWithNoServerStoresAndReadsNothing",
         .desk = {.primaDellAvvio = {AperturaFallita("server irraggiungibile")}},
         .avvioFallito = "Impossibile inizializzare Velaturo:\r\nImpossibile connettersi al database: " + Dove
                         + "server irraggiungibile",
         .chiamate = {Altrove("00A0FF", "1"), Chiude("#00a0ff"), Lascia(true), Torna(), Cambio()},
         .risposte = {true}},
        {.nome = "AStartUpWhoseReadFailsStoresAndReadsNothing",
         .desk = {.interruttore = "1", .primaDellAvvio = {ServerPerso("niente diritti")}},
         .avvioFallito = "Impossibile inizializzare Velaturo:\r\nImpossibile leggere le impostazioni: " + Dove
                         + "niente diritti",
         .chiamate = {ServerTornato(), Altrove("00A0FF", "1"), Chiude("#00a0ff"), Lascia(true), Torna(), Cambio()},
         .risposte = {true}},
    };
    for (const TTestoScritto &testo : TestiScritti) {
        casi.push_back({.nome = std::string("Leaving") + testo.nome,
                        .chiamate = {Esce(testo.testo)},
                        .eventi = testo.eventi,
                        .scritture = testo.scritture});
        casi.push_back({.nome = std::string("Enter") + testo.nome,
                        .chiamate = {Tasto(TTasto::Invio, testo.testo)},
                        .eventi = testo.eventi,
                        .scritture = testo.scritture,
                        .risposte = {true}});
    }
    return casi;
}

std::exception_ptr Avvia(TBanco &banco)
{
    try {
        banco.stato.Avvia(banco.archivio);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

class RegoleFinestra : public testing::TestWithParam<TCasoComandi>
{
};

TEST_P(RegoleFinestra, TheCallsShowStoreAndAssignWhatTheRowSays)
{
    const TCasoComandi &caso = GetParam();
    TBanco banco;
    banco.archivio.Salvate = {caso.desk.colore, caso.desk.interruttore};
    banco.desktop.Mostrato = {caso.desk.desktop, caso.desk.desktop ? "" : "nessun colore impostato"};
    for (const TPasso &passo : caso.desk.primaDellAvvio)
        passo(banco);

    const bool riuscito = banco.comandi.ConcludiAvvio(Avvia(banco));
    if (caso.avvioFallito.empty()) {
        ASSERT_TRUE(riuscito) << testing::PrintToString(banco.vista.Messaggi);
    } else {
        EXPECT_FALSE(riuscito);
        EXPECT_EQ(banco.vista.Eventi.back(), "Start-up box");
        EXPECT_EQ(banco.vista.Messaggi, Testi{caso.avvioFallito});
    }
    // What the start-up did is the start-up rules' table (regole_test.cpp).
    banco.vista.Eventi.clear();
    banco.vista.Messaggi.clear();
    banco.desktop.Assegnati.clear();
    const int lettureAllAvvio = banco.archivio.Letture;

    for (const TPasso &passo : caso.chiamate)
        passo(banco);

    EXPECT_EQ(banco.vista.Eventi, caso.eventi);
    EXPECT_EQ(banco.archivio.Scritture, caso.scritture);
    EXPECT_EQ(banco.desktop.Assegnati, caso.assegnati);
    EXPECT_EQ(banco.vista.Messaggi, caso.messaggi);
    EXPECT_EQ(banco.segnalati, caso.segnalati);
    EXPECT_EQ(banco.risposte, caso.risposte);
    EXPECT_EQ(banco.archivio.Letture - lettureAllAvvio, caso.letture);
}

INSTANTIATE_TEST_SUITE_P(Casi, RegoleFinestra, testing::ValuesIn(CasiComandi()),
                         [](const testing::TestParamInfo<TCasoComandi> &info) { return info.param.nome; });

// Riallinea: what is stored now and what the desktop shows now, read after a
// start-up that found 00FF80 stored, the desktop showing it and the switch in
// the other state (so the switch read now is the one that counts).
enum class TSalvato { Cambiato, Uguale, NonColore, Assente };
enum class TDesktopOra { Noto, Ignoto, Immagine, ImmagineTenuta, SenzaBackend };

struct TCasoRiallinea {
    TSalvato salvato;
    bool acceso;
    TDesktopOra desktop;
    TEsitoAvvio esito;
    Colori assegnati = {};
};

std::string Nome(const TCasoRiallinea &caso)
{
    static const char *const salvati[] = {"Changed", "Same", "NotAColour", "Absent"};
    static const char *const desktop[] = {"KnownDesktop", "UnknownDesktop", "Picture", "PictureKept", "NoBackend"};
    return std::string(salvati[static_cast<int>(caso.salvato)]) + (caso.acceso ? "SwitchOn" : "SwitchOff")
           + desktop[static_cast<int>(caso.desktop)];
}

void PrintTo(const TCasoRiallinea &caso, std::ostream *uscita)
{
    *uscita << Nome(caso);
}

std::string TestoSalvato(TSalvato salvato)
{
    switch (salvato) {
    case TSalvato::Cambiato:
        return "00A0FF";
    case TSalvato::Uguale:
        return "00FF80";
    case TSalvato::NonColore:
        return "zzzzzz";
    case TSalvato::Assente:
        break;
    }
    return "";
}

// The desktop as it is when the change is read. Known: it shows the held
// colour; unknown: it keeps no colour of its own; a picture not kept covers a
// colour not known; a picture kept lies over the held colour.
void ImpostaDesktop(TDesktopRegistrato &desktop, TDesktopOra ora)
{
    switch (ora) {
    case TDesktopOra::Noto:
    case TDesktopOra::SenzaBackend:
        desktop.Mostrato = {Verde, {}};
        break;
    case TDesktopOra::Ignoto:
        desktop.Mostrato = {std::nullopt, "nessun colore impostato"};
        break;
    case TDesktopOra::Immagine:
        desktop.Mostrato = {std::nullopt, Immagine, Immagine};
        break;
    case TDesktopOra::ImmagineTenuta:
        desktop.ImpostaMantieniImmagini(true);
        desktop.Mostrato = {Verde, {}, Immagine};
        break;
    }
}

using S = TSalvato;
using D = TDesktopOra;
using E = TEsitoAvvio;

const TCasoRiallinea CasiRiallinea[] = {
    // The switch on: a colour stored is assigned unless the desktop shows
    // it, or no backend knows the session.
    {S::Cambiato, true, D::Noto, E::Assegnato, {Azzurro}},
    {S::Cambiato, true, D::Ignoto, E::Assegnato, {Azzurro}},
    {S::Cambiato, true, D::Immagine, E::Assegnato, {Azzurro}},
    {S::Cambiato, true, D::ImmagineTenuta, E::Assegnato, {Azzurro}},
    {S::Cambiato, true, D::SenzaBackend, E::SenzaDesktop},
    {S::Uguale, true, D::Noto, E::GiaUguale},
    // A desktop that keeps no colour, or hides it, differs from every colour.
    {S::Uguale, true, D::Ignoto, E::Assegnato, {Verde}},
    {S::Uguale, true, D::Immagine, E::Assegnato, {Verde}},
    {S::Uguale, true, D::ImmagineTenuta, E::GiaUguale},
    {S::Uguale, true, D::SenzaBackend, E::SenzaDesktop},
    {S::NonColore, true, D::Noto, E::NessunColore},
    {S::NonColore, true, D::Ignoto, E::NessunColore},
    {S::NonColore, true, D::Immagine, E::NessunColore},
    {S::NonColore, true, D::ImmagineTenuta, E::NessunColore},
    {S::NonColore, true, D::SenzaBackend, E::NessunColore},
    {S::Assente, true, D::Noto, E::NessunColore},
    {S::Assente, true, D::Ignoto, E::NessunColore},
    {S::Assente, true, D::Immagine, E::NessunColore},
    {S::Assente, true, D::ImmagineTenuta, E::NessunColore},
    {S::Assente, true, D::SenzaBackend, E::NessunColore},
    // The switch off: nothing assigned, whatever is stored and shown.
    {S::Cambiato, false, D::Noto, E::AssegnazioneSpenta},
    {S::Cambiato, false, D::Ignoto, E::AssegnazioneSpenta},
    {S::Cambiato, false, D::Immagine, E::AssegnazioneSpenta},
    {S::Cambiato, false, D::ImmagineTenuta, E::AssegnazioneSpenta},
    {S::Cambiato, false, D::SenzaBackend, E::AssegnazioneSpenta},
    {S::Uguale, false, D::Noto, E::AssegnazioneSpenta},
    {S::Uguale, false, D::Ignoto, E::AssegnazioneSpenta},
    {S::Uguale, false, D::Immagine, E::AssegnazioneSpenta},
    {S::Uguale, false, D::ImmagineTenuta, E::AssegnazioneSpenta},
    {S::Uguale, false, D::SenzaBackend, E::AssegnazioneSpenta},
    {S::NonColore, false, D::Noto, E::NessunColore},
    {S::NonColore, false, D::Ignoto, E::NessunColore},
    {S::NonColore, false, D::Immagine, E::NessunColore},
    {S::NonColore, false, D::ImmagineTenuta, E::NessunColore},
    {S::NonColore, false, D::SenzaBackend, E::NessunColore},
    {S::Assente, false, D::Noto, E::NessunColore},
    {S::Assente, false, D::Ignoto, E::NessunColore},
    {S::Assente, false, D::Immagine, E::NessunColore},
    {S::Assente, false, D::ImmagineTenuta, E::NessunColore},
    {S::Assente, false, D::SenzaBackend, E::NessunColore},
};

class RegoleRiallinea : public testing::TestWithParam<TCasoRiallinea>
{
};

TEST_P(RegoleRiallinea, AssignsByTheStartUpsRules)
{
    const TCasoRiallinea &caso = GetParam();
    TArchivioMemoria archivio;
    archivio.Salvate = {"00FF80", caso.acceso ? "0" : "1"};
    TDesktopRegistrato desktop;
    desktop.Mostrato = {Verde, {}};
    if (caso.desktop == D::SenzaBackend)
        desktop.SenzaSessione = "nessun desktop noto in questa sessione";
    TVistaRegistrata vista;
    TStatoMain stato(vista, desktop);
    stato.Avvia(archivio);
    ASSERT_TRUE(desktop.Assegnati.empty());

    ImpostaDesktop(desktop, caso.desktop);
    archivio.Salvate = {TestoSalvato(caso.salvato), caso.acceso ? "1" : "0"};
    EXPECT_EQ(stato.Riallinea(), caso.esito);
    EXPECT_EQ(desktop.Assegnati, caso.assegnati);
    EXPECT_EQ(stato.AssegnazioneAutomatica(), caso.acceso);
    EXPECT_TRUE(archivio.Scritture.empty());
}

INSTANTIATE_TEST_SUITE_P(Casi, RegoleRiallinea, testing::ValuesIn(CasiRiallinea),
                         [](const testing::TestParamInfo<TCasoRiallinea> &info) { return Nome(info.param); });

} // namespace
