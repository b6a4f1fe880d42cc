/*
 * Gives the calling process a lock for its session, as an object that holds an open descriptor.
 * With XDG_RUNTIME_DIR set the lock is an flock on a file there, otherwise a bound abstract
 * socket. Either way a null result means the lock is taken, other failures throw, and closing the
 * descriptor gives it up.
 */
#include "sessione/istanza_unica.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string Ambiente(const char *nome)
{
    const char *valore = std::getenv(nome);
    return valore != nullptr ? valore : "";
}

// The session: its X display, else its login session, else the user alone.
std::string NomeSessione()
{
    std::string nome = Ambiente("DISPLAY");
    if (nome.empty())
        nome = Ambiente("XDG_SESSION_ID");
    // The name becomes part of a file name, where a slash would point into another folder:
    // "/tmp/x:0" turns into "_tmp_x:0".
    for (char &carattere : nome) {
        if (carattere == '/')
            carattere = '_';
    }
    return nome;
}

class TDescrittore : public TIstanzaUnica
{
public:
    explicit TDescrittore(int fd) : FFd(fd) {}
    ~TDescrittore() override { ::close(FFd); }
    TDescrittore(const TDescrittore &) = delete;
    TDescrittore &operator=(const TDescrittore &) = delete;

private:
    int FFd;
};

// A file lock in the user's own runtime folder: only the user can reach it.
std::unique_ptr<TIstanzaUnica> BloccoFile(const std::string &cartella)
{
    std::string percorso = cartella + "/velaturo-follow";
    if (const std::string sessione = NomeSessione(); !sessione.empty())
        percorso += "-" + sessione;
    percorso += ".lock";
    // The file is left in place afterwards, since the flock and not the file's existence marks a
    // running instance. O_CLOEXEC matters because a program started from here would otherwise
    // inherit the descriptor and keep the lock alive.
    const int fd = ::open(percorso.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::runtime_error("impossibile aprire " + percorso + ": " + std::strerror(errno));
    // Owned before the lock is tried, so that the null return and the throw below both close the
    // descriptor.
    auto blocco = std::make_unique<TDescrittore>(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return nullptr;
        throw std::runtime_error("impossibile bloccare " + percorso + ": " + std::strerror(errno));
    }
    return blocco;
}

// Without a runtime folder: a socket in the abstract namespace, named for the
// user and the session, which the kernel frees with the process.
std::unique_ptr<TIstanzaUnica> SocketAstratto()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("impossibile creare il socket dell'istanza: ") + std::strerror(errno));
    auto blocco = std::make_unique<TDescrittore>(fd);
    const std::string nome = "velaturo-follow-" + std::to_string(::getuid()) + "-" + NomeSessione();
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    // The first byte of sun_path stays zero, which marks the name as abstract, and a longer name
    // is cut to fit after it.
    const std::size_t lunghezza = std::min(nome.size(), sizeof indirizzo.sun_path - 1);
    std::memcpy(indirizzo.sun_path + 1, nome.data(), lunghezza);
    // Every byte within the given length counts in an abstract name, so the length covers just the
    // bytes used: "velaturo-follow-1000-:0" has 23, plus the zero byte and the family field. The
    // bind alone is the lock; nothing listens on the socket.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&indirizzo),
               static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + lunghezza)) != 0) {
        if (errno == EADDRINUSE)
            return nullptr;
        throw std::runtime_error(std::string("impossibile legare il socket dell'istanza: ") + std::strerror(errno));
    }
    return blocco;
}

} // namespace

std::unique_ptr<TIstanzaUnica> PrendiIstanzaUnica()
{
    const std::string cartella = Ambiente("XDG_RUNTIME_DIR");
    return cartella.empty() ? SocketAstratto() : BloccoFile(cartella);
}
