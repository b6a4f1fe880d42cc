#pragma once

#include <array>

// The names of the command-line parameters, as the parameter list holds them
// (lower case). The command line reads them once, into typed values.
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

// Further names the parameter text may hold: recognised like the five, but
// never reported missing.
//   dbpasswordfile: a file, readable only by its owner, that holds the
//                   password when the text has no dbpassword; "~/" at its
//                   start stands for the user's home folder.
//   dbtimeout:      the seconds that opening the connection may wait, 1 to
//                   300.
//   mantieni_immagine: 1 keeps a picture the desktop draws when the colour
//                   is assigned (the colour goes behind it), 0 (the default)
//                   turns it off so that the colour shows.
inline constexpr const char *ParametroFilePassword = "dbpasswordfile";
inline constexpr const char *ParametroMantieniImmagine = "mantieni_immagine";
inline constexpr std::array<const char *, 3> NomiParametriFacoltativi = {
    ParametroFilePassword,
    ParametroAttesa,
    ParametroMantieniImmagine,
};
