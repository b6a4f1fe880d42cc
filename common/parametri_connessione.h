#pragma once

#include <string>

// Seconds that opening the connection may wait for the server, unless the
// parameter "dbtimeout" says otherwise, and the most it may say.
inline constexpr int AttesaConnessionePredefinita = 10;
inline constexpr int AttesaConnessioneMassima = 300;

// The settings database's connection as the parameters give it, read and
// checked once by the command line: the settings store takes it as it is.
struct TParametriConnessione {
    std::string Server;   // "dbserver": host or host/port
    std::string Alias;    // "dbalias": alias or path on that server
    std::string Utente;   // "dbuser", else ISC_USER
    std::string Password; // "dbpassword", else the password file, else ISC_PASSWORD
    int AttesaSecondi = AttesaConnessionePredefinita; // "dbtimeout"
};
