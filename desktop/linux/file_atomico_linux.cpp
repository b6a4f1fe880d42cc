/*
 * Rewrites a file by replacing it whole, so that a reader finds either the old contents or the
 * new. RiscriviFile resolves links, checks rights, makes the folder, clears abandoned copies, then
 * loops: read, let the caller's function compute the new text, write it to a locked copy in the
 * same folder, and rename the copy over the file if nobody changed it since the read. The identity
 * taken while reading ties the two ends of that loop together. PermessoMancante explains a refused
 * right beforehand, and ProvaRiscrittura runs the caller's function without writing.
 */
#include "desktop/linux/file_atomico_linux.h"

#include "common/errore_sistema.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Another program replacing the file at the same moment, again and again.
constexpr int TentativiMassimi = 20;

// Owns one file descriptor and closes it on destruction; -1 stands for none.
class TDescrittore
{
public:
    explicit TDescrittore(int descrittore = -1) : FDescrittore(descrittore) {}
    ~TDescrittore()
    {
        if (FDescrittore >= 0)
            close(FDescrittore);
    }
    TDescrittore(TDescrittore &&altro) noexcept : FDescrittore(std::exchange(altro.FDescrittore, -1)) {}
    TDescrittore &operator=(TDescrittore &&altro) noexcept
    {
        // The old descriptor moves into the temporary assigned from, whose destructor closes it.
        // When both are -1 nothing is closed, so errno from a failed open is still there to test.
        std::swap(FDescrittore, altro.FDescrittore);
        return *this;
    }
    TDescrittore(const TDescrittore &) = delete;
    TDescrittore &operator=(const TDescrittore &) = delete;

    int Valore() const { return FDescrittore; }
    explicit operator bool() const { return FDescrittore >= 0; }

private:
    int FDescrittore;
};

[[noreturn]] void Fallisci(const std::string &azione, const std::string &percorso, int errore)
{
    throw std::runtime_error("Impossibile " + azione + " " + percorso + ": "
                             + MotivoErroreSistema(static_cast<unsigned long>(errore)));
}

// The folder and the name of a file.
std::pair<std::string, std::string> Dividi(const std::string &percorso)
{
    const auto barra = percorso.rfind('/');
    if (barra == std::string::npos)
        return {".", percorso};
    // A slash at position 0 is the root itself: "/x.conf" gives "/" and "x.conf", where the plain
    // cut would give an empty folder.
    return {barra == 0 ? "/" : percorso.substr(0, barra), percorso.substr(barra + 1)};
}

std::string NomeUtente(uid_t uid)
{
    if (const passwd *voce = getpwuid(uid))
        return voce->pw_name;
    return "con UID " + std::to_string(uid);
}

std::string NomeGruppo(gid_t gid)
{
    if (const group *voce = getgrgid(gid))
        return voce->gr_name;
    return std::to_string(gid);
}

// "rwxr-x---", as ls shows them.
std::string Permessi(mode_t modo)
{
    constexpr struct {
        mode_t bit;
        char lettera;
    } bits[] = {{S_IRUSR, 'r'}, {S_IWUSR, 'w'}, {S_IXUSR, 'x'}, {S_IRGRP, 'r'}, {S_IWGRP, 'w'},
                {S_IXGRP, 'x'}, {S_IROTH, 'r'}, {S_IWOTH, 'w'}, {S_IXOTH, 'x'}};
    std::string testo;
    for (const auto &bit : bits)
        testo += (modo & bit.bit) != 0 ? bit.lettera : '-';
    return testo;
}

// A folder or a file the user needs a right on: nothing when the user has
// it; otherwise which right is missing, on what, and whose it is.
std::optional<std::string> Manca(const std::string &percorso, const struct stat &stato, int diritto)
{
    // AT_EACCESS tests the effective user, the one that a later open or rename is judged by.
    if (faccessat(AT_FDCWD, percorso.c_str(), diritto, AT_EACCESS) == 0)
        return std::nullopt;
    // Saved at once, since the calls that build the message may change errno.
    const int errore = errno;
    const bool cartella = S_ISDIR(stato.st_mode);
    // Other errors, such as a read-only file system, are not about owner and mode, so the system's
    // own reason is given.
    if (errore != EACCES && errore != EPERM)
        return (cartella ? "la cartella " : "il file ") + percorso + ": "
            + MotivoErroreSistema(static_cast<unsigned long>(errore));
    return "l'utente " + NomeUtente(geteuid()) + " non ha il permesso "
        + (diritto == W_OK ? "di scrittura (w)" : "di accesso (x)") + (cartella ? " sulla cartella " : " sul file ")
        + percorso + " (proprietario " + NomeUtente(stato.st_uid) + ", gruppo " + NomeGruppo(stato.st_gid) + ", permessi "
        + Permessi(stato.st_mode) + ")";
}

