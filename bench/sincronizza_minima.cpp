// The smallest program that does the logon job of `velaturo ... --sync`,
// written only as the benchmark's yardstick: the Firebird client, GIO and
// Xlib called directly, no checks beyond what the job needs, and the process
// ends as soon as the work is safely done (committed, detached, flushed).
//
//   sincronizza_minima SERVER:ALIAS USER USER_CODE    (password in ISC_PASSWORD)
//
// The job: read the user's colour and switch from TABX in one statement (a
// read-only transaction, committed), read the desktop colour from GSettings;
// with the switch on and the colours different, store the colour in
// GSettings and show it on the X root window.

#include <gio/gio.h>
#include <ibase.h>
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

ISC_STATUS_ARRAY stato;

void Controlla(const char *dove)
{
    if (stato[0] == 1 && stato[1] != 0) {
        std::fprintf(stderr, "%s: ", dove);
        isc_print_status(stato);
        _exit(1);
    }
}

void AggiungiDpb(std::string &dpb, char etichetta, const char *valore)
{
    dpb += etichetta;
    dpb += static_cast<char>(std::strlen(valore));
    dpb += valore;
}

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

    std::string dpb(1, isc_dpb_version1);
    AggiungiDpb(dpb, isc_dpb_user_name, argv[2]);
    AggiungiDpb(dpb, isc_dpb_password, std::getenv("ISC_PASSWORD"));
    isc_db_handle db = 0;
    isc_attach_database(stato, 0, argv[1], &db, static_cast<short>(dpb.size()), dpb.data());
    Controlla("attach");

    isc_tr_handle tr = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_nowait};
    isc_start_transaction(stato, &tr, 1, &db, static_cast<short>(sizeof tpb), tpb);
    Controlla("start");

    // NOME and TESTO of the user's two rows.
    char sql[256];
    std::snprintf(sql, sizeof sql,
                  "SELECT NOME, TESTO FROM TABX WHERE UTENTE = %ld AND NOME IN "
                  "('ColoreFondoCorvida', 'ColoreFondoAssegnaAutomaticamenteFondoCorvida')",
                  utente);
    isc_stmt_handle st = 0;
    isc_dsql_allocate_statement(stato, &db, &st);
    Controlla("allocate");
    alignas(XSQLDA) char spazio[XSQLDA_LENGTH(2)];
    auto *uscita = reinterpret_cast<XSQLDA *>(spazio);
    uscita->version = SQLDA_VERSION1;
    uscita->sqln = 2;
    isc_dsql_prepare(stato, &tr, &st, 0, sql, 3, uscita);
    Controlla("prepare");
    char nome[2 + 256], testo[2 + 1024];
    short nulli[2];
    uscita->sqlvar[0].sqldata = nome;
    uscita->sqlvar[1].sqldata = testo;
    for (int i = 0; i < 2; ++i) {
        uscita->sqlvar[i].sqltype = SQL_VARYING + 1;
        uscita->sqlvar[i].sqlind = &nulli[i];
    }
    isc_dsql_execute(stato, &tr, &st, 1, nullptr);
    Controlla("execute");

    std::string colore, interruttore;
    while (isc_dsql_fetch(stato, &st, 1, uscita) == 0) {
        const std::string n(nome + 2, static_cast<std::size_t>(*reinterpret_cast<short *>(nome)));
        const std::string t = nulli[1] ? std::string()
                                       : std::string(testo + 2, static_cast<std::size_t>(*reinterpret_cast<short *>(testo)));
        (n == "ColoreFondoCorvida" ? colore : interruttore) = t;
    }
    isc_dsql_free_statement(stato, &st, DSQL_drop);

    GSettings *impostazioni = g_settings_new("org.gnome.desktop.background");
    gchar *desktop = g_settings_get_string(impostazioni, "primary-color");

    isc_commit_transaction(stato, &tr);
    Controlla("commit");
    isc_detach_database(stato, &db);
    Controlla("detach");

    std::string atteso = "#" + colore;
    for (char &c : atteso)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (interruttore == "1" && colore.size() == 6 && strcasecmp(atteso.c_str(), desktop) != 0) {
        g_settings_set_string(impostazioni, "primary-color", atteso.c_str());
        g_settings_sync();
        MostraSuRadice(static_cast<unsigned>(std::strtoul(colore.c_str(), nullptr, 16)));
    }
    std::fflush(nullptr);
    // Everything is committed, detached and flushed: end here, without the
    // client library's exit handler (it waits 50 ms once any connection was made).
    _exit(0);
}
