/*
 * Wraps one open registry key: static functions open it and hand back an owning, move-only object,
 * whose members read and write text values and whose destructor closes the handle. The key's
 * readable path is built once, at opening, and kept beside the handle so that later errors can
 * name the key. Failed reads and writes end in one shared throwing function, while two of the
 * three ways of opening answer a failure with an empty optional instead.
 */
#include "desktop/windows/chiave_registro_windows.h"

#include "common/errore_sistema.h"

#include <cwchar>
#include <stdexcept>
#include <utility>

namespace {

// Serves the description only; a root outside these four still opens normally and is shown as
// plain HKEY.
std::string NomeRadice(HKEY radice)
{
    if (radice == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (radice == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (radice == HKEY_USERS)
        return "HKEY_USERS";
    if (radice == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    return "HKEY";
}

} // namespace

// Takes over the handle: from here on this object closes it.
TChiaveRegistro::TChiaveRegistro(HKEY handle, std::string descrizione)
    : FHandle(handle)
    , FDescrizione(std::move(descrizione))
{
}

std::optional<TChiaveRegistro> TChiaveRegistro::Apri(HKEY radice, const std::wstring &percorso,
                                                     REGSAM accesso)
{
    HKEY handle = nullptr;
    // The status is dropped here, so a caller cannot tell a missing key from a refused one;
    // ApriSeEsiste keeps the two apart.
    if (RegOpenKeyExW(radice, percorso.c_str(), 0, accesso, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    return TChiaveRegistro(handle, NomeRadice(radice) + '\\' + Utf16InUtf8(percorso));
}

std::optional<TChiaveRegistro> TChiaveRegistro::ApriOCrea(HKEY radice,
                                                          const std::wstring &percorso,
                                                          REGSAM accesso)
{
    HKEY handle = nullptr;
    // Non-volatile, so a key created here outlasts a restart; one that already exists is just
    // opened.
    if (RegCreateKeyExW(radice, percorso.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, accesso,
                        nullptr, &handle, nullptr)
        != ERROR_SUCCESS)
        return std::nullopt;
    return TChiaveRegistro(handle, NomeRadice(radice) + '\\' + Utf16InUtf8(percorso));
}

std::optional<TChiaveRegistro> TChiaveRegistro::ApriSeEsiste(HKEY radice, const std::wstring &percorso,
                                                            REGSAM accesso, const std::string &scopo)
{
    HKEY handle = nullptr;
    const LSTATUS esito = RegOpenKeyExW(radice, percorso.c_str(), 0, accesso, &handle);
    // Built before the status is examined because both the error message and the returned object
    // need it.
    const std::string descrizione = NomeRadice(radice) + '\\' + Utf16InUtf8(percorso);
    if (esito == ERROR_FILE_NOT_FOUND || esito == ERROR_KEY_DELETED)
        return std::nullopt;
    if (esito != ERROR_SUCCESS)
        throw std::runtime_error("Impossibile aprire la chiave " + descrizione + ' ' + scopo + ": "
                                 + MotivoErroreSistema(static_cast<unsigned long>(esito)));
    return TChiaveRegistro(handle, descrizione);
}

// The source is left with a null handle, which its destructor skips; otherwise the key would be
// closed twice.
TChiaveRegistro::TChiaveRegistro(TChiaveRegistro &&altra) noexcept
    : FHandle(std::exchange(altra.FHandle, nullptr))
    , FDescrizione(std::move(altra.FDescrizione))
{
}

TChiaveRegistro &TChiaveRegistro::operator=(TChiaveRegistro &&altra) noexcept
{
    // Without this test, a self-assignment would close the very handle it is about to keep.
    if (this != &altra) {
        if (FHandle)
            RegCloseKey(FHandle);
        FHandle = std::exchange(altra.FHandle, nullptr);
        FDescrizione = std::move(altra.FDescrizione);
    }
    return *this;
}

TChiaveRegistro::~TChiaveRegistro()
{
    if (FHandle)
        RegCloseKey(FHandle);
}

std::optional<std::wstring> TChiaveRegistro::LeggiTesto(const std::wstring &nome) const
{
    // The type filter makes the registry itself refuse any other type.
    const DWORD tipi = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD dimensione = 0;
    // With no buffer, this call only asks for the size, in bytes.
    LSTATUS esito = RegGetValueW(FHandle, nullptr, nome.c_str(), tipi, nullptr, nullptr,
                                 &dimensione);
    std::wstring testo;
    while (esito == ERROR_SUCCESS) {
        // One more character leaves room for a NUL the stored text may lack.
        testo.resize(dimensione / sizeof(wchar_t) + 1);
        // Goes in as the buffer's capacity and comes back as the bytes used: a reported 8 gives 5
        // characters, so 10 bytes are offered.
        dimensione = static_cast<DWORD>(testo.size() * sizeof(wchar_t));
        esito = RegGetValueW(FHandle, nullptr, nome.c_str(), tipi, nullptr, testo.data(),
                             &dimensione);
        if (esito == ERROR_SUCCESS) {
            // Drops the spare characters and the NUL: "abc" in that buffer of 5 is cut to length
            // 3.
            testo.resize(wcsnlen(testo.data(), dimensione / sizeof(wchar_t)));
            return testo;
        }
        // The value grew since its size was asked: try again with the new size.
        if (esito == ERROR_MORE_DATA)
            esito = ERROR_SUCCESS;
    }
    // A deleted key holds no values, as one that was never there.
    if (esito == ERROR_FILE_NOT_FOUND || esito == ERROR_KEY_DELETED)
        return std::nullopt;
    // Reached also when the type filter refuses the value; the call never returns, so no result is
    // needed after it.
    Fallisci("leggere il valore «" + Utf16InUtf8(nome) + "» di", esito);
}

void TChiaveRegistro::ScriviTesto(const std::wstring &nome, const std::wstring &testo)
{
    // The size counts the terminating NUL.
    const auto dimensione = static_cast<DWORD>((testo.size() + 1) * sizeof(wchar_t));
    // Replaces an existing value whatever its type was; "ab" is sent as 6 bytes, an empty text as
    // 2.
    const LSTATUS esito = RegSetValueExW(FHandle, nome.c_str(), 0, REG_SZ,
                                         reinterpret_cast<const BYTE *>(testo.c_str()), dimensione);
    if (esito != ERROR_SUCCESS)
        Fallisci("scrivere il valore «" + Utf16InUtf8(nome) + "» in", esito);
}

// The code comes as a parameter because registry functions return their status rather than set
// GetLastError.
void TChiaveRegistro::Fallisci(const std::string &azione, LSTATUS codice) const
{
    throw std::runtime_error("Impossibile " + azione + ' ' + FDescrizione + ": "
                             + MotivoErroreSistema(static_cast<unsigned long>(codice)));
}
