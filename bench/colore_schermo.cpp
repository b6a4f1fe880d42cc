// The screen's colour read from the X side, for bench/sync-to-screen: on Xvfb
// the root window's image is the screen, whatever window draws it. Five
// points are read, the centre and four points 15% of the way in from the
// corners, clear of the panels and of a column of desktop icons, one pixel
// each: watching costs the X server and the drawer little.
//
//   colore_schermo DISPLAY
//       prints "colori N" (the distinct colours on the screen, up to 4096),
//       then each point's colour, "NAME RRGGBB" a line, as
//       tests/sonda_schermo does: scripts/drawer-server takes it as its probe
//       (VELATURO_SONDA_SCHERMO) in a build without the tests
//   colore_schermo DISPLAY attendi SECONDS RRGGBB [RRGGBB x4]
//       waits until the points show the colours given, in the order above
//       (one colour: at every point); fails after SECONDS
//   colore_schermo DISPLAY misura SECONDS RRGGBB FILE COMMAND [ARG]...
//       starts COMMAND, waits until every point shows RRGGBB and the command
//       has ended, and appends to FILE "MS_TO_COLOUR MS_TO_EXIT EXIT_STATUS",
//       both times from the fork (monotonic clock); fails when the command
//       fails, or the colour has not come or the command not ended after
//       SECONDS

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/pixel_x11.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>

namespace {

using TOrologio = std::chrono::steady_clock;

// Between two reads of the screen: finer than any drawer's frame.
constexpr auto PassoLettura = std::chrono::milliseconds(2);

struct ChiudiDisplay {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
struct DistruggiImmagine {
    void operator()(XImage *immagine) const { XDestroyImage(immagine); }
};
using TDisplay = std::unique_ptr<Display, ChiudiDisplay>;
using TImmagine = std::unique_ptr<XImage, DistruggiImmagine>;

constexpr std::array<const char *, 5> NomiPunti = {"centro", "alto-sinistra", "alto-destra", "basso-sinistra",
                                                   "basso-destra"};
using TPunti = std::array<unsigned, 5>;


unsigned LeggiColore(const std::string &testo)
{
    std::size_t letti = 0;
    unsigned long valore = 0;
    try {
        valore = std::stoul(testo, &letti, 16);
    } catch (const std::exception &) {
        letti = 0;
    }
    if (testo.size() != 6 || letti != 6)
        throw std::runtime_error("colore non valido: '" + testo + "' (serve RRGGBB esadecimale)");
    return static_cast<unsigned>(valore);
}

class TSchermo
{
public:
    explicit TSchermo(const char *nome) : FDisplay(XOpenDisplay(nome)), FNome(nome)
    {
        if (!FDisplay)
            throw std::runtime_error("display X " + FNome + " non raggiungibile");
        // The commands this program starts must not share its connection.
        fcntl(ConnectionNumber(FDisplay.get()), F_SETFD, FD_CLOEXEC);
        const int schermo = DefaultScreen(FDisplay.get());
        FRadice = RootWindow(FDisplay.get(), schermo);
        FLarghezza = DisplayWidth(FDisplay.get(), schermo);
        FAltezza = DisplayHeight(FDisplay.get(), schermo);
    }

    TPunti Punti() const
    {
        const int dx = FLarghezza * 15 / 100;
        const int dy = FAltezza * 15 / 100;
        const int x[] = {FLarghezza / 2, dx, FLarghezza - 1 - dx, dx, FLarghezza - 1 - dx};
        const int y[] = {FAltezza / 2, dy, dy, FAltezza - 1 - dy, FAltezza - 1 - dy};
        TPunti punti{};
        for (std::size_t i = 0; i < punti.size(); ++i)
            punti[i] = RgbPixelX11(Leggi(x[i], y[i], 1, 1).get(), 0, 0);
        return punti;
    }

    // The distinct colours of the whole screen, counted up to 4096.
    std::size_t Colori() const
    {
        const TImmagine immagine = Leggi(0, 0, FLarghezza, FAltezza);
        std::unordered_set<unsigned> colori;
        for (int y = 0; y < FAltezza && colori.size() < 4096; ++y) {
            for (int x = 0; x < FLarghezza && colori.size() < 4096; ++x)
                colori.insert(RgbPixelX11(immagine.get(), x, y));
        }
        return colori.size();
    }

private:
    TImmagine Leggi(int x, int y, int larghezza, int altezza) const
    {
        TImmagine immagine(XGetImage(FDisplay.get(), FRadice, x, y, static_cast<unsigned>(larghezza),
                                     static_cast<unsigned>(altezza), AllPlanes, ZPixmap));
        if (!immagine)
            throw std::runtime_error("impossibile leggere lo schermo di " + FNome);
        return immagine;
    }

