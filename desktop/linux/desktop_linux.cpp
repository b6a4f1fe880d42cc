// The Linux desktop: the desktops that keep their background in GSettings
// (GNOME, Cinnamon, MATE), Xfce's settings daemon, Plasma's shell, and the X
// root window for a bare window manager.
#include "desktop/desktop.h"
#include "desktop/sessione_desktop.h"
#include "desktop/sfondo_desktop.h"

#include "desktop/linux/bus_sessione.h"
#include "desktop/linux/sfondo_backend_linux.h"
#include "desktop/linux/sfondo_gsettings.h"
#include "desktop/linux/sfondo_plasma.h"
#include "desktop/linux/sfondo_x11.h"
#include "desktop/linux/sfondo_xfce.h"
#include "colours/testo_colore.h"
#include "common/testo.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

std::string Variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    return std::string(nome) + (valore != nullptr && *valore != '\0' ? std::string("=") + valore : " non impostata");
}

std::string Display()
{
    const char *display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

TSfondoLinux *SfondoDellaSessione();

// The desktop window drawn over the root, said for a person; nothing when
// there is none.
std::optional<std::string> RadiceCoperta()
{
    if (const auto finestra = FinestraDesktopX11())
        return "una finestra del desktop (" + *finestra + ") copre la finestra radice dello schermo " + Display();
    return std::nullopt;
}

// What the screen shows of a colour with a picture drawn over it: the colour
// is not known, unless the site keeps its pictures and so the colour set
// behind one is the one assigned.
TColoreDesktop ColoreVisto(const TSfondoLetto &letto, const std::string &senzaColore, bool mantieniImmagini)
{
    if (!letto.nonDisegnato.empty())
        return {std::nullopt, letto.nonDisegnato};
    return ColoreConImmagine({letto.colore, letto.colore ? std::string() : senzaColore}, letto.immagine,
                             mantieniImmagini);
}

class TSfondoGSettings : public TSfondoLinux
{
public:
    explicit TSfondoGSettings(const char *schema) : FSchema(schema) {}

    std::string Descrizione(const std::string &nomi) const override
    {
        return std::string("GSettings ") + FSchema + " (" + nomi + ")";
    }
    TColoreDesktop Leggi(const TRegoleSfondo &regole) override
    {
        const TSfondoLetto letto = LeggiSfondoGSettings(FSchema);
        if (!letto.colore) {
            if (auto problema = ProblemaKeyfile())
                return {std::nullopt, std::move(*problema)};
        }
        return ColoreVisto(letto,
                           std::string("lo schema ") + FSchema
                               + " non è installato, il colore non è mai stato impostato o lo sfondo non è a "
                                 "tinta unita",
                           regole.mantieniImmagini);
    }
    // Every schema installed takes the colour, whichever desktop the user
    // logs on to next.
    void Scrivi(TColor rgb, bool, const TRegoleSfondo &regole) override
    {
        ScriviColoreGSettings(rgb, regole.mantieniImmagini);
    }
    void ProvaScrittura(TColor rgb, bool, const TRegoleSfondo &regole) override
    {
        ProvaScritturaGSettings(rgb, regole.mantieniImmagini);
    }

private:
    const char *FSchema;
};

class TSfondoXfce : public TSfondoLinux
{
public:
    std::string Descrizione(const std::string &nomi) const override
    {
        return "xfconf, canale xfce4-desktop (" + nomi + ")";
    }
    TColoreDesktop Leggi(const TRegoleSfondo &regole) override
    {
        return ColoreVisto(
            LeggiSfondoXfce(),
            "xfconfd non è in esecuzione sul bus della sessione, o lo sfondo non è un solo colore a tinta unita",
            regole.mantieniImmagini);
    }
    void Scrivi(TColor rgb, bool, const TRegoleSfondo &regole) override
    {
        ScriviColoreXfce(rgb, regole.mantieniImmagini);
    }
    void ProvaScrittura(TColor, bool, const TRegoleSfondo &regole) override
    {
        ProvaScritturaXfce(regole.mantieniImmagini);
    }
};

// Plasma's desktop shows either the colour plugin or another wallpaper: a
// picture, which keeps a colour of its own around it, or something else.
class TSfondoPlasma : public TSfondoLinux
{
public:
    std::string Descrizione(const std::string &nomi) const override { return "il desktop di " + nomi; }
    TColoreDesktop Leggi(const TRegoleSfondo &regole) override
    {
        const TSfondoPlasmaLetto letto = LeggiSfondoPlasma(regole.mantieniImmagini, regole.attesa);
        if (letto.AltroSfondo.empty())
            return {letto.Colore, letto.Colore ? std::string() : "il desktop non dà un colore a tinta unita"};
        const TImmagineDesktop immagine{"sfondo " + letto.AltroSfondo};
        // Another wallpaper with no colour behind it is not known as a
        // colour, the picture being the reason.
        const std::string senzaColore = ColoreConImmagine({}, immagine, false).Motivo;
        return ColoreConImmagine({letto.Colore, letto.Colore ? std::string() : senzaColore}, immagine,
                                 regole.mantieniImmagini);
    }
    void Scrivi(TColor rgb, bool sessioneSua, const TRegoleSfondo &regole) override
    {
        ScriviColorePlasma(rgb, sessioneSua, regole.mantieniImmagini, regole.attesa);
    }
    void ProvaScrittura(TColor, bool sessioneSua, const TRegoleSfondo &regole) override
    {
        ProvaScritturaPlasma(sessioneSua, regole.attesa);
    }
};

class TSfondoRadiceX11 : public TSfondoLinux
{
public:
    std::string Descrizione(const std::string &nomi) const override
    {
        return "X11, la finestra radice (nessun desktop noto: " + nomi + ")";
    }
    TColoreDesktop Leggi(const TRegoleSfondo &) override
    {
        if (auto coperta = RadiceCoperta())
            return {std::nullopt, std::move(*coperta)};
        if (const auto colore = LeggiColoreSessioneX11())
            return {colore, {}};
        const std::string schermo = Display();
        return {std::nullopt, schermo.empty() ? "nessuno schermo (DISPLAY non è impostata)"
                                              : "la finestra radice dello schermo " + schermo
                                    + " non mostra un colore impostato (un'immagine, lo sfondo del server X, o lo "
                                      "schermo non è raggiungibile)"};
    }
    // Shows the colour at once, only where no desktop draws the background:
    // a session that runs a known desktop has that desktop draw it (often
    // over the root, with a pixmap of its own named there), and a desktop
    // window covers the root (MostraColoreSessioneX11 leaves the root then).
    void Scrivi(TColor rgb, bool, const TRegoleSfondo &) override
    {
        if (SfondoDellaSessione() == nullptr)
            MostraColoreSessioneX11(rgb);
    }
    // An X server that is not there is skipped by the write as well.
    void ProvaScrittura(TColor, bool, const TRegoleSfondo &) override {}
};

TSfondoGSettings Gnome(SchemaSfondoGnome);
TSfondoGSettings Cinnamon(SchemaSfondoCinnamon);
TSfondoGSettings Mate(SchemaSfondoMate);
TSfondoXfce Xfce;
TSfondoPlasma Plasma;
TSfondoRadiceX11 RadiceX11;

struct TNomeDesktop {
    std::string_view nome;
    TSfondoLinux *sfondo;
};

// The names a session gives its desktop in XDG_CURRENT_DESKTOP, and where
// each of these desktops keeps its background.
const std::array<TNomeDesktop, 7> NomiDesktop = {{
    {"GNOME", &Gnome},
    {"Unity", &Gnome},
    {"ubuntu", &Gnome},
    {"X-Cinnamon", &Cinnamon},
    {"MATE", &Mate},
    {"XFCE", &Xfce},
    {"KDE", &Plasma},
}};

// Every desktop present keeps the colour for later logons, whichever of them
// the user logs on to next; the X root window shows it at once in a session
// that runs no desktop this program knows. Plasma's shell comes first: in its own session a
// shell that is not there stops the assignment before anything is written.
// One GSettings entry writes every schema.
const std::array<TSfondoLinux *, 4> Assegnazione = {&Plasma, &Gnome, &Xfce, &RadiceX11};

// Where the desktop the session runs keeps its colour: the first name in
// XDG_CURRENT_DESKTOP (a colon-separated list) that is known. Nothing in a
// session with no desktop this program knows: a bare window manager, whose
// background is the X root window's.
TSfondoLinux *SfondoDellaSessione()
{
    const char *variabile = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view nomi = variabile != nullptr ? variabile : "";
    while (!nomi.empty()) {
        const auto fine = nomi.find(':');
        const std::string_view nome = nomi.substr(0, fine);
        for (const TNomeDesktop &noto : NomiDesktop) {
            if (MinuscoloAscii(nome) == MinuscoloAscii(noto.nome))
                return noto.sfondo;
        }
        nomi = fine == std::string_view::npos ? std::string_view() : nomi.substr(fine + 1);
    }
    return nullptr;
}

// Only the session's own desktop is read: another desktop's setting says
// nothing of what this session shows (GNOME's key keeps the colour of the
// last GNOME logon whatever ran since).
TSfondoLinux &SfondoDaLeggere()
{
    TSfondoLinux *sfondo = SfondoDellaSessione();
    return sfondo != nullptr ? *sfondo : RadiceX11;
}

class TDesktopLinux : public TDesktop
{
public:
    std::string Descrizione() const override
    {
        const char *variabile = std::getenv("XDG_CURRENT_DESKTOP");
        const std::string nomi = variabile != nullptr && *variabile != '\0'
            ? std::string("XDG_CURRENT_DESKTOP=") + variabile
            : std::string("XDG_CURRENT_DESKTOP non impostata");
        return SfondoDaLeggere().Descrizione(nomi);
    }
    std::optional<std::string> SenzaDesktop() const override { return SessioneSenzaDesktop(); }
    TColoreDesktop LeggiColore() override { return SfondoDaLeggere().Leggi(Regole()); }
    void AssegnaColore(TColor rgb) override
    {
        const TSfondoLinux *sessione = PrimaDiAssegnare();
        for (TSfondoLinux *sfondo : Assegnazione)
            sfondo->Scrivi(rgb, sfondo == sessione, Regole());
    }
    void ProvaAssegnazione(TColor rgb) override
    {
        const TSfondoLinux *sessione = PrimaDiAssegnare();
        for (TSfondoLinux *sfondo : Assegnazione)
            sfondo->ProvaScrittura(rgb, sfondo == sessione, Regole());
    }

private:
    TRegoleSfondo Regole() const
    {
        return {MantieniImmagini(), {FineAttesaAllAvvio(), AttesaAllAvvio()}};
    }

    // The session's own desktop; a session no backend knows has nothing to
    // take the colour: the caller says what failed, this says why. In a bare
    // session a desktop window that this program does not know covers the
    // root, so the colour would not show: that is a failure, said before
    // anything is written, not a success at every logon.
    static const TSfondoLinux *PrimaDiAssegnare()
    {
        if (const auto motivo = SessioneSenzaDesktop())
            throw std::runtime_error(*motivo);
        TSfondoLinux *sessione = SfondoDellaSessione();
        if (sessione == nullptr) {
            if (const auto coperta = RadiceCoperta())
                throw std::runtime_error(*coperta
                                         + " e il colore non si vedrebbe: il suo programma non è tra i desktop noti");
        }
        return sessione;
    }
};

} // namespace

