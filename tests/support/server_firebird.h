#pragma once

#include <map>
#include <string>

// The test server that the Firebird fixture started, as the project's
// scripts describe it; plain C++, so that the tests of every platform share it.

// A file of the build folder: the program, or a service script's state.
// The tests get the folder from VELATURO_BUILD_DIR.
std::string PercorsoServizio(const std::string &relativo);

// Reads the "export NAME=VALUE" lines that the service scripts write.
std::map<std::string, std::string> LeggiFileAmbiente(const std::string &percorso);

struct TServerFirebird {
    std::string server;   // "127.0.0.1/PORT"
    std::string alias;
    std::string aliasVuoto; // a database without TABX
    std::string aliasCharSmallint; // TABX with CHAR texts and a SMALLINT user code
    std::string utente;   // full rights on TABX
    std::string password;
    std::string utenteSolaLettura;
    std::string passwordSolaLettura;
    std::string passwordSysdba;

    // The program's parameter text for a user code and database login.
    std::string Parametri(const std::string &codiceUtente, const std::string &dbuser,
                          const std::string &dbpassword) const;
    std::string Parametri(const std::string &codiceUtente) const;
};

// The test server that the Firebird fixture started.
const TServerFirebird &ServerFirebird();