// A settings file kept as a link to another file (a folder of dotfiles) is
// rewritten where it lives, and stays a link.
std::string PercorsoReale(const std::string &percorso)
{
    struct stat stato {};
    // Looks at the last component only; links among the folders are followed by the system calls
    // themselves.
    if (lstat(percorso.c_str(), &stato) != 0 || !S_ISLNK(stato.st_mode))
        return percorso;
    const std::unique_ptr<char, decltype(&std::free)> reale(realpath(percorso.c_str(), nullptr), &std::free);
    // A link that cannot be resolved keeps the path as given.
    return reale ? std::string(reale.get()) : percorso;
}

void CreaCartella(const std::string &cartella)
{
    // Makes each level in turn: "/etc/xdg" tries "/etc", then, with no slash left, the whole path.
    // Levels already there answer EEXIST and are passed over.
    for (std::size_t fine = 1; fine != std::string::npos;) {
        fine = cartella.find('/', fine + 1);
        const std::string parte = cartella.substr(0, fine);
        if (mkdir(parte.c_str(), 0700) != 0 && errno != EEXIST)
            Fallisci("creare la cartella", parte, errno);
    }
}

// The file as it is now, to tell whether another program replaced it.
struct TIdentita {
    bool esiste = false;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t dimensione = 0;
    timespec modifica{};

    bool operator==(const TIdentita &altra) const
    {
        // A file renamed into place normally shows another inode, one rewritten in place another
        // time or size. Two missing files compare equal, as their fields keep the defaults.
        return esiste == altra.esiste && dispositivo == altra.dispositivo && inode == altra.inode
            && dimensione == altra.dimensione && modifica.tv_sec == altra.modifica.tv_sec
            && modifica.tv_nsec == altra.modifica.tv_nsec;
    }
};

TIdentita IdentitaDa(const struct stat &stato)
{
    return {true, stato.st_dev, stato.st_ino, stato.st_size, stato.st_mtim};
}

TIdentita IdentitaAttuale(const std::string &percorso)
{
    struct stat stato {};
    if (stat(percorso.c_str(), &stato) != 0) {
        // Missing is a state and not a failure: it equals the identity Leggi gives for a missing
        // file, and differs once somebody creates one.
        if (errno == ENOENT)
            return {};
        Fallisci("leggere", percorso, errno);
    }
    return IdentitaDa(stato);
}

struct TLettura {
    std::string contenuto;
    TIdentita identita;
    mode_t modo = 0600;
};

