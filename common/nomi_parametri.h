#pragma once

#include <array>

// The names of the command-line parameters, as the parameter list holds them
// (lower case). The command line reads them; the settings store takes the
// connection values from them.
inline constexpr const char *ParametroCodiceUtente = "codice_utente";
inline constexpr const char *ParametroServer = "dbserver";
inline constexpr const char *ParametroAlias = "dbalias";
inline constexpr const char *ParametroUtente = "dbuser";
inline constexpr const char *ParametroPassword = "dbpassword";
// The seconds that opening the connection may wait.
inline constexpr const char *ParametroAttesa = "dbtimeout";

// The five required parameters, in the order the missing-parameter message
// lists them.
inline constexpr std::array<const char *, 5> NomiParametri = {
    ParametroCodiceUtente, ParametroServer, ParametroAlias, ParametroUtente, ParametroPassword,
};

// Further parameters that may be given and are never reported missing.
inline constexpr std::array<const char *, 1> NomiParametriFacoltativi = {
    ParametroAttesa,
};
