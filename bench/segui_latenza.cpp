// The follower's latency: commits N changes of a user's colour, one at a
// time, and times each from the commit's return to the desktop's keyfile
// showing the colour. Prints one line per change, in milliseconds; a change
// that does not show within 10 s ends the run with 1, naming it. Written
// only for bench/follow.
//
//   velaturo_bench_segui_latenza DATABASE DB_USER USER_CODE KEYFILE N
//   (the password in ISC_PASSWORD)
#include <ibase.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

[[noreturn]] void Fallisce(const char *cosa, const ISC_STATUS *stato)
{
    std::fprintf(stderr, "%s:\n", cosa);
    const ISC_STATUS *voce = stato;
    char testo[512];
    while (fb_interpret(testo, sizeof testo, &voce) != 0)
        std::fprintf(stderr, "  %s\n", testo);
    std::exit(1);
}

std::string LeggiFile(const std::string &percorso)
{
    std::ifstream file(percorso);
    std::stringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s DATABASE DB_USER USER_CODE KEYFILE N\n", argv[0]);
        return 2;
    }
    const char *password = std::getenv("ISC_PASSWORD");
    const std::string utente = argv[3];
    const std::string keyfile = argv[4];
    const int volte = std::atoi(argv[5]);

    ISC_STATUS_ARRAY stato;
    isc_db_handle db = 0;
    char dpb[256];
    char *p = dpb;
    *p++ = isc_dpb_version1;
    const auto aggiungi = [&p](char etichetta, const char *valore) {
        *p++ = etichetta;
        *p++ = static_cast<char>(std::strlen(valore));
        p = std::strcpy(p, valore) + std::strlen(valore);
    };
    aggiungi(isc_dpb_user_name, argv[2]);
    aggiungi(isc_dpb_password, password != nullptr ? password : "");
    if (isc_attach_database(stato, 0, argv[1], &db, static_cast<short>(p - dpb), dpb) != 0)
        Fallisce("attach", stato);

    for (int i = 0; i < volte; ++i) {
        // A new colour each time, for up to 200 changes.
        const unsigned rosso = static_cast<unsigned>(0x10 + i) & 0xFFu, blu = static_cast<unsigned>(0xFF - i) & 0xFFu;
        char colore[16];
        std::snprintf(colore, sizeof colore, "%02X80%02X", rosso, blu);
        char atteso[16];
        std::snprintf(atteso, sizeof atteso, "'#%02x80%02x'", rosso, blu);
        const std::string sql = std::string("UPDATE TABX SET TESTO = '") + colore
            + "' WHERE NOME = 'ColoreFondoCorvida' AND UTENTE = " + utente;
        isc_tr_handle tr = 0;
        if (isc_start_transaction(stato, &tr, 1, &db, 0, nullptr) != 0)
            Fallisce("start transaction", stato);
        if (isc_dsql_execute_immediate(stato, &db, &tr, 0, sql.c_str(), 3, nullptr) != 0)
            Fallisce("update", stato);
        if (isc_commit_transaction(stato, &tr) != 0)
            Fallisce("commit", stato);
        const auto inizio = std::chrono::steady_clock::now();
        const auto limite = inizio + std::chrono::seconds(10);
        while (LeggiFile(keyfile).find(atteso) == std::string::npos) {
            if (std::chrono::steady_clock::now() > limite) {
                std::fprintf(stderr, "change %d (%s) did not reach %s within 10 s\n", i + 1, colore, keyfile.c_str());
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const auto durata = std::chrono::steady_clock::now() - inizio;
        std::printf("%.2f\n", std::chrono::duration<double, std::milli>(durata).count());
        std::fflush(stdout);
        // Spaced out, as real changes are.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    isc_detach_database(stato, &db);
    return 0;
}
