#pragma once

#include "colours/colore.h"

#include <optional>
#include <string>
#include <vector>

// Direct access to the desktop's state, for arranging and checking it
// around the code under test.

inline const std::string SchemaGnome = "org.gnome.desktop.background";
inline const std::string SchemaCinnamon = "org.cinnamon.desktop.background";
inline const std::string SchemaMate = "org.mate.background";

// A key of a background schema through this process's GSettings; nothing
// when the schema is not installed.
std::optional<std::string> LeggiChiaveSfondo(const std::string &schema, const std::string &chiave);
void ImpostaChiaveSfondo(const std::string &schema, const std::string &chiave, const std::string &testo);
// Puts the key back to the schema's default, as if the user never set it.
void AzzeraChiaveSfondo(const std::string &schema, const std::string &chiave);

// GNOME's primary-color. It is set with no picture over it
// (picture-options 'none'), as a user who chose a solid colour has it: the
// desktop then shows it.
std::optional<std::string> LeggiPrimaryColor();
void ImpostaPrimaryColor(const std::string &testo);

// A key of the keyfile on disk, as a later logon reads it, without the
// quotes of a text: ValoreNelKeyfile("org/mate/desktop/background", "primary-color").
std::optional<std::string> ValoreNelKeyfile(const std::string &gruppo, const std::string &chiave);

// Whether an X display is reachable, and the colour of the root window's
// top-left pixel.
bool DisplayDisponibile();
TColor PixelRadice();
// The share of the screen of DISPLAY (":N") that shows the colour, from 0
// to 1: what the user sees, whatever window draws it.
double QuotaSchermoColore(const std::string &display, TColor colore);
// The root window as a new X session has it: black, and no pixmap named for
// compositors.
void NuovaSessioneX11();

// The pixmap a root window property names (_XROOTPMAP_ID, ...), and whether
// a pixmap still exists on the server.
std::optional<unsigned long> PixmapNominata(const std::string &proprieta);
bool PixmapEsiste(unsigned long pixmap);

// Another X client that keeps a picture of its own on the root, as a desktop
// program does (MATE's file manager): a pixmap it created, kept beyond its
// connection (RetainPermanent), named in _XROOTPMAP_ID and ESETROOT_PMAP_ID.
// The client lives as long as this object.
class TPixmapAltrui
{
public:
    TPixmapAltrui();
    ~TPixmapAltrui();
    TPixmapAltrui(const TPixmapAltrui &) = delete;
    TPixmapAltrui &operator=(const TPixmapAltrui &) = delete;

    unsigned long Pixmap() const { return FPixmap; }
    // Whether the client is still connected and its pixmap still there.
    bool Vivo() const;

private:
    struct _XDisplay *FDisplay;
    unsigned long FPixmap;
    bool FPersa = false;
};

// A mapped window of type _NET_WM_WINDOW_TYPE_DESKTOP covering the screen, as
// a file manager's desktop maps one; unmapped and gone with this object.
class TFinestraDesktop
{
public:
    TFinestraDesktop();
    ~TFinestraDesktop();
    TFinestraDesktop(const TFinestraDesktop &) = delete;
    TFinestraDesktop &operator=(const TFinestraDesktop &) = delete;

private:
    struct _XDisplay *FDisplay;
};

// The processes whose environment holds VOCE ("NAME=value"): what a child
// given that entry left running, daemons included.
std::vector<int> ProcessiConVoceAmbiente(const std::string &voce);

// Xfce's settings daemon on one of the test's session buses: the desktop's
// channel "xfce4-desktop", one property at a time.
class TXfconfTest
{
public:
    explicit TXfconfTest(const std::string &indirizzo);
    ~TXfconfTest();
    TXfconfTest(const TXfconfTest &) = delete;
    TXfconfTest &operator=(const TXfconfTest &) = delete;

    // Removes every property of the channel.
    void Svuota();
    // One background of a colour and no picture (image-style 0), as the
    // desktop keeps it, under a folder such as
    // "/backdrop/screen0/monitorVirtual-1/workspace0/".
    void ImpostaSfondo(const std::string &cartella, TColor colore, int stile);
    void ImpostaIntero(const std::string &proprieta, int valore);
    void ImpostaTesto(const std::string &proprieta, const std::string &valore);
    // Removes one property.
    void Azzera(const std::string &proprieta);

    // rgba1 as four numbers; nothing when it is not an array of doubles.
    std::optional<std::vector<double>> Rgba(const std::string &cartella) const;
    std::optional<int> Intero(const std::string &proprieta) const;
    std::optional<std::string> Testo(const std::string &proprieta) const;
    // The names of every property of the channel, sorted.
    std::vector<std::string> Proprieta() const;

private:
    struct _GDBusConnection *FConnessione;
};
