#include "parameters/parametri.h"
#include "parameters/file_di_testo.h"

#include "common/errore_sistema.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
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
    TDescrittore(const TDescrittore &) = delete;
    TDescrittore &operator=(const TDescrittore &) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

[[noreturn]] void FallisciLettura(const std::string &nome, const std::string &percorso, int errore)
{
    throw std::runtime_error("Impossibile leggere il " + nome + " " + percorso + ": "
                             + MotivoErroreSistema(static_cast<unsigned long>(errore)));
}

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

void ControllaRegolare(mode_t modo, const std::string &nome, const std::string &percorso)
{
    if (!S_ISREG(modo))
        throw std::runtime_error("Il " + nome + " " + percorso + " non è un file regolare (è "
                                 + DescriviTipoFile(Tipo(modo)) + ")");
}

// A file opened and read whole, up to a bound, with what fstat said of what
// was opened.
struct TLetto {
    std::string Contenuto;
    struct stat Stato {};
};

// A FIFO would hold open() until a writer came, a device could do anything:
// refused before opening, and again on what was opened (without waiting:
// O_NONBLOCK), so a swap in between changes nothing. Nothing when the file
// does not exist and `mancante` allows it. The bytes read go through
// `controlla`, which may refuse the file, before they are read.
template <typename TControllo>
std::optional<TLetto> Leggi(const std::filesystem::path &file, const std::string &nome, std::size_t massimo,
                            bool mancante, TControllo controlla)
{
    const std::string percorso = file.string();
    TLetto letto;
    if (::stat(percorso.c_str(), &letto.Stato) != 0) {
        if (mancante && (errno == ENOENT || errno == ENOTDIR))
            return std::nullopt;
        FallisciLettura(nome, percorso, errno);
    }
    ControllaRegolare(letto.Stato.st_mode, nome, percorso);
    const TDescrittore descrittore(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (descrittore.Fd() < 0)
        FallisciLettura(nome, percorso, errno);
    if (::fstat(descrittore.Fd(), &letto.Stato) != 0)
        FallisciLettura(nome, percorso, errno);
    ControllaRegolare(letto.Stato.st_mode, nome, percorso);
    controlla(letto.Stato, percorso);

    // Room for the whole file as fstat sees it, within the bound: a file of
    // user codes of a large site has megabytes, and a string that grew by
    // copies would cost a logon more than reading it, and leave copies of
    // what it held behind.
    letto.Contenuto.reserve(std::min(static_cast<std::size_t>(std::max<off_t>(letto.Stato.st_size, 0)), massimo) + 1);
    char blocco[64 * 1024];
    for (;;) {
        const ssize_t quanti = ::read(descrittore.Fd(), blocco, sizeof blocco);
        if (quanti < 0 && errno == EINTR)
            continue;
        if (quanti < 0)
            FallisciLettura(nome, percorso, errno);
        if (quanti == 0)
            break;
        if (letto.Contenuto.size() + static_cast<std::size_t>(quanti) > massimo) {
            std::fill(letto.Contenuto.begin(), letto.Contenuto.end(), '\0');
            std::fill(std::begin(blocco), std::end(blocco), '\0');
            throw std::runtime_error("Il " + nome + " " + percorso + " è troppo grande: più di "
                                     + std::to_string(massimo / 1024) + " KiB");
        }
        letto.Contenuto.append(blocco, static_cast<std::size_t>(quanti));
    }
    std::fill(std::begin(blocco), std::end(blocco), '\0');
    return letto;
}

std::string NomeUtente(uid_t uid)
{
    if (const passwd *voce = ::getpwuid(uid))
        return voce->pw_name;
    return "con UID " + std::to_string(uid);
}

// A user private group: named as its owner, with no other members.
bool GruppoDelProprietario(gid_t gid, uid_t proprietario)
{
    const passwd *utente = ::getpwuid(proprietario);
    if (utente == nullptr)
        return false;
    const std::string nomeUtente = utente->pw_name;
    const group *gruppo = ::getgrgid(gid);
    if (gruppo == nullptr || nomeUtente != gruppo->gr_name)
        return false;
    for (char **membro = gruppo->gr_mem; membro != nullptr && *membro != nullptr; ++membro) {
        if (nomeUtente != *membro)
            return false;
    }
    return true;
}

// Only the file's owner may write it, and that owner is root or the user
// running the program: anybody else could change what this user's program
// reads.
void ControllaScrittori(const struct stat &stato, const std::string &nome, const std::string &percorso)
{
    const uid_t io = ::geteuid();
    if (stato.st_uid != 0 && stato.st_uid != io)
        throw std::runtime_error("Il " + nome + " " + percorso + " appartiene all'utente " + NomeUtente(stato.st_uid)
                                 + ", che può cambiarlo per altri utenti: lo renda di root (chown root "
                                 + percorso + ")");
    if ((stato.st_mode & S_IWOTH) != 0)
        throw std::runtime_error("Il " + nome + " " + percorso
                                 + " è scrivibile da tutti gli utenti: lo renda scrivibile solo dal proprietario"
                                   " (chmod go-w " + percorso + ")");
    if ((stato.st_mode & S_IWGRP) != 0 && !GruppoDelProprietario(stato.st_gid, stato.st_uid)) {
        const group *gruppo = ::getgrgid(stato.st_gid);
        throw std::runtime_error("Il " + nome + " " + percorso + " è scrivibile dal gruppo "
                                 + (gruppo ? std::string(gruppo->gr_name) : std::to_string(stato.st_gid))
                                 + ": lo renda scrivibile solo dal proprietario (chmod go-w " + percorso + ")");
    }
}

} // namespace

std::optional<TFileDiTesto> LeggiFileDiTesto(const std::filesystem::path &file, const std::string &nome,
                                             std::size_t massimo, bool)
{
    auto letto = Leggi(file, nome, massimo, true, [&](const struct stat &stato, const std::string &percorso) {
        ControllaScrittori(stato, nome, percorso);
    });
    if (!letto)
        return std::nullopt;
    return TFileDiTesto{std::move(letto->Contenuto), (letto->Stato.st_mode & (S_IRGRP | S_IROTH)) != 0};
}

std::string RimedioPasswordLeggibile(const std::filesystem::path &file)
{
    return "lo renda leggibile solo dal proprietario (chmod 600 " + file.string()
        + "), o tolga DBpassword e usi DBpasswordfile";
}

std::string LeggiFilePassword(const std::filesystem::path &file)
{
    const std::string nome = "file della password";
    auto letto = Leggi(file, nome, 64 * 1024, false, [&](const struct stat &stato, const std::string &percorso) {
        if ((stato.st_mode & (S_IRGRP | S_IROTH)) != 0)
            throw std::runtime_error("Il file della password " + percorso
                                     + " è leggibile da altri utenti: lo renda leggibile solo dal proprietario"
                                       " (chmod 600 " + percorso + ")");
    });
    std::string &contenuto = letto->Contenuto;
    std::string password = contenuto.substr(0, contenuto.find('\n'));
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    std::fill(contenuto.begin(), contenuto.end(), '\0');
    if (password.empty())
        throw std::runtime_error("Il file della password " + file.string() + " è vuoto");
    return password;
}
