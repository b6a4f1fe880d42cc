// What the file of user codes costs a logon, by its length: the lookup a
// logon makes (CodiceDalFileUtenti: the file read with its checks, every line
// scanned) on a map of a few lines and on a long one, interleaved, in the
// same process. The login is on the last line of each, so that every line
// is looked at; each run's code is checked.
//
//   mappa_utenti FOLDER RUNS LINES...
// Writes one map per LINES count in FOLDER, then per map prints
//   LINES median_wall_ms q1 q3 median_cpu_ms
// and, for every map after the first, the medians' difference to the first.

#include "parameters/parametri.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t CodiceCercato = 424242;
const char *const LoginCercato = "utente.cercato";

// "utenteN N" lines, a comment and a blank line now and then, the login last.
void ScriviMappa(const std::filesystem::path &file, long righe)
{
    std::ofstream uscita(file, std::ios::binary);
    uscita << "# codici utente\n";
    for (long i = 1; i < righe - 1; ++i) {
        if (i % 1000 == 0)
            uscita << "\n# reparto " << i / 1000 << "\n";
        else
            uscita << "utente" << i << "  " << i << "\n";
    }
    uscita << LoginCercato << ' ' << CodiceCercato << "\n";
}

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Quantile(std::vector<double> valori, double p)
{
    std::sort(valori.begin(), valori.end());
    const double posizione = p * static_cast<double>(valori.size() - 1);
    const auto i = static_cast<std::size_t>(posizione);
    const double resto = posizione - static_cast<double>(i);
    return i + 1 < valori.size() ? valori[i] + resto * (valori[i + 1] - valori[i]) : valori[i];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER RUNS LINES...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path cartella = argv[1];
    const int prove = std::atoi(argv[2]);
    std::vector<long> righe;
    std::vector<std::filesystem::path> mappe;
    for (int i = 3; i < argc; ++i) {
        righe.push_back(std::atol(argv[i]));
        mappe.push_back(cartella / ("utenti-" + std::to_string(righe.back())));
        ScriviMappa(mappe.back(), righe.back());
    }
    const auto login = [] { return std::optional<std::string>(LoginCercato); };

    std::vector<std::vector<double>> pareti(mappe.size()), cpu(mappe.size());
    for (int prova = -1; prova < prove; ++prova) { // the first round warms the caches and is not kept
        for (std::size_t k = 0; k < mappe.size(); ++k) {
            const std::size_t m = (k + static_cast<std::size_t>(prova + 1)) % mappe.size(); // rotating order
            const auto inizio = std::chrono::steady_clock::now();
            const double cpuInizio = CpuMs();
            const std::optional<TCodiceDalFile> trovato = CodiceDalFileUtenti(mappe[m], login);
            const double cpuFine = CpuMs();
            const auto fine = std::chrono::steady_clock::now();
            if (!trovato || trovato->Codice != CodiceCercato || trovato->Riga == 0 || !trovato->RigheScartate.empty()) {
                std::fprintf(stderr, "%s: wrong lookup\n", mappe[m].c_str());
                return 1;
            }
            if (prova >= 0) {
                pareti[m].push_back(std::chrono::duration<double, std::milli>(fine - inizio).count());
                cpu[m].push_back(cpuFine - cpuInizio);
            }
        }
    }
    std::printf("%10s %10s %17s %10s %14s\n", "lines", "wall ms", "IQR", "cpu ms", "wall vs first");
    for (std::size_t m = 0; m < mappe.size(); ++m) {
        const double mediana = Quantile(pareti[m], 0.5);
        std::printf("%10ld %10.2f %8.2f-%-8.2f %10.2f %+13.2f\n", righe[m], mediana, Quantile(pareti[m], 0.25),
                    Quantile(pareti[m], 0.75), Quantile(cpu[m], 0.5), mediana - Quantile(pareti[0], 0.5));
    }
    return 0;
}
