// The smallest program that does the logon job of `velaturo ... --sync`,
// written only as the benchmark's yardstick: the Firebird client, GIO and
// Xlib called directly, no checks beyond what the job needs, and the process
// ends as soon as the work is safely done (committed, detached, flushed).
//
//   sincronizza_minima SERVER:ALIAS USER USER_CODE    (password in ISC_PASSWORD)
//
// The job: read the user's colour and switch from TABX in one statement (a
// read-only transaction, committed; bench/tabx_minima.c), detach, read the
// desktop colour from GSettings; with the switch on and the colours
// different, store the colour in GSettings and show it on the X root window.

#include "tabx_minima.h"

#include <gio/gio.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <unistd.h>

namespace {

void MostraSuRadice(unsigned rgb)
{
    Display *d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return;
    const int schermo = DefaultScreen(d);
    const Window radice = RootWindow(d, schermo);
    XColor colore{};
    colore.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
    colore.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
    colore.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    XAllocColor(d, DefaultColormap(d, schermo), &colore);
    const Pixmap tinta = XCreatePixmap(d, radice, 1, 1, static_cast<unsigned>(DefaultDepth(d, schermo)));
    GC gc = XCreateGC(d, tinta, 0, nullptr);
    XSetForeground(d, gc, colore.pixel);
    XFillRectangle(d, tinta, gc, 0, 0, 1, 1);
    XFreeGC(d, gc);
    const Atom proprieta[] = {XInternAtom(d, "_XROOTPMAP_ID", False),
                              XInternAtom(d, "ESETROOT_PMAP_ID", False)};
    for (const Atom a : proprieta)
        XChangeProperty(d, radice, a, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&tinta), 1);
    XSetWindowBackgroundPixmap(d, radice, tinta);
    XClearWindow(d, radice);
    XSetCloseDownMode(d, RetainPermanent);
    XCloseDisplay(d);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || std::getenv("ISC_PASSWORD") == nullptr) {
        std::fprintf(stderr, "usage: ISC_PASSWORD=... %s SERVER:ALIAS USER USER_CODE\n", argv[0]);
        return 2;
    }
    const long utente = std::strtol(argv[3], nullptr, 10);

    char letto[16], interruttore[16];
    isc_db_handle db = LeggiTabx(argv[1], argv[2], std::getenv("ISC_PASSWORD"), utente, letto, interruttore);
    Stacca(&db);
    const std::string colore = letto;

    GSettings *impostazioni = g_settings_new("org.gnome.desktop.background");
    gchar *desktop = g_settings_get_string(impostazioni, "primary-color");

    std::string atteso = "#" + colore;
    for (char &c : atteso)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (std::strcmp(interruttore, "1") == 0 && colore.size() == 6 && strcasecmp(atteso.c_str(), desktop) != 0) {
        g_settings_set_string(impostazioni, "primary-color", atteso.c_str());
        g_settings_sync();
        MostraSuRadice(static_cast<unsigned>(std::strtoul(colore.c_str(), nullptr, 16)));
    }
    std::fflush(nullptr);
    // Everything is committed, detached and flushed: end here, without the
    // client library's exit handler (it waits 50 ms once any connection was made).
    _exit(0);
}
