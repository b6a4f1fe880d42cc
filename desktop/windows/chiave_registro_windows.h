#pragma once

#include "common/utf16_windows.h"

#include <windows.h>

#include <optional>
#include <string>

// An open registry key, closed when the object goes away. Failures to read or
// write a value throw std::runtime_error with the reason (errore_sistema.h).
class TChiaveRegistro
{
public:
    // Opens an existing key; nothing when it does not exist or the registry
    // refuses the access.
    static std::optional<TChiaveRegistro> Apri(HKEY radice, const std::wstring &percorso,
                                               REGSAM accesso);

    // Opens a key, creating it and any missing parent first; nothing when
    // the registry refuses.
    static std::optional<TChiaveRegistro> ApriOCrea(HKEY radice, const std::wstring &percorso,
                                                    REGSAM accesso);

    // Opens an existing key; nothing when it does not exist. Throws
    // "Impossibile aprire la chiave <key path> <scopo>: <reason>" when the
    // registry refuses the access.
    static std::optional<TChiaveRegistro> ApriSeEsiste(HKEY radice, const std::wstring &percorso,
                                                       REGSAM accesso, const std::string &scopo);

    TChiaveRegistro(const TChiaveRegistro &) = delete;
    TChiaveRegistro &operator=(const TChiaveRegistro &) = delete;
    TChiaveRegistro(TChiaveRegistro &&altra) noexcept;
    TChiaveRegistro &operator=(TChiaveRegistro &&altra) noexcept;
    ~TChiaveRegistro();

    // Reads a REG_SZ or REG_EXPAND_SZ value as stored (no expansion); any
    // other type throws. Text stored without its terminating NUL is read
    // whole, and the text ends at the first NUL. Nothing when there is no
    // such value, also when the key was deleted since it was opened.
    std::optional<std::wstring> LeggiTesto(const std::wstring &nome) const;

    // Writes a REG_SZ value.
    void ScriviTesto(const std::wstring &nome, const std::wstring &testo);

    // The key's full path, "HKEY_CURRENT_USER\Control Panel\Desktop".
    const std::string &Descrizione() const { return FDescrizione; }

private:
    TChiaveRegistro(HKEY handle, std::string descrizione);

    // Throws "Impossibile <azione> <key path>: <reason>".
    [[noreturn]] void Fallisci(const std::string &azione, LSTATUS codice) const;

    HKEY FHandle;
    std::string FDescrizione; // the key's full path, for messages
};
