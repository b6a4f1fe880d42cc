#include "app/stato_main.h"

#include "colours/colore_hex.h"
#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "settings/database.h"
#include "settings/impostazioni.h"

#include <vector>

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
    ConnettiDatabase(*FDatabase, parametri.Connessione);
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
    if (salvate.assegnazioneAutomatica) {
        FAssegnaAutomaticamente = true;
        FVista->MostraAssegnazioneAutomatica(true);
        AssegnaSeDiverso();
    }
}

// A stored colour that is not a colour, or none, is the desktop colour
// `coloreWindows`; only exactly "1" turns the switch on.
TStatoMain::TImpostazioniSalvate TStatoMain::LeggiImpostazioniSalvate(TColor coloreWindows)
{
    const std::vector<std::string> testi = LeggiImpostazioni(
        *FDatabase, {ImpostazioneColoreCorvida, ImpostazioneAssegnazioneAutomatica}, FUtente);
    const auto corvida = HexToColor(testi[0]);
    return {corvida.value_or(coloreWindows), corvida.has_value(), testi[1] == "1"};
}

void TStatoMain::RileggiImpostazioni()
{
    const auto desktop = LeggiColoreFondoSessione();
    const TColor coloreWindows = desktop.value_or(0);
    const TImpostazioniSalvate salvate = LeggiImpostazioniSalvate(coloreWindows);
    FColoreWindowsNoto = desktop.has_value() || !salvate.coloreSalvato;
    if (coloreWindows != FColoreWindows) {
        FColoreWindows = coloreWindows;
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
    const auto colore = LeggiColoreFondoSessione();
    FColoreWindows = colore.value_or(0);
    FColoreWindowsNoto = colore.has_value();
    FVista->MostraColoreWindows(FColoreWindows);
}

void TStatoMain::ImpostaColoreWindows(TColor colore)
{
    ScriviColoreFondoWindows(colore);
    FColoreWindows = colore;
    FColoreWindowsNoto = true;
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
        ScriviImpostazione(*FDatabase, ImpostazioneColoreCorvida, FUtente, ColorToHex(FColoreCorvida));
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
        ScriviImpostazione(*FDatabase, ImpostazioneAssegnazioneAutomatica, FUtente, attiva ? "1" : "0");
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
