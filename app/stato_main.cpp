#include "app/stato_main.h"

#include "app/messaggi_avvio.h"
#include "desktop/colore_hex.h"
#include "desktop/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "common/testo.h"

#include <exception>
#include <stdexcept>
#include <string>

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

} // namespace

TStatoMain::TStatoMain(TVistaMain &vista, TDesktop &desktop) : FVista(&vista), FDesktop(desktop) {}

void TStatoMain::ImpostaVista(TVistaMain &vista)
{
    FVista = &vista;
}

TEsitoAvvio TStatoMain::Avvia(TArchivioImpostazioni &archivio)
{
    FArchivio = &archivio;
    Passo(TestoConnessioneFallita.data(), [&] { archivio.Apri(); });
    AggiornaColoreDesktop();

    // Both settings come in one read-only transaction: fewer messages with the
    // server, which counts when a whole building logs on at once.
    const TImpostazioniSalvate salvate = LeggiImpostazioniSalvate(FColoreDesktop);
    FColoreCorvida = salvate.coloreCorvida;
    FVista->MostraColoreCorvida(FColoreCorvida);

    // The row already holds "1", so nothing is written: many logons of one
    // user at once, and a login that may only read, all get their colour.
    if (salvate.assegnazioneAutomatica) {
        FAssegnaAutomaticamente = true;
        FVista->MostraAssegnazioneAutomatica(true);
    }
    return Esito(salvate.coloreSalvato);
}

TEsitoAvvio TStatoMain::Riallinea()
{
    RileggiImpostazioni();
    return AllineaDesktop();
}

TEsitoAvvio TStatoMain::AllineaDesktop()
{
    return Esito(HexToColor(FLette.ColoreCorvida).has_value());
}

// What the start-up's rules make of the settings just read: a colour is
// assigned only when one is stored and the switch is on.
TEsitoAvvio TStatoMain::Esito(bool coloreSalvato)
{
    if (!coloreSalvato)
        return TEsitoAvvio::NessunColore;
    if (!FAssegnaAutomaticamente)
        return TEsitoAvvio::AssegnazioneSpenta;
    // In a session no desktop backend knows there is nothing to assign to;
    // the window's assign command says why.
    if (FDesktop.SenzaDesktop())
        return TEsitoAvvio::SenzaDesktop;
    return AssegnaSeDiverso();
}

TColoreDesktop TStatoMain::LeggiColoreDesktop()
{
    FDesktopLetto = Passo("Impossibile leggere il colore del desktop", [this] { return FDesktop.LeggiColore(); });
    return FDesktopLetto;
}

// A stored colour that is not a colour, or none, is the desktop colour
// `coloreDesktop`; only "1" (blanks around it apart) turns the switch on.
TStatoMain::TImpostazioniSalvate TStatoMain::LeggiImpostazioniSalvate(TColor coloreDesktop)
{
    FLette = Passo("Impossibile leggere le impostazioni", [this] { return FArchivio->Leggi(); });
    const auto corvida = HexToColor(FLette.ColoreCorvida);
    return {corvida.value_or(coloreDesktop), corvida.has_value(), InterruttoreAcceso(FLette.AssegnazioneAutomatica)};
}

void TStatoMain::RileggiImpostazioni(bool corvidaInScrittura)
{
    const TColoreDesktop desktop = LeggiColoreDesktop();
    const TColor coloreDesktop = desktop.Colore.value_or(0);
    const TImpostazioniSalvate salvate = LeggiImpostazioniSalvate(coloreDesktop);
    FColoreDesktopCerto = desktop.Colore.has_value();
    if (coloreDesktop != FColoreDesktop || (FVistaSenzaDesktop && desktop.Colore)
        || CopertoDaImmagine(desktop) != FVistaCopertaDaImmagine || desktop.Immagine != FImmagineMostrata)
        MostraDesktop(desktop);
    if (salvate.coloreCorvida != FColoreCorvida) {
        FColoreCorvida = salvate.coloreCorvida;
        if (!corvidaInScrittura)
            FVista->MostraColoreCorvida(FColoreCorvida);
    }
    if (salvate.assegnazioneAutomatica != FAssegnaAutomaticamente) {
        FAssegnaAutomaticamente = salvate.assegnazioneAutomatica;
        FVista->MostraAssegnazioneAutomatica(FAssegnaAutomaticamente);
    }
}

std::string TStatoMain::DescrizioneDatabase() const
{
    return FArchivio != nullptr ? FArchivio->Descrizione() : std::string();
}

