/*
 * Reads a password from the first line of a file, after checking that the file is a regular one
 * and that neither its group nor other users may read it. The checks that count are made on the
 * open descriptor, so they concern the same file that is then read. Every refusal is a
 * runtime_error that names the path.
 */
#include "parameters/parametri.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns one descriptor and closes it on every way out, exceptions included. Copying is deleted
// because two owners would close the same number twice.
class TDescrittore
{
public:
    explicit TDescrittore(int fd) : FFd(fd) {}
    ~TDescrittore()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescrittore(const TDescrittore &) = delete;
    TDescrittore &operator=(const TDescrittore &) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

// Takes the reason from errno, so it has to be called straight after the call that failed.
[[noreturn]] void FallisciLettura(const std::string &percorso)
{
    throw std::runtime_error("Impossibile leggere il file della password " + percorso + ": "
                             + std::strerror(errno));
}

// Translates the mode bits only so that DescriviTipoFile can name the kind of file in the refusal.
std::filesystem::file_type Tipo(mode_t modo)
{
    using std::filesystem::file_type;
    if (S_ISREG(modo))
        return file_type::regular;
    if (S_ISDIR(modo))
        return file_type::directory;
    if (S_ISFIFO(modo))
        return file_type::fifo;
    if (S_ISCHR(modo))
        return file_type::character;
    if (S_ISBLK(modo))
        return file_type::block;
    if (S_ISSOCK(modo))
        return file_type::socket;
    return file_type::unknown;
}

void ControllaRegolare(mode_t modo, const std::string &percorso)
{
    if (!S_ISREG(modo))
        throw std::runtime_error("Il file della password " + percorso + " non è un file regolare (è "
                                 + DescriviTipoFile(Tipo(modo)) + ")");
}

} // namespace

std::string LeggiFilePassword(const std::filesystem::path &file)
{
    const std::string percorso = file.string();
    // A FIFO would hold open() until a writer came, a device could do
    // anything: refused before opening, and again on what was opened
    // (without waiting: O_NONBLOCK), so a swap in between changes nothing.
    struct stat stato {};
    if (::stat(percorso.c_str(), &stato) != 0)
        FallisciLettura(percorso);
    ControllaRegolare(stato.st_mode, percorso);
    const TDescrittore descrittore(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (descrittore.Fd() < 0)
        FallisciLettura(percorso);
    if (::fstat(descrittore.Fd(), &stato) != 0)
        FallisciLettura(percorso);
    ControllaRegolare(stato.st_mode, percorso);
    // Mode 0640 has the group's read bit and is refused; 0600 has neither bit and passes.
    if ((stato.st_mode & (S_IRGRP | S_IROTH)) != 0)
        throw std::runtime_error("Il file della password " + percorso
                                 + " è leggibile da altri utenti: lo renda leggibile solo dal proprietario"
                                   " (chmod 600 " + percorso + ")");

    std::string contenuto;
    char blocco[512];
    // The bound is tested before each block, so after short reads the content can pass 64 KiB by
    // up to 511 bytes. What follows is left unread, as only the first line matters.
    while (contenuto.size() < 64 * 1024) {
        const ssize_t letti = ::read(descrittore.Fd(), blocco, sizeof blocco);
        // A signal interrupted the read before any byte came: it is tried again.
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti < 0)
            FallisciLettura(percorso);
        if (letti == 0)
            break;
        contenuto.append(blocco, static_cast<std::size_t>(letti));
    }

    // With no newline find gives npos, and the whole content is the line.
    std::string password = contenuto.substr(0, contenuto.find('\n'));
    // Drops the '\r' of a Windows line ending: "abc\r\n" gives "abc".
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    std::fill(contenuto.begin(), contenuto.end(), '\0');
    std::fill(std::begin(blocco), std::end(blocco), '\0');
    // Judged on the first line alone: a file that starts with a blank line is refused too,
    // whatever follows.
    if (password.empty())
        throw std::runtime_error("Il file della password " + percorso + " è vuoto");
    return password;
}
