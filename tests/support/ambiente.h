#pragma once

#include <map>
#include <optional>
#include <string>

// The services the tests run against, as the project's scripts started them.

// A file of the build folder: the program, or a service script's state.
// The tests get the folder from VELATURO_BUILD_DIR.
std::string PercorsoServizio(const std::string &relativo);

// Reads the "export NAME=VALUE" lines that the service scripts write.
std::map<std::string, std::string> LeggiFileAmbiente(const std::string &percorso);

struct TServerFirebird {
    std::string server;   // "127.0.0.1/PORT"
    std::string alias;
    std::string aliasVuoto; // a database without TABX
    std::string aliasLegacy; // TABX with CHAR texts and a SMALLINT user code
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

// The address of a session bus that the xfconf fixture started: the plain
// one, or the one whose desktop settings are locked. Nothing when the
// fixture does not run.
std::optional<std::string> BusXfconf(bool bloccato = false);

// Points GSettings at a keyfile in a fresh temporary folder, X at the test
// display if the Xvfb fixture runs, and the session bus at the xfconf
// fixture's if it runs (else at none), for this process and its children.
// The session names no desktop. Must run before anything touches GSettings.
class TAmbienteDesktop
{
public:
    TAmbienteDesktop();
    ~TAmbienteDesktop();
    TAmbienteDesktop(const TAmbienteDesktop &) = delete;
    TAmbienteDesktop &operator=(const TAmbienteDesktop &) = delete;

    static const std::string &CartellaConfigurazione();
    // A session bus address where no bus listens.
    static std::string NessunBus();
    static std::string FileKeyfile();

private:
    std::string FCartella;
};

// primary-color as the keyfile holds it ("#rrggbb"), or nothing.
std::optional<std::string> ColoreNelKeyfile();
// Writes the keyfile with this primary-color, or with no entry.
void ScriviKeyfile(const std::optional<std::string> &colore);

// Sets an environment variable, or removes it, until destroyed.
class TVariabileAmbiente
{
public:
    TVariabileAmbiente(const char *nome, const std::optional<std::string> &valore);
    ~TVariabileAmbiente();
    TVariabileAmbiente(const TVariabileAmbiente &) = delete;
    TVariabileAmbiente &operator=(const TVariabileAmbiente &) = delete;

private:
    const char *FNome;
    std::optional<std::string> FPrecedente;
};
