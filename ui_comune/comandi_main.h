#pragma once

#include "app/stato_main.h"
#include "app/vista_main.h"
#include "common/segnalazione.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The keys of the Corvida box that are its own.
enum class TTasto { Invio, Esc, Altro };

// The main window's commands, the same for every window toolkit. The window
// turns its toolkit's events into these plain calls, with the text its
// Corvida box holds, and answers through TVistaFinestra; the commands call
// the operations of the state (TStatoMain), which show their results
// through the same view. A command that fails is reported in the window's
// error box and ends where it failed: the window stays open.
class TComandiMain
{
public:
    // `segnala` is where a failure nobody asked for goes
    // (ImpostazioniCambiate): one line, by default to the system's log as a
    // notice.
    TComandiMain(TStatoMain &stato, TVistaFinestra &vista, TSegnalazione segnala = SegnalaNelRegistro);
    TComandiMain(const TComandiMain &) = delete;
    TComandiMain &operator=(const TComandiMain &) = delete;

    // The start-up ended, with its failure or null. A failure is shown in
    // the start-up's box; returns whether the start-up succeeded.
    bool ConcludiAvvio(std::exception_ptr errore);
    bool AvvioRiuscito() const { return FAvvioRiuscito; }

    // The box's text changed (typed, or shown by the state): a preview only,
    // the swatch follows the text while it is a colour.
    void edtColoreFondoCorvidaChange(std::string_view testo);
    // The focus left the box for another control of the window: a colour
    // that differs from the held one is stored; text that is not a colour
    // gives way to the held colour again.
    void edtColoreFondoCorvidaExit(std::string_view testo);
    // A key pressed in the box. Enter stores the typed colour as leaving the
    // box does; Escape puts back the held colour and leaves the window open.
    // Returns whether the key was the box's own.
    bool edtColoreFondoCorvidaKeyDown(TTasto tasto, std::string_view testo);
    void btnAssegnaNuovoColoreCorvidaClick();
    void btnAssegnaFondoCorvidaAWindowsClick();
    // The check box has taken the state `attiva`.
    void chkAssegnaAutomaticamenteClick(bool attiva);

    // The window is asked to close, in any way (Chiudi, the title bar,
    // Alt+F4), with the text the Corvida box holds. A valid colour typed
    // there is stored first, as leaving the box would. Returns whether the
    // window may close: not when that store failed, which is reported;
    // closing again closes, as the stored colour is shown again.
    bool FormCloseQuery(std::string_view testo);

    // The window lost the focus: to another program, or to a window of its
    // own (a box, the colour dialog).
    void FormDeactivate(bool versoAltroProgramma);
    // The window (or a box of its own) has the focus again. Coming back from
    // another program, it reads the desktop colour and the stored settings
    // again (RileggiImpostazioni) so that what it shows, and what its
    // commands assign, is what is stored and shown now: another window or
    // desk of the same user may have changed them. Coming back from its own
    // boxes reads nothing, and so does the first activation after the
    // start-up, which has just read them. One box at a time: while a box of
    // the window is open nothing is read, so a read that fails cannot open
    // a second box over the first.
    void FormActivate();

    // The user's settings changed on the server (TAscoltoCambi), called on
    // the window's thread: the state reads them again and, with the switch
    // on, brings the desktop in line, as the follow mode does
    // (TStatoMain::Riallinea). The user did nothing, so a failure opens no
    // box: it is one line for `segnala`, and the window goes on showing
    // what it had (a server that went away is found again by the follower,
    // which calls this once it is back). While a box of the window is open
    // it waits for the box to close. Nothing before a successful start-up.
    void ImpostazioniCambiate();

    // Writes the line, with the program's name before it, to the system's
    // log as a notice.
    static void SegnalaNelRegistro(const std::string &riga);

private:
    // Whether the Corvida box holds text the user typed that is not the
    // held colour: a colour not yet stored, or not a colour yet.
    bool CorvidaInScrittura() const;
    // Runs a command, reporting its failure; whether it ran to its end.
    bool Esegui(const std::function<void()> &comando);
    void ApplicaColoreScritto(std::string_view testo);
    // Runs a call of the view that opens a box, counting it as open.
    template<typename TChiamata>
    auto ConBoxAperto(TChiamata &&chiamata);
    // A box of the window closed: a change notified meanwhile is followed.
    void BoxChiuso();

    TStatoMain &FStato;
    TVistaFinestra &FVista;
    TSegnalazione FSegnala;
    bool FAvvioRiuscito = false;
    bool FRileggiAlRitorno = false;
    int FBoxAperti = 0;
    bool FCambiInAttesa = false;
    // The Corvida box's text, as its last change gave it (typed, or shown
    // by the state); nothing before the first.
    std::optional<std::string> FTestoCorvida;
};
