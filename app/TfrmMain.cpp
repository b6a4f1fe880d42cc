/*
 * Keeps the desktop colour, the user's Corvida colour and the automatic switch in step between the
 * fields here, the view and what is stored. FormCreate has to run first: it creates the database
 * object that the storing operations dereference and reads the user code they store under. When
 * storing the Corvida colour or the switch fails, field and view return to the earlier value and
 * the exception goes on to the caller.
 */
#include "app/TfrmMain.h"

#include "app/parametri.h"
#include "colours/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "settings/database.h"
#include "settings/impostazioni.h"

TfrmMain::TfrmMain(TVistaMain &vista) : FVista(vista) {}

TfrmMain::~TfrmMain()
{
    // FDatabase is null when FormCreate has not run, and may be unconnected when the start-up
    // failed on the way.
    if (FDatabase && FDatabase->Connesso())
        FDatabase->Chiudi();
}

void TfrmMain::FormCreate(const std::optional<std::string_view> &primoArgomento)
{
    FParams = TListaParametri();
    FDatabase = std::make_unique<TDatabase>();

    LeggiParametri(primoArgomento);
    FUtente = LeggiCodiceUtente(FParams);
    ConnettiDatabase(*FDatabase, FParams);
    AggiornaColoreWindows();

    // Comes after AggiornaColoreWindows because FColoreWindows is the fallback when the stored
    // text is not a colour. With that fallback both colours are equal, so AssegnaSeDiverso writes
    // nothing to the desktop.
    const auto corvida = HexToColor(LeggiImpostazione(*FDatabase, ImpostazioneColoreCorvida, FUtente));
    FColoreCorvida = corvida.value_or(FColoreWindows);
    FVista.MostraColoreCorvida(FColoreCorvida);

    // Only exactly "1" turns the switch on. The row already holds "1", so
    // nothing is written: many logons of one user at once, and a login that
    // may only read, all get their colour.
    if (LeggiImpostazione(*FDatabase, ImpostazioneAssegnazioneAutomatica, FUtente) == "1") {
        FAssegnaAutomaticamente = true;
        FVista.MostraAssegnazioneAutomatica(true);
        AssegnaSeDiverso();
    }
}

void TfrmMain::LeggiParametri(const std::optional<std::string_view> &primoArgomento)
{
    FParams = AnalizzaParametri(primoArgomento);
}

void TfrmMain::AggiornaColoreWindows()
{
    FColoreWindows = LeggiColoreFondoWindows();
    FVista.MostraColoreWindows(FColoreWindows);
}

void TfrmMain::ImpostaColoreWindows(TColor colore)
{
    // Written first: if this throws, field and view still hold the earlier colour.
    ScriviColoreFondoWindows(colore);
    FColoreWindows = colore;
    FVista.MostraColoreWindows(FColoreWindows);
}

void TfrmMain::AssegnaFondoCorvidaAWindows()
{
    ImpostaColoreWindows(FColoreCorvida);
}

void TfrmMain::ImpostaColoreCorvida(TColor colore)
{
    const TColor precedente = FColoreCorvida;
    FColoreCorvida = colore;
    FVista.MostraColoreCorvida(FColoreCorvida);
    try {
        ScriviImpostazione(*FDatabase, ImpostazioneColoreCorvida, FUtente, ColorToHex(FColoreCorvida));
    } catch (...) {
        // The window goes on showing what is stored.
        FColoreCorvida = precedente;
        FVista.MostraColoreCorvida(FColoreCorvida);
        throw;
    }
    // Outside the try block: when this desktop write fails, the new Corvida colour stays stored
    // and shown.
    if (FAssegnaAutomaticamente)
        AssegnaFondoCorvidaAWindows();
}

// Expects FAssegnaAutomaticamente to hold attiva already, as CambiaAssegnazioneAutomatica sets it.
// That method returns early on an unchanged state, so !attiva is the state before the change.
void TfrmMain::ImpostaAssegnazioneAutomatica(bool attiva)
{
    try {
        ScriviImpostazione(*FDatabase, ImpostazioneAssegnazioneAutomatica, FUtente, attiva ? "1" : "0");
    } catch (...) {
        // The switch goes back to the state that is stored.
        FAssegnaAutomaticamente = !attiva;
        FVista.MostraAssegnazioneAutomatica(!attiva);
        throw;
    }
    if (attiva)
        AssegnaSeDiverso();
}

void TfrmMain::AssegnaSeDiverso()
{
    if (FColoreWindows != FColoreCorvida)
        AssegnaFondoCorvidaAWindows();
}

void TfrmMain::CambiaAssegnazioneAutomatica(bool attiva)
{
    if (attiva == FAssegnaAutomaticamente)
        return;
    FAssegnaAutomaticamente = attiva;
    FVista.MostraAssegnazioneAutomatica(attiva);
    ImpostaAssegnazioneAutomatica(attiva);
}
