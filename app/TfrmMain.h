#pragma once

#include "app/vista_main.h"
#include "colours/colore.h"
#include "common/lista_parametri.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TDatabase;

// The state of the main window and the operations on it: start-up,
// shut-down, and the colour operations behind the window's commands.
class TfrmMain
{
public:
    explicit TfrmMain(TVistaMain &vista);
    ~TfrmMain(); // FormDestroy
    TfrmMain(const TfrmMain &) = delete;
    TfrmMain &operator=(const TfrmMain &) = delete;

    // Runs the start-up. Throws with the failure's message when any step
    // fails; the steps after it are not run.
    void FormCreate(const std::optional<std::string_view> &primoArgomento);

    void AggiornaColoreWindows();
    void ImpostaColoreWindows(TColor colore);
    void AssegnaFondoCorvidaAWindows();
    // A colour that cannot be stored is not kept: the window shows the
    // stored one again.
    void ImpostaColoreCorvida(TColor colore);
    // A switch state that cannot be stored is not kept: the switch and the
    // window go back to the stored state.
    void ImpostaAssegnazioneAutomatica(bool attiva);

    // The switch takes a new state: shows it and runs ImpostaAssegnazioneAutomatica.
    // Setting the state it already has does nothing, as for a check box.
    void CambiaAssegnazioneAutomatica(bool attiva);

    TColor ColoreWindows() const { return FColoreWindows; }
    TColor ColoreCorvida() const { return FColoreCorvida; }
    bool AssegnazioneAutomatica() const { return FAssegnaAutomaticamente; }
    std::int32_t Utente() const { return FUtente; }

private:
    void LeggiParametri(const std::optional<std::string_view> &primoArgomento);
    // Assigns the Corvida colour to the desktop when the two differ.
    void AssegnaSeDiverso();

    TVistaMain &FVista;
    TListaParametri FParams;
    std::unique_ptr<TDatabase> FDatabase;
    std::int32_t FUtente = 0;
    TColor FColoreWindows = 0;
    TColor FColoreCorvida = 0;
    bool FAssegnaAutomaticamente = false;
};

// The first line of the start-up failure report; the failure's message follows.
inline constexpr std::string_view TestoAvvioFallito = "Impossibile inizializzare Velaturo:\r\n";

// Setting names in TABX.
inline constexpr const char *ImpostazioneColoreCorvida = "ColoreFondoCorvida";
inline constexpr const char *ImpostazioneAssegnazioneAutomatica =
    "ColoreFondoAssegnaAutomaticamenteFondoCorvida";
