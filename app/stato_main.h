#pragma once

#include "app/vista_main.h"
#include "colours/colore.h"
#include "parameters/parametri.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TDatabase;

// The state behind the main window and the operations on it: start-up,
// shut-down, and the colour operations behind the window's commands. It owns
// no widget: the window (or the silent mode) shows the state through
// TVistaMain.
class TStatoMain
{
public:
    explicit TStatoMain(TVistaMain &vista);
    // Closes the connection.
    ~TStatoMain();
    TStatoMain(const TStatoMain &) = delete;
    TStatoMain &operator=(const TStatoMain &) = delete;

    // The view that shows the state from now on; it shows nothing until the
    // next change. For a state whose start-up ran before its window existed.
    void ImpostaVista(TVistaMain &vista);

    // Runs the start-up. Throws with the failure's message when any step
    // fails; the steps after it are not run.
    void FormCreate(const std::optional<std::string_view> &primoArgomento);
    // The same with the parameters already read (AnalizzaParametri), for a
    // caller that needs them first. The state keeps the user code and the
    // connection; the parameters, the password among them, go with the call.
    void FormCreate(const TParametri &parametri);

    void AggiornaColoreWindows();
    void ImpostaColoreWindows(TColor colore);
    void AssegnaFondoCorvidaAWindows();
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
    void RileggiImpostazioni();

    TColor ColoreWindows() const { return FColoreWindows; }
    TColor ColoreCorvida() const { return FColoreCorvida; }
    bool AssegnazioneAutomatica() const { return FAssegnaAutomaticamente; }
    std::int32_t Utente() const { return FUtente; }
    // Whether the start-up found a valid colour stored for the user; without
    // one the desktop's own colour stands in and nothing is assigned.
    bool ColoreCorvidaSalvato() const { return FColoreCorvidaSalvato; }
    // Where the settings are read: "Database server:alias, utente USER".
    std::string DescrizioneDatabase() const;

private:
    // The stored settings as the start-up takes them, read together.
    struct TImpostazioniSalvate {
        TColor coloreCorvida;
        bool coloreSalvato; // a valid colour is stored
        bool assegnazioneAutomatica;
    };
    TImpostazioniSalvate LeggiImpostazioniSalvate(TColor coloreWindows);
    // Assigns the Corvida colour to the desktop when the two differ.
    void AssegnaSeDiverso();

    TVistaMain *FVista;
    std::unique_ptr<TDatabase> FDatabase;
    std::int32_t FUtente = 0;
    TColor FColoreWindows = 0;
    // Whether FColoreWindows is what the desktop shows. A desktop that keeps
    // no colour of its own differs from every colour.
    bool FColoreWindowsNoto = false;
    // The view shows the desktop colour as unknown (no backend knows the
    // session): the next colour read or assigned is shown, whatever it is.
    bool FColoreWindowsIgnoto = false;
    TColor FColoreCorvida = 0;
    bool FColoreCorvidaSalvato = false;
    bool FAssegnaAutomaticamente = false;
};

// Setting names in TABX.
inline constexpr const char *ImpostazioneColoreCorvida = "ColoreFondoCorvida";
inline constexpr const char *ImpostazioneAssegnazioneAutomatica =
    "ColoreFondoAssegnaAutomaticamenteFondoCorvida";
