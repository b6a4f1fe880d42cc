#include "app/stato_main.h"

#include "app/testo_avvio.h"
#include "colours/colore_hex.h"
#include "colours/sessione_desktop.h"
#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "common/testo.h"
#include "settings/database.h"
#include "settings/impostazioni.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs one step of an operation; its failure says first, in Italian, what
// failed, then where and why.
template<typename TPasso>
decltype(auto) Passo(const char *cosa, TPasso passo)
{
    try {
        return passo();
    } catch (const std::exception &errore) {
        throw std::runtime_error(std::string(cosa) + ": " + errore.what());
    }
}

// The colour the session's desktop shows; a failure says so first.
std::optional<TColor> LeggiColoreDesktop()
{
    return Passo("Impossibile leggere il colore del desktop", [] { return LeggiColoreFondoSessione(); });
}

} // namespace

TStatoMain::TStatoMain(TVistaMain &vista) : FVista(&vista) {}

void TStatoMain::ImpostaVista(TVistaMain &vista)
{
    FVista = &vista;
}

TStatoMain::~TStatoMain()
{
    if (FDatabase && FDatabase->Connesso())
        FDatabase->Chiudi();
}

void TStatoMain::FormCreate(const std::optional<std::string_view> &primoArgomento)
{
    FormCreate(AnalizzaParametri(primoArgomento));
}

void TStatoMain::FormCreate(const TParametri &parametri)
{
    FDatabase = std::make_unique<TDatabase>();
    FUtente = parametri.CodiceUtente;
    Passo(TestoConnessioneFallita.data(), [&] { ConnettiDatabase(*FDatabase, parametri.Connessione); });
    AggiornaColoreWindows();

    // Both settings come in one read-only transaction: fewer messages with the
    // server, which counts when a whole building logs on at once.
    const TImpostazioniSalvate salvate = LeggiImpostazioniSalvate(FColoreWindows);
    FColoreCorvidaSalvato = salvate.coloreSalvato;
    FColoreCorvida = salvate.coloreCorvida;
    // With no colour stored the desktop keeps its own, whatever it shows.
    if (!salvate.coloreSalvato)
        FColoreWindowsNoto = true;
    FVista->MostraColoreCorvida(FColoreCorvida);

    // The row already holds "1", so nothing is written: many logons of one
    // user at once, and a login that may only read, all get their colour.
    // In a session no desktop backend knows there is nothing to assign to;
    // the window's assign command says why.
    if (salvate.assegnazioneAutomatica) {
        FAssegnaAutomaticamente = true;
        FVista->MostraAssegnazioneAutomatica(true);
        if (!SessioneSenzaDesktop())
            AssegnaSeDiverso();
    }
}

// A stored colour that is not a colour, or none, is the desktop colour
// `coloreWindows`; only "1" (blanks around it apart) turns the switch on.
TStatoMain::TImpostazioniSalvate TStatoMain::LeggiImpostazioniSalvate(TColor coloreWindows)
{
    const std::vector<std::string> testi = Passo("Impossibile leggere le impostazioni", [this] {
        return LeggiImpostazioni(*FDatabase, {ImpostazioneColoreCorvida, ImpostazioneAssegnazioneAutomatica}, FUtente);
    });
    const auto corvida = HexToColor(testi[0]);
    return {corvida.value_or(coloreWindows), corvida.has_value(), InterruttoreAcceso(testi[1])};
}

void TStatoMain::RileggiImpostazioni()
{
    const auto desktop = LeggiColoreDesktop();
    const TColor coloreWindows = desktop.value_or(0);
    const TImpostazioniSalvate salvate = LeggiImpostazioniSalvate(coloreWindows);
    FColoreWindowsNoto = desktop.has_value() || !salvate.coloreSalvato;
    if (coloreWindows != FColoreWindows || (FColoreWindowsIgnoto && desktop)) {
        FColoreWindows = coloreWindows;
        FColoreWindowsIgnoto = false;
        FVista->MostraColoreWindows(FColoreWindows);
    }
    FColoreCorvidaSalvato = salvate.coloreSalvato;
    if (salvate.coloreCorvida != FColoreCorvida) {
        FColoreCorvida = salvate.coloreCorvida;
        FVista->MostraColoreCorvida(FColoreCorvida);
    }
    if (salvate.assegnazioneAutomatica != FAssegnaAutomaticamente) {
        FAssegnaAutomaticamente = salvate.assegnazioneAutomatica;
        FVista->MostraAssegnazioneAutomatica(FAssegnaAutomaticamente);
    }
}

std::string TStatoMain::DescrizioneDatabase() const
{
    return FDatabase ? FDatabase->Descrizione() : std::string();
}

void TStatoMain::AggiornaColoreWindows()
{
    const auto colore = LeggiColoreDesktop();
    FColoreWindows = colore.value_or(0);
    FColoreWindowsNoto = colore.has_value();
    const auto motivo = SessioneSenzaDesktop();
    FColoreWindowsIgnoto = motivo.has_value();
    if (motivo)
        FVista->MostraColoreWindowsIgnoto(*motivo);
    else
        FVista->MostraColoreWindows(FColoreWindows);
}

void TStatoMain::ImpostaColoreWindows(TColor colore)
{
    Passo("Impossibile assegnare il colore al desktop", [colore] { ScriviColoreFondoWindows(colore); });
    FColoreWindows = colore;
    FColoreWindowsNoto = true;
    FColoreWindowsIgnoto = false;
    FVista->MostraColoreWindows(FColoreWindows);
}

void TStatoMain::AssegnaFondoCorvidaAWindows()
{
    ImpostaColoreWindows(FColoreCorvida);
}

void TStatoMain::ImpostaColoreCorvida(TColor colore)
{
    const TColor precedente = FColoreCorvida;
    FColoreCorvida = colore;
    FVista->MostraColoreCorvida(FColoreCorvida);
    try {
        Passo("Impossibile salvare il colore Corvida", [this] {
            ScriviImpostazione(*FDatabase, ImpostazioneColoreCorvida, FUtente, ColorToHex(FColoreCorvida));
        });
    } catch (...) {
        // The window goes on showing what is stored.
        FColoreCorvida = precedente;
        FVista->MostraColoreCorvida(FColoreCorvida);
        throw;
    }
    if (FAssegnaAutomaticamente)
        AssegnaFondoCorvidaAWindows();
}

void TStatoMain::ImpostaAssegnazioneAutomatica(bool attiva)
{
    try {
        Passo("Impossibile salvare l'assegnazione automatica", [this, attiva] {
            ScriviImpostazione(*FDatabase, ImpostazioneAssegnazioneAutomatica, FUtente, attiva ? "1" : "0");
        });
    } catch (...) {
        // The switch goes back to the state that is stored.
        FAssegnaAutomaticamente = !attiva;
        FVista->MostraAssegnazioneAutomatica(!attiva);
        throw;
    }
    if (attiva)
        AssegnaSeDiverso();
}

void TStatoMain::AssegnaSeDiverso()
{
    if (!FColoreWindowsNoto || FColoreWindows != FColoreCorvida)
        AssegnaFondoCorvidaAWindows();
}

void TStatoMain::CambiaAssegnazioneAutomatica(bool attiva)
{
    if (attiva == FAssegnaAutomaticamente)
        return;
    FAssegnaAutomaticamente = attiva;
    FVista->MostraAssegnazioneAutomatica(attiva);
    ImpostaAssegnazioneAutomatica(attiva);
}