void TStatoMain::AggiornaColoreDesktop()
{
    const TColoreDesktop colore = LeggiColoreDesktop();
    FColoreDesktopCerto = colore.Colore.has_value();
    if (const auto motivo = FDesktop.SenzaDesktop()) {
        FColoreDesktop = colore.Colore.value_or(0);
        FVistaSenzaDesktop = true;
        FVistaCopertaDaImmagine = false;
        FImmagineMostrata.clear();
        FVista->MostraColoreDesktopIgnoto(*motivo);
        return;
    }
    MostraDesktop(colore);
}

// A picture drawn over a colour that is not known is what the screen shows:
// the view says so instead of a colour.
bool TStatoMain::CopertoDaImmagine(const TColoreDesktop &desktop)
{
    return !desktop.Colore && !desktop.Immagine.empty();
}

void TStatoMain::MostraDesktop(const TColoreDesktop &desktop)
{
    FColoreDesktop = desktop.Colore.value_or(0);
    FVistaSenzaDesktop = false;
    FVistaCopertaDaImmagine = CopertoDaImmagine(desktop);
    FImmagineMostrata = desktop.Immagine;
    if (FVistaCopertaDaImmagine) {
        FVista->MostraColoreDesktopIgnoto(desktop.Motivo);
        return;
    }
    FVista->MostraColoreDesktop(FColoreDesktop);
    FVista->MostraImmagineDesktop(FImmagineMostrata);
}

void TStatoMain::ImpostaColoreDesktop(TColor colore)
{
    Passo("Impossibile assegnare il colore al desktop", [this, colore] {
        // The caller says what failed; this says why.
        if (const auto motivo = FDesktop.SenzaDesktop())
            throw std::runtime_error(*motivo);
        FDesktop.AssegnaColore(ColorToRGB(colore));
    });
    FColoreDesktop = colore;
    FColoreDesktopCerto = true;
    FVistaSenzaDesktop = false;
    FVistaCopertaDaImmagine = false;
    // A picture the site keeps stays over the colour; any other is gone.
    if (!FDesktop.MantieniImmagini())
        FDesktopLetto.Immagine.clear();
    FImmagineMostrata = FDesktopLetto.Immagine;
    FVista->MostraColoreDesktop(FColoreDesktop);
    FVista->MostraImmagineDesktop(FImmagineMostrata);
}

void TStatoMain::AssegnaFondoCorvidaAlDesktop()
{
    ImpostaColoreDesktop(FColoreCorvida);
}

void TStatoMain::ImpostaColoreCorvida(TColor colore)
{
    const TColor precedente = FColoreCorvida;
    FColoreCorvida = colore;
    FVista->MostraColoreCorvida(FColoreCorvida);
    try {
        Passo("Impossibile salvare il colore Corvida",
              [this] { FArchivio->SalvaColoreCorvida(ColorToHex(FColoreCorvida)); });
    } catch (...) {
        // The window goes on showing what is stored.
        FColoreCorvida = precedente;
        FVista->MostraColoreCorvida(FColoreCorvida);
        throw;
    }
    FLette.ColoreCorvida = ColorToHex(FColoreCorvida);
    // Automatic, by the start-up's rules: a session no backend knows has
    // nothing to take it, and that is no failure of the store.
    if (FAssegnaAutomaticamente && !FDesktop.SenzaDesktop())
        AssegnaFondoCorvidaAlDesktop();
}

void TStatoMain::ImpostaAssegnazioneAutomatica(bool attiva)
{
    try {
        Passo("Impossibile salvare l'assegnazione automatica",
              [this, attiva] { FArchivio->SalvaAssegnazioneAutomatica(attiva ? "1" : "0"); });
    } catch (...) {
        // The switch goes back to the state that is stored.
        FAssegnaAutomaticamente = !attiva;
        FVista->MostraAssegnazioneAutomatica(!attiva);
        throw;
    }
    FLette.AssegnazioneAutomatica.assign(1, attiva ? '1' : '0');
    // By the start-up's rules: with a colour stored (the one stored last, a
    // colour typed just before included), and a desktop to take it.
    if (attiva)
        Esito(HexToColor(FLette.ColoreCorvida).has_value());
}

TEsitoAvvio TStatoMain::AssegnaSeDiverso()
{
    if (FColoreDesktopCerto && FColoreDesktop == FColoreCorvida)
        return TEsitoAvvio::GiaUguale;
    AssegnaFondoCorvidaAlDesktop();
    return TEsitoAvvio::Assegnato;
}

void TStatoMain::CambiaAssegnazioneAutomatica(bool attiva)
{
    if (attiva == FAssegnaAutomaticamente)
        return;
    FAssegnaAutomaticamente = attiva;
    FVista->MostraAssegnazioneAutomatica(attiva);
    ImpostaAssegnazioneAutomatica(attiva);
}
