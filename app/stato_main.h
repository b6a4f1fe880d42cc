#pragma once

#include "app/vista_main.h"
#include "colours/colore.h"
#include "desktop/desktop.h"
#include "settings/archivio_impostazioni.h"

#include <optional>
#include <string>

// What the start-up did with what it read.
enum class TEsitoAvvio {
    // No valid colour is stored: the desktop's own colour stands in, and
    // nothing is assigned.
    NessunColore,
    // The switch is off: nothing is assigned.
    AssegnazioneSpenta,
    // The desktop already shows the colour.
    GiaUguale,
    // The switch is on but no backend knows the session: nothing to assign
    // to (the window's assign command says why).
    SenzaDesktop,
    // The colour was assigned to the desktop.
    Assegnato,
};

// The state behind the main window and the operations on it: the start-up
// and the colour operations behind the window's commands, on the desktop and
// the settings store it is given. It owns no widget: the window (or a mode
// with no window) shows the state through TVistaMain.
class TStatoMain
{
public:
    // The desktop serves the state for its whole life; the store from Avvia.
    TStatoMain(TVistaMain &vista, TDesktop &desktop);
    TStatoMain(const TStatoMain &) = delete;
    TStatoMain &operator=(const TStatoMain &) = delete;

    // The view that shows the state from now on; it shows nothing until the
    // next change. For a state whose start-up ran before its window existed.
    void ImpostaVista(TVistaMain &vista);

    // The start-up: opens the store, reads the desktop's colour and the
    // user's two settings, shows them, and with the switch on assigns the
    // stored colour when the desktop does not already show it. The store
    // serves the state from then on. Throws with the failure's message (what
    // failed, where, why) when a step fails; the steps after it are not run.
    TEsitoAvvio Avvia(TArchivioImpostazioni &archivio);

    // Reads the two settings and the desktop's colour again and, with the
    // switch on, assigns the stored colour when the desktop does not show it,
    // by the start-up's rules: for a desk that learns that the settings
    // changed elsewhere. Shows only what changed, as RileggiImpostazioni.
    TEsitoAvvio Riallinea();
    // Its second step alone: the start-up's rules on what was read last.
    TEsitoAvvio AllineaDesktop();

    void AggiornaColoreDesktop();
    void ImpostaColoreDesktop(TColor colore);
    void AssegnaFondoCorvidaAlDesktop();
    // A colour that cannot be stored is not kept: the window shows the
    // stored one again.
    void ImpostaColoreCorvida(TColor colore);
    // A switch state that cannot be stored is not kept: the switch and the
    // window go back to the stored state.
    void ImpostaAssegnazioneAutomatica(bool attiva);

    // The switch takes a new state: the view shows it (a display call, which
    // runs no command), then ImpostaAssegnazioneAutomatica runs. Setting the
    // state it already has does nothing, as for a check box.
    void CambiaAssegnazioneAutomatica(bool attiva);

    // Reads the desktop colour, the stored Corvida colour and the switch
    // again, for a window that comes back to the front while another window
    // or desk may have changed them. They are read as the start-up reads
    // them (a colour that is not stored, or not a colour, is the desktop
    // colour). Nothing is stored and nothing is assigned: the switch is shown
    // without running its command. Only what differs from the state is shown
    // again, so a colour typed in the window and not yet stored stays as
    // typed when nothing changed. When a read fails the state keeps what it
    // had.
    // With `corvidaInScrittura` (the Corvida box holds what the user is
    // typing) a stored colour read is taken by the state but not shown in
    // the box: what is typed is not replaced. The switch, the desktop and
    // the assignment follow as ever; leaving the box stores what was typed.
    void RileggiImpostazioni(bool corvidaInScrittura = false);

    TColor ColoreDesktop() const { return FColoreDesktop; }
    TColor ColoreCorvida() const { return FColoreCorvida; }
    bool AssegnazioneAutomatica() const { return FAssegnaAutomaticamente; }
    // The settings' texts and the desktop's colour as last read.
    const TImpostazioniLette &Lette() const { return FLette; }
    const TColoreDesktop &DesktopLetto() const { return FDesktopLetto; }
    // Where the settings are read: "Database server:alias, utente USER".
    std::string DescrizioneDatabase() const;

private:
    // The stored settings as the start-up takes them.
    struct TImpostazioniSalvate {
        TColor coloreCorvida;
        bool coloreSalvato; // a valid colour is stored
        bool assegnazioneAutomatica;
    };
    TImpostazioniSalvate LeggiImpostazioniSalvate(TColor coloreDesktop);
    TColoreDesktop LeggiColoreDesktop();
    // With the switch on: assigns the Corvida colour to the desktop when the
    // two differ, and says what it did.
    TEsitoAvvio AssegnaSeDiverso();
    TEsitoAvvio Esito(bool coloreSalvato);
    static bool CopertoDaImmagine(const TColoreDesktop &desktop);
    // Shows the colour read, or that a picture covers a colour not known.
    void MostraDesktop(const TColoreDesktop &desktop);

    TVistaMain *FVista;
    TDesktop &FDesktop;
    TArchivioImpostazioni *FArchivio = nullptr;
    TImpostazioniLette FLette;
    TColoreDesktop FDesktopLetto;
    TColor FColoreDesktop = 0;
    // Whether FColoreDesktop is what the desktop shows. A desktop that keeps
    // no colour of its own differs from every colour.
    bool FColoreDesktopCerto = false;
    // The view shows the desktop colour as unknown (no backend knows the
    // session): the next colour read or assigned is shown, whatever it is.
    bool FVistaSenzaDesktop = false;
    // The view shows that a picture covers a colour not known.
    bool FVistaCopertaDaImmagine = false;
    // The picture the view names over the desktop colour, if any.
    std::string FImmagineMostrata;
    TColor FColoreCorvida = 0;
    bool FAssegnaAutomaticamente = false;
};
