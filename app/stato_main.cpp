#include "app/stato_main.h"

#include "app/parametri.h"
#include "colours/sfondo_desktop.h"
#include "colours/colore_hex.h"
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
    FColoreCorvida = corvida.value_or(FColoreWindows);
    FVista->MostraColoreCorvida(FColoreCorvida);

    // Only exactly "1" turns the switch on; turning it on runs the same steps
    // as a user checking the box.
    if (LeggiImpostazione(*FDatabase, ImpostazioneAssegnazioneAutomatica, FUtente) == "1")
        CambiaAssegnazioneAutomatica(true);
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
    FColoreCorvida = colore;
    FVista->MostraColoreCorvida(FColoreCorvida);
    ScriviImpostazione(*FDatabase, ImpostazioneColoreCorvida, FUtente, ColorToHex(FColoreCorvida));
    if (FAssegnaAutomaticamente)
        AssegnaFondoCorvidaAWindows();
}

void TStatoMain::ImpostaAssegnazioneAutomatica(bool attiva)
{
    ScriviImpostazione(*FDatabase, ImpostazioneAssegnazioneAutomatica, FUtente, attiva ? "1" : "0");
    if (attiva && FColoreWindows != FColoreCorvida)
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
