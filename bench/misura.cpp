// Runs one command and appends what it cost to a file, one line:
//   WALL_MS CPU_MS PEAK_RSS_KB EXIT_STATUS START_MS
// wall time from fork to exit (monotonic clock), CPU time user + system and
// the peak resident set of the command and every process it waited for, and
// when it was started (ms since the epoch).
//
//   misura [-a START_MS] FILE COMMAND [ARGS...]
// -a waits until START_MS (ms since the epoch) before starting the command,
// so that many runs can be lined up first and then start on time.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double Millisecondi(const timeval &t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

double Adesso()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Epoca()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void AttendiFinoA(double epocaMs)
{
    timespec t{};
    t.tv_sec = static_cast<time_t>(epocaMs / 1e3);
    t.tv_nsec = static_cast<long>((epocaMs - static_cast<double>(t.tv_sec) * 1e3) * 1e6);
    while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &t, nullptr) != 0) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "-a") == 0) {
        AttendiFinoA(std::atof(argv[2]));
        argc -= 2;
        argv += 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [-a START_MS] FILE COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const double partenza = Epoca();
    const double inizio = Adesso();
    const pid_t figlio = fork();
    if (figlio < 0) {
        std::perror("fork");
        return 2;
    }
    if (figlio == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    int stato = 0;
    rusage uso{};
    if (wait4(figlio, &stato, 0, &uso) < 0) {
        std::perror("wait4");
        return 2;
    }
    const double fine = Adesso();
    FILE *file = std::fopen(argv[1], "a");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    const int esito = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    std::fprintf(file, "%.2f %.2f %ld %d %.0f\n", fine - inizio,
                 Millisecondi(uso.ru_utime) + Millisecondi(uso.ru_stime), uso.ru_maxrss, esito, partenza);
    std::fclose(file);
    return esito;
}