    TDisplay FDisplay;
    std::string FNome;
    Window FRadice = 0;
    int FLarghezza = 0;
    int FAltezza = 0;
};

std::string Descrivi(const TPunti &punti)
{
    std::string testo;
    for (std::size_t i = 0; i < punti.size(); ++i)
        testo += std::string(i ? ", " : "") + NomiPunti[i] + ' ' + EsadecimalePixel(punti[i]);
    return testo;
}

TPunti Attesi(char **colori, int quanti)
{
    if (quanti != 1 && quanti != 5)
        throw std::runtime_error("servono un colore o cinque, uno per punto");
    TPunti punti{};
    for (std::size_t i = 0; i < punti.size(); ++i)
        punti[i] = LeggiColore(colori[quanti == 1 ? 0 : i]);
    return punti;
}

TOrologio::duration Secondi(const char *testo)
{
    const int secondi = std::atoi(testo);
    if (secondi <= 0)
        throw std::runtime_error(std::string("attesa non valida: '") + testo + "' (servono dei secondi)");
    return std::chrono::seconds(secondi);
}

void Stampa(const TSchermo &schermo)
{
    std::cout << "colori " << schermo.Colori() << '\n';
    const TPunti punti = schermo.Punti();
    for (std::size_t i = 0; i < punti.size(); ++i)
        std::cout << NomiPunti[i] << ' ' << EsadecimalePixel(punti[i]) << '\n';
}

void Attendi(const TSchermo &schermo, TOrologio::duration limite, const TPunti &attesi)
{
    const auto fine = TOrologio::now() + limite;
    TPunti letti = schermo.Punti();
    while (letti != attesi) {
        if (TOrologio::now() > fine)
            throw std::runtime_error("lo schermo non è arrivato a " + Descrivi(attesi) + " entro "
                                     + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limite).count())
                                     + " s; ultima lettura: " + Descrivi(letti));
        std::this_thread::sleep_for(PassoLettura);
        letti = schermo.Punti();
    }
}

// The command started by this program; ended by its PID if it outlives the wait.
class TComando
{
public:
    explicit TComando(char **argomenti) : FNome(argomenti[0])
    {
        FPid = fork();
        if (FPid < 0)
            throw std::runtime_error("impossibile avviare " + FNome + ": " + std::strerror(errno));
        if (FPid == 0) {
            execvp(argomenti[0], argomenti);
            std::perror(argomenti[0]);
            _exit(127);
        }
    }
    ~TComando()
    {
        if (FPid > 0) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
    }
    TComando(const TComando &) = delete;
    TComando &operator=(const TComando &) = delete;

    // The exit status once the command has ended, else -1.
    int Finito()
    {
        if (FPid <= 0)
            return FEsito;
        int stato = 0;
        const pid_t finito = waitpid(FPid, &stato, WNOHANG);
        if (finito == 0)
            return -1;
        if (finito < 0)
            throw std::runtime_error("impossibile attendere " + FNome + ": " + std::strerror(errno));
        FPid = 0;
        FEsito = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
        return FEsito;
    }

    const std::string &Nome() const { return FNome; }

private:
    std::string FNome;
    pid_t FPid = 0;
    int FEsito = -1;
};

double Millisecondi(TOrologio::duration durata)
{
    return std::chrono::duration<double, std::milli>(durata).count();
}

void Misura(const TSchermo &schermo, TOrologio::duration limite, unsigned colore, const char *file, char **comando)
{
    TPunti attesi{};
    attesi.fill(colore);
    const auto inizio = TOrologio::now();
    TComando processo(comando);
    double msColore = -1;
    double msUscita = -1;
    int esito = -1;
    TPunti letti{};
    while (msColore < 0 || esito < 0) {
        if (msColore < 0) {
            letti = schermo.Punti();
            if (letti == attesi)
                msColore = Millisecondi(TOrologio::now() - inizio);
        }
        if (esito < 0 && (esito = processo.Finito()) >= 0) {
            msUscita = Millisecondi(TOrologio::now() - inizio);
            if (esito != 0)
                throw std::runtime_error(processo.Nome() + " è terminato con stato " + std::to_string(esito));
        }
        if (msColore < 0 && TOrologio::now() - inizio > limite)
            throw std::runtime_error(
                "il colore " + EsadecimalePixel(colore) + " non è arrivato sullo schermo entro "
                + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limite).count()) + " s dall'avvio di "
                + processo.Nome() + (esito < 0 ? " (ancora in corso)" : " (terminato con stato 0)")
                + "; ultima lettura: " + Descrivi(letti));
        if (esito < 0 && TOrologio::now() - inizio > limite)
            throw std::runtime_error(processo.Nome() + " non è terminato entro "
                                     + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limite).count())
                                     + " s, con il colore già sullo schermo");
        if (msColore < 0 || esito < 0)
            std::this_thread::sleep_for(PassoLettura);
    }
    const std::unique_ptr<FILE, int (*)(FILE *)> uscita(std::fopen(file, "a"), std::fclose);
    if (!uscita)
        throw std::runtime_error(std::string("impossibile aprire ") + file + ": " + std::strerror(errno));
    std::fprintf(uscita.get(), "%.2f %.2f %d\n", msColore, msUscita, esito);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string modo = argc > 2 ? argv[2] : "";
    if (argc < 2 || (argc > 2 && modo != "attendi" && modo != "misura") || (modo == "attendi" && argc < 5)
        || (modo == "misura" && argc < 7)) {
        std::cerr << "usage: colore_schermo DISPLAY\n"
                     "       colore_schermo DISPLAY attendi SECONDS RRGGBB [RRGGBB x4]\n"
                     "       colore_schermo DISPLAY misura SECONDS RRGGBB FILE COMMAND [ARG]...\n";
        return 2;
    }
    try {
        const TSchermo schermo(argv[1]);
        if (modo.empty())
            Stampa(schermo);
        else if (modo == "attendi")
            Attendi(schermo, Secondi(argv[3]), Attesi(argv + 4, argc - 4));
        else
            Misura(schermo, Secondi(argv[3]), LeggiColore(argv[4]), argv[5], argv + 6);
        return 0;
    } catch (const std::exception &errore) {
        std::cerr << "colore_schermo: " << errore.what() << '\n';
        return 1;
    }
}