std::unique_ptr<TDesktop> DesktopDellaSessione()
{
    return std::make_unique<TDesktopLinux>();
}

void PreparaProcessoDesktop()
{
    EscludiAvvioBusSessione();
    // The program reads and writes local files only. GIO would otherwise
    // load the desktop's virtual file system, whose daemons the session bus
    // starts on demand and which outlive this process in a session that
    // did not run them.
    setenv("GIO_USE_VFS", "local", 1);
    setenv("GIO_USE_VOLUME_MONITOR", "unix", 1);
}

// A session that names a known desktop has its backend; any other with an
// X display has the X root.
std::optional<std::string> SessioneSenzaDesktop()
{
    if (SfondoDellaSessione() != nullptr || !Display().empty())
        return std::nullopt;
    return "nessun desktop noto in questa sessione (" + Variabile("XDG_CURRENT_DESKTOP") + ", "
        + Variabile("XDG_SESSION_TYPE") + ", nessun display X): il colore di sfondo non si può leggere né assegnare";
}

// Linux has no system colours: a reference to one, which only the Windows
// form of a colour makes (no setting, text or dialog of this program gives
// one here), is no colour the desktop knows, and reads as black.
TColor ColorToRGB(TColor colore)
{
    return EColoreDiSistema(colore) ? 0 : colore;
}