TLettura Leggi(const std::string &percorso)
{
    const TDescrittore file(open(percorso.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        // A missing file reads as empty text with mode 0600, the mode it is then created with.
        if (errno == ENOENT)
            return {};
        Fallisci("leggere", percorso, errno);
    }
    struct stat stato {};
    // Taken from the open descriptor, so it describes the very file being read even if the path is
    // replaced meanwhile, and before the reading, so that a write during it shows up as a changed
    // identity.
    if (fstat(file.Valore(), &stato) != 0)
        Fallisci("leggere", percorso, errno);
    TLettura lettura{{}, IdentitaDa(stato), static_cast<mode_t>(stato.st_mode & 07777)};
    char blocco[8192];
    for (;;) {
        const ssize_t letti = read(file.Valore(), blocco, sizeof blocco);
        if (letti == 0)
            break;
        if (letti < 0) {
            if (errno == EINTR)
                continue;
            Fallisci("leggere", percorso, errno);
        }
        lettura.contenuto.append(blocco, static_cast<std::size_t>(letti));
    }
    return lettura;
}

void ScriviTutto(int file, const std::string &testo, const std::string &percorso)
{
    std::size_t scritti = 0;
    while (scritti < testo.size()) {
        // One write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t esito = write(file, testo.data() + scritti, testo.size() - scritti);
        if (esito < 0) {
            if (errno == EINTR)
                continue;
            Fallisci("scrivere", percorso, errno);
        }
        scritti += static_cast<std::size_t>(esito);
    }
}

std::string NomeCasuale(const std::string &prefisso)
{
    static constexpr char cifre[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand generatore{std::random_device{}()};
    // Both bounds are included: 62 characters and the final null make a size of 63, so the last
    // index is 61.
    std::uniform_int_distribution<std::size_t> scelta(0, sizeof cifre - 2);
    std::string nome = prefisso;
    for (int i = 0; i < 8; ++i)
        nome += cifre[scelta(generatore)];
    return nome;
}

// The copies that a process killed half-way left: nobody holds their lock.
void RimuoviCopieAbbandonate(int cartella, const std::string &prefisso)
{
    // closedir closes the descriptor it was given; the duplicate keeps the caller's folder open.
    const int duplicato = dup(cartella);
    if (duplicato < 0)
        return;
    DIR *voci = fdopendir(duplicato);
    if (voci == nullptr) {
        close(duplicato);
        return;
    }
    while (const dirent *voce = readdir(voci)) {
        if (std::strncmp(voce->d_name, prefisso.c_str(), prefisso.size()) != 0)
            continue;
        // O_NOFOLLOW refuses a link of that name, and O_NONBLOCK keeps a named pipe from blocking
        // the open.
        const TDescrittore copia(openat(cartella, voce->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        // A copy still being written is locked by its process, so the attempt fails at once and
        // the copy stays.
        if (copia && flock(copia.Valore(), LOCK_EX | LOCK_NB) == 0)
            unlinkat(cartella, voce->d_name, 0);
    }
    closedir(voci);
}

// The new contents in a file of their own, locked by this process until it
// closes it: unnamed while it is written where the file system allows it,
// then named in the folder, ready to take the file's place.
class TCopia
{
public:
    TCopia(int cartella, const std::string &prefisso, const std::string &percorso)
        : FCartella(cartella), FPercorso(percorso)
    {
        FFile = TDescrittore(openat(cartella, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        FAnonima = static_cast<bool>(FFile);
        // These three errors mean that unnamed files are not available here, and a named one is
        // made below; others are real failures.
        if (!FAnonima && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            Fallisci("scrivere", percorso, errno);
        while (!FAnonima) {
            FNome = NomeCasuale(prefisso);
            // O_EXCL makes a name already taken fail with EEXIST, and another is drawn. Mode 0600
            // keeps the contents private until Scrivi sets the final mode.
            FFile = TDescrittore(openat(cartella, FNome.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
            if (FFile)
                break;
            if (errno != EEXIST)
                Fallisci("scrivere", percorso, errno);
        }
        flock(FFile.Valore(), LOCK_EX);
        FPrefisso = prefisso;
    }
    ~TCopia()
    {
        // Still named means not renamed into place: given up after a failure or for another
        // attempt. An unnamed copy vanishes when its descriptor closes.
        if (!FNome.empty())
            unlinkat(FCartella, FNome.c_str(), 0);
    }
    TCopia(const TCopia &) = delete;
    TCopia &operator=(const TCopia &) = delete;

    void Scrivi(const std::string &contenuto, mode_t modo)
    {
        ScriviTutto(FFile.Valore(), contenuto, FPercorso);
        // The data reaches the disk before the rename, so that a crash cannot leave the file's
        // name on contents never stored. fchmod sets the exact mode, which the umask does not
        // reduce.
        if (fchmod(FFile.Valore(), modo) != 0 || fsync(FFile.Valore()) != 0)
            Fallisci("scrivere", FPercorso, errno);
        while (FAnonima) {
            const std::string nome = NomeCasuale(FPrefisso);
            const std::string proprio = "/proc/self/fd/" + std::to_string(FFile.Valore());
            // Gives the unnamed file a name through its entry in /proc; without AT_SYMLINK_FOLLOW
            // the link would be made to that entry and not to the file.
            if (linkat(AT_FDCWD, proprio.c_str(), FCartella, nome.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                FNome = nome;
                break;
            }
            if (errno != EEXIST)
                Fallisci("scrivere", FPercorso, errno);
        }
    }

    // The copy takes the file's place; the folder's entry is flushed too.
    void Sostituisci(const std::string &nomeFile)
    {
        if (renameat(FCartella, FNome.c_str(), FCartella, nomeFile.c_str()) != 0)
            Fallisci("scrivere", FPercorso, errno);
        // The copy's name no longer exists, so the destructor must not try to remove it.
        FNome.clear();
        if (fsync(FCartella) != 0)
            Fallisci("scrivere", FPercorso, errno);
    }

private:
    int FCartella;
    std::string FPercorso;
    std::string FPrefisso;
    TDescrittore FFile;
    bool FAnonima = false;
    std::string FNome;
};

} // namespace

std::optional<std::string> PermessoMancante(const std::string &indicato)
{
    const std::string percorso = PercorsoReale(indicato);
    const std::string cartella = Dividi(percorso).first;
    // From the file's folder up: "/etc/xdg/x.conf" gives "/etc/xdg", "/etc", "/". A relative path
    // ends at ".".
    std::vector<std::string> strada{cartella};
    while (strada.back() != "/" && strada.back() != ".")
        strada.push_back(Dividi(strada.back()).first);

    // From the root down, as far as the folders exist.
    std::optional<std::pair<std::string, struct stat>> ultima;
    for (auto passo = strada.rbegin(); passo != strada.rend(); ++passo) {
        struct stat stato {};
        if (stat(passo->c_str(), &stato) != 0 || !S_ISDIR(stato.st_mode))
            break; // missing, it is made; anything else the write reports
        if (auto mancante = Manca(*passo, stato, X_OK))
            return mancante;
        // Ends as the deepest folder that exists, the one where missing folders or the copy will
        // be made, hence the write right asked of it below.
        ultima.emplace(*passo, stato);
    }
    if (!ultima)
        return std::nullopt;
    if (auto mancante = Manca(ultima->first, ultima->second, W_OK))
        return mancante;
    struct stat stato {};
    // A rename needs rights on the folder alone; this test keeps a file that the user may not
    // write from being replaced all the same.
    if (ultima->first == cartella && stat(percorso.c_str(), &stato) == 0 && S_ISREG(stato.st_mode))
        return Manca(percorso, stato, W_OK);
    return std::nullopt;
}

void RiscriviFile(const std::string &indicato, const TModificaFile &modifica)
{
    const std::string percorso = PercorsoReale(indicato);
    // Comes before anything is created, so a refusal leaves no new folder behind.
    if (const auto mancante = PermessoMancante(percorso))
        throw std::runtime_error("Impossibile scrivere " + percorso + ": " + *mancante);
    const auto [nomeCartella, nomeFile] = Dividi(percorso);
    CreaCartella(nomeCartella);
    const TDescrittore cartella(open(nomeCartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!cartella)
        Fallisci("scrivere", percorso, errno);
    // The leading dot hides the copies, and the file's name in the prefix keeps the clean-up away
    // from copies of other files.
    const std::string prefisso = "." + nomeFile + ".velaturo-";
    RimuoviCopieAbbandonate(cartella.Valore(), prefisso);

    for (int tentativo = 1;; ++tentativo) {
        const TLettura lettura = Leggi(percorso);
        // May run once per attempt, each time on freshly read text, so its result must depend on
        // that text and not on an earlier call.
        const std::optional<std::string> nuovo = modifica(lettura.contenuto);
        // No text means nothing to change: the file keeps its contents and its time.
        if (!nuovo)
            return;
        TCopia copia(cartella.Valore(), prefisso, percorso);
        copia.Scrivi(*nuovo, lettura.modo);
        // Another program wrote the file meanwhile: its change is kept, and
        // ours is made again on top of it.
        if (IdentitaAttuale(percorso) != lettura.identita && tentativo < TentativiMassimi)
            continue;
        // Reached when the file is still as it was read, or at attempt 20 whatever its state,
        // which ends the loop. Attempts 1 to 19 that find a change drop their copy and read again.
        copia.Sostituisci(nomeFile);
        return;
    }
}

void ProvaRiscrittura(const std::string &indicato, const TModificaFile &modifica)
{
    // The new text is discarded; what matters is an exception from the reading or from the
    // function, which reaches the caller as it would in RiscriviFile.
    modifica(Leggi(PercorsoReale(indicato)).contenuto);
}
