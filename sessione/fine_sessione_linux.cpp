#include "sessione/fine_sessione.h"

#include "desktop/linux/connessione_bus.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct TChiudiDisplay {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

// Opening the session bus may not wait longer than this.
constexpr int AttesaBusMs = 5000;

} // namespace

// The watching thread sleeps in poll on the X connection and the bus
// connection, asking only to hear that the other side hung up: what the X
// server or the bus sends stays unread and wakes nothing. A pipe stops it.
struct TFineSessione::TDati {
    std::unique_ptr<Display, TChiudiDisplay> display;
    TConnessione bus;
    int tubo[2] = {-1, -1};
    std::thread filo;
};

TFineSessione::TFineSessione(std::function<void()> allaFine) : FDati(std::make_unique<TDati>())
{
    // A launcher that ignored SIGHUP (nohup) must not keep the follower past
    // its session.
    std::signal(SIGHUP, SIG_DFL);
    if (const char *nome = std::getenv("DISPLAY"); nome != nullptr && *nome != '\0')
        FDati->display.reset(XOpenDisplay(nome));
    FDati->bus = ApriBusSessione(AttesaBusMs);
    if (::pipe2(FDati->tubo, O_CLOEXEC) != 0)
        return;

    std::vector<pollfd> sorvegliati{{FDati->tubo[0], POLLIN, 0}};
    if (FDati->display)
        sorvegliati.push_back({ConnectionNumber(FDati->display.get()), POLLRDHUP, 0});
    if (FDati->bus) {
        GSocket *socket = g_socket_connection_get_socket(
            G_SOCKET_CONNECTION(g_dbus_connection_get_stream(FDati->bus.get())));
        sorvegliati.push_back({g_socket_get_fd(socket), POLLRDHUP, 0});
    }
    FDati->filo = std::thread([sorvegliati, allaFine = std::move(allaFine)]() mutable {
        for (;;) {
            if (::poll(sorvegliati.data(), sorvegliati.size(), -1) < 0)
                continue; // interrupted
            if (sorvegliati[0].revents != 0)
                return; // stopped
            for (std::size_t i = 1; i < sorvegliati.size(); ++i) {
                if ((sorvegliati[i].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0) {
                    allaFine();
                    return;
                }
            }
        }
    });
}

TFineSessione::~TFineSessione()
{
    if (FDati->filo.joinable()) {
        const char fine = 0;
        [[maybe_unused]] const auto scritti = ::write(FDati->tubo[1], &fine, 1);
        FDati->filo.join();
    }
    for (const int fd : FDati->tubo) {
        if (fd >= 0)
            ::close(fd);
    }
    // A connection whose server is gone cannot be closed politely: the
    // process is ending anyway, and keeps it.
    if (FDati->display)
        (void)FDati->display.release();
    if (FDati->bus)
        (void)FDati->bus.release();
}
