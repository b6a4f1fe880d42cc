/*
 * Carries out the window's commands on the state and decides when the settings may be read again.
 * Commands that can fail run inside Esegui(), which turns an exception into an error box and a
 * false result; ImpostazioniCambiate() reports through FSegnala instead. Error and colour boxes
 * open through ConBoxAperto(), so that a change notified meanwhile only sets FCambiInAttesa, and
 * BoxChiuso() follows it up.
 */
#include "ui_comune/comandi_main.h"

#include "app/messaggi_avvio.h"
#include "desktop/sfondo_desktop.h"
#include "colours/testo_colore.h"
#include "reports/rapporto.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

TComandiMain::TComandiMain(TStatoMain &stato, TVistaFinestra &vista, TSegnalazione segnala)
    : FStato(stato), FVista(vista), FSegnala(std::move(segnala))
{
}

void TComandiMain::SegnalaNelRegistro(const std::string &riga)
{
    SegnalaAvviso(riga);
}

bool TComandiMain::ConcludiAvvio(std::exception_ptr errore)
{
    FAvvioRiuscito = errore == nullptr;
    if (errore) {
        try {
            std::rethrow_exception(errore);
        } catch (const std::exception &fallimento) {
            FVista.MostraErroreAvvio(std::string(TestoAvvioFallito) + fallimento.what());
        }
    }
    return FAvvioRiuscito;
}

template<typename TChiamata>
auto TComandiMain::ConBoxAperto(TChiamata &&chiamata)
{
    struct TAperto
    {
        // The destructor lowers the count even when the call throws; a count left above zero would
        // hold back later rereads for good.
        TComandiMain &comandi;
        ~TAperto() { comandi.BoxChiuso(); }
    } aperto{*this};
    ++FBoxAperti;
    return chiamata();
}

void TComandiMain::BoxChiuso()
{
    // With two boxes nested, closing the inner one takes the count from 2 to 1 and does nothing;
    // the outer one reaches 0 and rereads once, however many changes were notified.
    if (--FBoxAperti == 0 && FCambiInAttesa) {
        FCambiInAttesa = false;
        ImpostazioniCambiate();
    }
}

bool TComandiMain::Esegui(const std::function<void()> &comando)
{
    try {
        comando();
        return true;
    } catch (const std::exception &errore) {
        ConBoxAperto([&] { FVista.MostraErrore(errore.what()); });
        return false;
    }
}

bool TComandiMain::CorvidaInScrittura() const
{
    if (!FTestoCorvida)
        return false;
    const auto colore = HexToColor(*FTestoCorvida);
    return !colore || *colore != FStato.ColoreCorvida();
}

void TComandiMain::edtColoreFondoCorvidaChange(std::string_view testo)
{
    FTestoCorvida = std::string(testo);
    if (const auto colore = HexToColor(testo))
        FVista.MostraAnteprimaCorvida(*colore);
}

void TComandiMain::ApplicaColoreScritto(std::string_view testo)
{
    // Three outcomes: no colour restores the held one, a different colour is stored, and an equal
    // one does nothing, so merely passing through the box writes nothing.
    const auto colore = HexToColor(testo);
    if (!colore)
        FVista.MostraColoreCorvida(FStato.ColoreCorvida());
    else if (*colore != FStato.ColoreCorvida())
        FStato.ImpostaColoreCorvida(*colore);
}

void TComandiMain::edtColoreFondoCorvidaExit(std::string_view testo)
{
    Esegui([&] { ApplicaColoreScritto(testo); });
}

bool TComandiMain::edtColoreFondoCorvidaKeyDown(TTasto tasto, std::string_view testo)
{
    switch (tasto) {
    case TTasto::Invio:
        // The key counts as handled even when the store fails, since Esegui() has already reported
        // it.
        edtColoreFondoCorvidaExit(testo);
        return true;
    case TTasto::Esc:
        FVista.MostraColoreCorvida(FStato.ColoreCorvida());
        return true;
    case TTasto::Altro:
        break;
    }
    return false;
}

// Confirming stores the colour even when it is the held one.
void TComandiMain::btnAssegnaNuovoColoreCorvidaClick()
{
    Esegui([this] {
        const TColor preimpostato = ColorToRGB(FStato.ColoreCorvida());
        // A change notified while the dialog is open is followed as it closes, before the chosen
        // colour is stored, so the user's choice comes last.
        if (const auto scelto = ConBoxAperto([&] { return FVista.ScegliColore(preimpostato); }))
            FStato.ImpostaColoreCorvida(*scelto);
    });
}

void TComandiMain::btnAssegnaFondoCorvidaAWindowsClick()
{
    Esegui([this] { FStato.AssegnaFondoCorvidaAlDesktop(); });
}

void TComandiMain::chkAssegnaAutomaticamenteClick(bool attiva)
{
    Esegui([this, attiva] { FStato.CambiaAssegnazioneAutomatica(attiva); });
}

bool TComandiMain::FormCloseQuery(std::string_view testo)
{
    const auto colore = HexToColor(testo);
    // Text that is no colour is dropped and does not hold the window open.
    if (!FAvvioRiuscito || !colore || *colore == FStato.ColoreCorvida())
        return true;
    return Esegui([&] { FStato.ImpostaColoreCorvida(*colore); });
}

void TComandiMain::FormDeactivate(bool versoAltroProgramma)
{
    FRileggiAlRitorno = FAvvioRiuscito && versoAltroProgramma;
}

void TComandiMain::FormActivate()
{
    const bool rileggi = FRileggiAlRitorno && FBoxAperti == 0;
    // Cleared before the reread: if that fails, closing its error box activates the window again,
    // and a flag still set would repeat the read.
    FRileggiAlRitorno = false;
    if (rileggi)
        Esegui([this] { FStato.RileggiImpostazioni(CorvidaInScrittura()); });
}

void TComandiMain::ImpostazioniCambiate()
{
    if (!FAvvioRiuscito)
        return;
    if (FBoxAperti > 0) {
        FCambiInAttesa = true;
        return;
    }
    try {
        FStato.RileggiImpostazioni(CorvidaInScrittura());
    } catch (const std::exception &errore) {
        FSegnala(std::string("la finestra non ha potuto seguire un cambio delle impostazioni (") + errore.what()
                 + "): mostra i colori di prima e rilegge quando torna in primo piano");
        // Without fresh settings the desktop is left alone, rather than aligned to old ones.
        return;
    }
    // Read and shown: only the desktop can still refuse.
    try {
        FStato.AllineaDesktop();
    } catch (const std::exception &errore) {
        FSegnala(std::string("la finestra non ha potuto assegnare al desktop il colore cambiato (") + errore.what()
                 + "): mostra le impostazioni salvate, il desktop resta com'era");
    }
}
