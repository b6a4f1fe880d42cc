#pragma once

#include <string>

// Setting names in TABX.
inline constexpr const char *ImpostazioneColoreCorvida = "ColoreFondoCorvida";
inline constexpr const char *ImpostazioneAssegnazioneAutomatica =
    "ColoreFondoAssegnaAutomaticamenteFondoCorvida";

// A user's two settings as they are stored: "" where there is no row.
struct TImpostazioniLette {
    std::string ColoreCorvida;
    std::string AssegnazioneAutomatica;
};

// Where the current user's settings are kept. The real one is TABX
// (TArchivioTABX); the tests give the state one kept in memory.
class TArchivioImpostazioni
{
public:
    virtual ~TArchivioImpostazioni() = default;

    // Where the settings are, for messages: "Database server:alias, utente
    // LOGIN".
    virtual std::string Descrizione() const = 0;

    // Opens the way to the settings. Throws std::runtime_error with where
    // and why.
    virtual void Apri() = 0;

    // The user's two settings, read together.
    virtual TImpostazioniLette Leggi() = 0;

    // Each stores one setting's text for the user.
    virtual void SalvaColoreCorvida(const std::string &testo) = 0;
    virtual void SalvaAssegnazioneAutomatica(const std::string &testo) = 0;
};
