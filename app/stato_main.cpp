#include "app/stato_main.h"

#include "app/parametri.h"
#include "colours/colore_hex.h"
#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "settings/database.h"
#include "settings/impostazioni.h"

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
    FParams = TListaParametri();
    FDatabase = std::make_unique<TDatabase>();

    LeggiParametri(primoArgomento);
    FUtente = LeggiCodiceUtente(FParams);
    ConnettiDatabase(*FDatabase, FParams);
    AggiornaColoreWindows();

    const auto corvida = HexToColor(LeggiImpostazione(*FDatabase, ImpostazioneColoreCorvida, FUtente));
    FColoreCorvidaSalvato = corvida.has_value();
    FColoreCorvida = corvida.value_or(FColoreWindows);
    FVista->MostraColoreCorvida(FColoreCorvida);

    // Only exactly "1" turns the switch on. The row already holds "1", so
    // nothing is written: many logons of one user at once, and a login that
    // may only read, all get their colour.
    if (LeggiImpostazione(*FDatabase, ImpostazioneAssegnazioneAutomatica, FUtente) == "1") {
        FAssegnaAutomaticamente = true;
        FVista->MostraAssegnazioneAutomatica(true);
        AssegnaSeDiverso();
    }
}

std::string TStatoMain::DescrizioneDatabase() const
{
    return FDatabase ? FDatabase->Descrizione() : std::string();
}

void TStatoMain::LeggiParametri(const std::optional<std::string_view> &primoArgomento)
{
    FParams = AnalizzaParametri(primoArgomento);
}

void TStatoMain::AggiornaColoreWindows()
{
    FColoreWindows = LeggiColoreFondoWindows();
    FVista->MostraColoreWindows(FColoreWindows);
}

void TStatoMain::ImpostaColoreWindows(TColor colore)
{
    ScriviColoreFondoWindows(colore);
    FColoreWindows = colore;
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
    if (FColoreWindows != FColoreCorvida)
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
