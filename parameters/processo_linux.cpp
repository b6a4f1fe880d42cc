/*
 * Answers for Linux what the parameters ask of the process: the password in the environment, the
 * login, and where the files are. PrendiPassword and RiceviPasswordDellAmbiente share one flag and
 * one pointer, and whichever runs first settles the password for good. PasswordDellAmbiente then
 * copies it once into its own static. The flag and pointer have no lock, so the first call belongs
 * before any other thread starts.
 */
#include "parameters/processo.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char **environ;

namespace {

constexpr char VoceIscPassword[] = "ISC_PASSWORD=";
// Counts the "=" but not the final null, so a variable whose name merely begins with ISC_PASSWORD
// does not match.
constexpr std::size_t LunghezzaNome = sizeof VoceIscPassword - 1;

// A variable set to nothing counts as unset. The value is copied because the pointer from getenv
// may not survive a change to the environment.
std::optional<std::string> Variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    if (valore == nullptr || *valore == '\0')
        return std::nullopt;
    return std::string(valore);
}

// Kept apart from the pointer, since a null pointer with the flag set means that the password was
// looked for and not found.
bool PasswordPresa = false;
char *PasswordPresaDallAmbiente = nullptr;

// Only the C library: the first call may come before the C++ library has
// started (the executable's pre-initialisers), when the C library's
// `environ` is not set yet and the array is the one the kernel gave.
const char *PrendiPassword(char **ambiente)
{
    char *&password = PasswordPresaDallAmbiente;
    if (PasswordPresa)
        return password;
    PasswordPresa = true;
    if (ambiente == nullptr)
        return password;

    // Every entry, a repeated one too, leaves the array that children
    // inherit; its bytes, which the kernel shows in /proc/PID/environ, are
    // cleared.
    char **scrivi = ambiente;
    // Compacts the array in place: the write position never passes the read position, so A,
    // ISC_PASSWORD=x, B becomes A, B and the closing null.
    for (char **leggi = ambiente; *leggi != nullptr; ++leggi) {
        char *voce = *leggi;
        if (std::strncmp(voce, VoceIscPassword, LunghezzaNome) != 0) {
            *scrivi++ = voce;
            continue;
        }
        // Copied before the bytes are cleared below; the first entry that is not empty wins. The
        // copy is never freed, as later calls return it.
        if (password == nullptr && voce[LunghezzaNome] != '\0')
            password = ::strdup(voce + LunghezzaNome);
        std::memset(voce, 0, std::strlen(voce));
    }
    *scrivi = nullptr;
    return password;
}

} // namespace

const std::optional<std::string> &PasswordDellAmbiente()
{
    static const std::optional<std::string> password = [] {
        const char *testo = PrendiPassword(environ);
        return testo ? std::optional<std::string>(testo) : std::nullopt;
    }();
    return password;
}

void PrendiPasswordDellAmbiente(char **ambiente)
{
    PrendiPassword(ambiente != nullptr ? ambiente : environ);
}

void RiceviPasswordDellAmbiente(const char *password)
{
    if (PasswordPresa)
        return;
    PasswordPresa = true;
    if (password != nullptr && *password != '\0')
        PasswordPresaDallAmbiente = ::strdup(password);
}

std::optional<std::string> LoginDelProcesso()
{
    long dimensione = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string memoria(dimensione > 0 ? static_cast<std::size_t>(dimensione) : 16384, '\0');
    passwd voce {};
    passwd *trovata = nullptr;
    // The size from sysconf is only a hint and may be -1, so the buffer doubles until the entry
    // fits.
    while (::getpwuid_r(::geteuid(), &voce, memoria.data(), memoria.size(), &trovata) == ERANGE)
        memoria.resize(memoria.size() * 2);
    if (trovata == nullptr || trovata->pw_name == nullptr || *trovata->pw_name == '\0')
        return std::nullopt;
    // pw_name points into memoria, which ends with this function, so the name is copied out.
    return std::string(trovata->pw_name);
}

bool StessoLogin(std::string_view a, std::string_view b)
{
    return a == b;
}

std::vector<TFileParametri> FileParametriDelProcesso()
{
    std::vector<TFileParametri> file{{VELATURO_FILE_PARAMETRI_SITO, true}};
    // HOME is tried only without XDG_CONFIG_HOME; with neither set, the site's file is the only
    // one.
    if (const auto configurazione = Variabile("XDG_CONFIG_HOME"))
        file.push_back(std::filesystem::path(*configurazione) / "velaturo" / "parametri");
    else if (const auto casa = Variabile("HOME"))
        file.push_back(std::filesystem::path(*casa) / ".config" / "velaturo" / "parametri");
    return file;
}

std::optional<std::filesystem::path> FileUtentiDelProcesso()
{
    return std::filesystem::path(VELATURO_FILE_UTENTI);
}

std::optional<std::string> CasaDelProcesso()
{
    return Variabile("HOME");
}

std::optional<std::string> TestoDaCodificaLocale(std::string_view)
{
    return std::nullopt;
}
