// Times a program from its start to its first painted window under an X
// server, then ends it:
//   prima_finestra TIMEOUT_MS COMMAND [ARGS...]
// prints the milliseconds from fork to the moment a window the program mapped
// shows no pixel of the root window's marker colour any more. The root is
// painted with the marker first; a newly mapped window keeps what was on the
// screen (no background of its own) until the program paints it. No window
// manager may run on the display.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned long Marcatore = 0xFF00FF; // magenta, in a 24-bit TrueColor visual

double Adesso()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// True when none of a grid of 7 x 3 points of the window shows the marker.
// Three one-pixel rows are read, not the whole window, so that watching costs
// the X server and this program little while the measured program runs.
bool Dipinta(Display *d, Window finestra)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, finestra, &a) || a.map_state != IsViewable)
        return false;
    for (int riga = 1; riga < 4; ++riga) {
        XImage *immagine = XGetImage(d, finestra, 0, a.height * riga / 4,
                                     static_cast<unsigned>(a.width), 1, AllPlanes, ZPixmap);
        if (immagine == nullptr)
            return false;
        bool dipinta = true;
        for (int x = 1; x < 8 && dipinta; ++x)
            dipinta = (XGetPixel(immagine, a.width * x / 8, 0) & 0xFFFFFF) != Marcatore;
        XDestroyImage(immagine);
        if (!dipinta)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TIMEOUT_MS COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const double limite = std::atof(argv[1]);
    Display *d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    const Window radice = DefaultRootWindow(d);
    XSetWindowBackground(d, radice, Marcatore);
    XClearWindow(d, radice);
    XSelectInput(d, radice, SubstructureNotifyMask);
    XSync(d, True);

    const double inizio = Adesso();
    const pid_t figlio = fork();
    if (figlio == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }

    Window mappata = None;
    double trovata = -1;
    while (Adesso() - inizio < limite) {
        while (XPending(d)) {
            XEvent evento;
            XNextEvent(d, &evento);
            if (evento.type == MapNotify && !evento.xmap.override_redirect)
                mappata = evento.xmap.window;
        }
        if (mappata != None && Dipinta(d, mappata)) {
            trovata = Adesso() - inizio;
            break;
        }
        if (waitpid(figlio, nullptr, WNOHANG) == figlio) {
            std::fprintf(stderr, "%s: %s ended before painting a window\n", argv[0], argv[2]);
            return 1;
        }
        usleep(1000);
    }
    // A program that outlives SIGTERM by 5 s is killed and said.
    kill(figlio, SIGTERM);
    const double fine = Adesso();
    while (waitpid(figlio, nullptr, WNOHANG) != figlio) {
        if (Adesso() - fine > 5000) {
            std::fprintf(stderr, "%s: %s still running 5 s after SIGTERM: killed\n", argv[0], argv[2]);
            kill(figlio, SIGKILL);
            waitpid(figlio, nullptr, 0);
            return 1;
        }
        usleep(1000);
    }
    XCloseDisplay(d);
    if (trovata < 0) {
        std::fprintf(stderr, "%s: no painted window within %s ms\n", argv[0], argv[1]);
        return 1;
    }
    std::printf("%.2f\n", trovata);
    return 0;
}
