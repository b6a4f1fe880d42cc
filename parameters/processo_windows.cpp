/*
 * Answers for Windows what the parameters ask of the process: the password from the environment,
 * the login, the folders of the files, and text in the local code page. System calls work in
 * UTF-16, and texts are handed on as UTF-8. The password is settled once, at the first call of
 * PasswordDellAmbiente, and kept for the life of the process; a value handed over through
 * RiceviPasswordDellAmbiente must therefore arrive before that call.
 */
#include "parameters/processo.h"

#include "common/utf16_windows.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <lmcons.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

std::optional<std::wstring> VariabileLarga(const wchar_t *nome)
{
    // Without a buffer the call returns the size with the terminator, 0 for a variable that is not
    // set: "abc" gives 4, and an empty value gives 1.
    const DWORD lunghezza = GetEnvironmentVariableW(nome, nullptr, 0);
    if (lunghezza <= 1)
        return std::nullopt;
    std::wstring valore(lunghezza, L'\0');
    // The second call returns the length without the terminator, so the resize drops the extra
    // character.
    valore.resize(GetEnvironmentVariableW(nome, valore.data(), lunghezza));
    if (valore.empty())
        return std::nullopt;
    return valore;
}

// A known folder of the system (not created when missing), or nothing.
std::optional<std::filesystem::path> CartellaNota(REFKNOWNFOLDERID cartella)
{
    wchar_t *dati = nullptr;
    const HRESULT esito = SHGetKnownFolderPath(cartella, 0, nullptr, &dati);
    // Takes ownership at once, so the buffer is released on each return; the path made below has
    // its own copy.
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> libera(dati, CoTaskMemFree);
    if (FAILED(esito) || dati == nullptr || *dati == L'\0')
        return std::nullopt;
    return std::filesystem::path(dati);
}

// %ProgramData%, which holds the site's parameter file and its user codes.
const std::optional<std::filesystem::path> &CartellaDelSito()
{
    // The system is asked once, and the parameter file and the file of user codes share the
    // answer.
    static const std::optional<std::filesystem::path> sito = CartellaNota(FOLDERID_ProgramData);
    return sito;
}

std::optional<std::string> PasswordRicevuta;
// Kept apart from the value, since "received, but there is none" must also stop the environment
// from being read.
bool PasswordGiaRicevuta = false;

} // namespace

const std::optional<std::string> &PasswordDellAmbiente()
{
    static const std::optional<std::string> password = [] {
        // With a value handed over, the environment is neither read nor changed.
        if (PasswordGiaRicevuta)
            return PasswordRicevuta;
        std::optional<std::string> valore;
        if (const auto largo = VariabileLarga(L"ISC_PASSWORD"))
            valore = Utf16InUtf8(*largo);
        // Out of the process's own environment block, which children
        // inherit, and out of the C library's copy of it.
        SetEnvironmentVariableW(L"ISC_PASSWORD", nullptr);
        // An empty value after "=" removes the variable from the C library's copy.
        _wputenv(L"ISC_PASSWORD=");
        return valore;
    }();
    return password;
}

// The array is not used here; the first call of PasswordDellAmbiente does the removal, and the
// password is kept for later calls.
void PrendiPasswordDellAmbiente(char **)
{
    PasswordDellAmbiente();
}

void RiceviPasswordDellAmbiente(const char *password)
{
    // The first value handed over stays, even when it was null or empty and so means no password.
    if (PasswordGiaRicevuta)
        return;
    PasswordGiaRicevuta = true;
    if (password != nullptr && *password != '\0')
        PasswordRicevuta = password;
}

std::optional<std::string> LoginDelProcesso()
{
    wchar_t nome[UNLEN + 1];
    DWORD lunghezza = UNLEN + 1;
    if (!GetUserNameW(nome, &lunghezza) || lunghezza <= 1)
        return std::nullopt;
    // The length returned counts the terminator: "rossi" gives 6, and the view takes 5 characters.
    return Utf16InUtf8(std::wstring_view(nome, lunghezza - 1));
}

bool StessoLogin(std::string_view a, std::string_view b)
{
    // Most logins are ASCII, and for two ASCII texts the comparison below is
    // that of A-Z with a-z: a long file of user codes is looked at without a
    // conversion a line.
    const auto ascii = [](std::string_view testo) {
        return std::all_of(testo.begin(), testo.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // Both texts must be ASCII; otherwise the system compares them in UTF-16, ignoring case there
    // too. "Rossi" and "ROSSI" are the same login.
    if (ascii(a) && ascii(b)) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   const auto minuscolo = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
                   return minuscolo(x) == minuscolo(y);
               });
    }
    const std::wstring primo = Utf8InUtf16(a);
    const std::wstring secondo = Utf8InUtf16(b);
    return CompareStringOrdinal(primo.data(), static_cast<int>(primo.size()), secondo.data(),
                                static_cast<int>(secondo.size()), TRUE)
        == CSTR_EQUAL;
}

// The site's file goes first, so that the user's entries, applied later, override it. A folder the
// system does not give is left out, and the list may be empty.
std::vector<TFileParametri> FileParametriDelProcesso()
{
    std::vector<TFileParametri> file;
    if (const auto &sito = CartellaDelSito())
        file.emplace_back(*sito / L"Velaturo" / L"parametri", true);
    if (const auto utente = CartellaNota(FOLDERID_RoamingAppData))
        file.push_back(*utente / L"Velaturo" / L"parametri");
    return file;
}

std::optional<std::filesystem::path> FileUtentiDelProcesso()
{
    if (const auto &sito = CartellaDelSito())
        return *sito / L"Velaturo" / L"utenti";
    return std::nullopt;
}

std::optional<std::string> CasaDelProcesso()
{
    if (const auto profilo = VariabileLarga(L"USERPROFILE"))
        return Utf16InUtf8(*profilo);
    return std::nullopt;
}

std::optional<std::string> TestoDaCodificaLocale(std::string_view testo)
{
    // The conversion call fails for a length of 0, which would make empty text look like text that
    // cannot be converted.
    if (testo.empty())
        return std::string();
    const int lunghezza = static_cast<int>(testo.size());
    // The first call only counts the UTF-16 units needed. The length is passed explicitly, so no
    // terminator is needed in the text or counted in the result.
    const int necessari = MultiByteToWideChar(CP_ACP, 0, testo.data(), lunghezza, nullptr, 0);
    if (necessari <= 0)
        return std::nullopt;
    std::wstring largo(static_cast<std::size_t>(necessari), L'\0');
    MultiByteToWideChar(CP_ACP, 0, testo.data(), lunghezza, largo.data(), necessari);
    return Utf16InUtf8(largo);
}
