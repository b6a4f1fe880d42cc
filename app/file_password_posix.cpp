/*
 * Reads the database password from the first line of a file. It accepts only a regular file that
 * neither group nor others may read, and ends either with a non-empty password or with an
 * exception. The descriptor is held by an object that closes it, so the throws along the way need
 * no clean-up of their own.
 */
#include "app/parametri.h"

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

class TDescrittore
{
public:
    explicit TDescrittore(int fd) : FFd(fd) {}
    ~TDescrittore()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    // A copy would close the same descriptor a second time.
    TDescrittore(const TDescrittore &) = delete;
    TDescrittore &operator=(const TDescrittore &) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

// Has to be called directly after the failed call, because the message takes its reason from
// errno.
[[noreturn]] void FallisciLettura(const std::string &percorso)
{
    throw std::runtime_error("Impossibile leggere il file della password " + percorso + ": "
                             + std::strerror(errno));
}

} // namespace

std::string LeggiFilePassword(const std::filesystem::path &file)
{
    const std::string percorso = file.string();
    const TDescrittore descrittore(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (descrittore.Fd() < 0)
        FallisciLettura(percorso);

    // Checked on the file actually opened, so a rename in between changes nothing.
    struct stat stato {};
    if (::fstat(descrittore.Fd(), &stato) != 0)
        FallisciLettura(percorso);
    if (!S_ISREG(stato.st_mode))
        throw std::runtime_error("Il file della password " + percorso + " non è un file regolare");
    // Mode 0640 has the group's read bit and is refused; 0600 passes.
    if ((stato.st_mode & (S_IRGRP | S_IROTH)) != 0)
        throw std::runtime_error("Il file della password " + percorso
                                 + " è leggibile da altri utenti: lo renda leggibile solo dal proprietario"
                                   " (chmod 600 " + percorso + ")");

    std::string contenuto;
    char blocco[512];
    // The limit is tested before each read of up to 512 bytes, so the text can pass 65536 bytes by
    // at most 511.
    while (contenuto.size() < 64 * 1024) {
        const ssize_t letti = ::read(descrittore.Fd(), blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti < 0)
            FallisciLettura(percorso);
        if (letti == 0)
            break;
        contenuto.append(blocco, static_cast<std::size_t>(letti));
    }

    // Without a line break the whole text is taken. "abc\r\nxyz" gives "abc", as the carriage
    // return is removed next.
    std::string password = contenuto.substr(0, contenuto.find('\n'));
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    std::fill(contenuto.begin(), contenuto.end(), '\0');
    std::fill(std::begin(blocco), std::end(blocco), '\0');
    if (password.empty())
        throw std::runtime_error("Il file della password " + percorso + " è vuoto");
    return password;
}
