#pragma once

#include "tests/support/server_firebird.h"

#include <optional>
#include <string>

// The services the tests run against, as the project's scripts started them.

// The address of a session bus that the xfconf fixture started: the plain
// one, or the one whose desktop settings are locked. Nothing when the
// fixture does not run.
std::optional<std::string> BusXfconf(bool bloccato = false);

// Points GSettings at a keyfile in a fresh temporary folder, X at the test
// display if the Xvfb fixture runs, and the session bus at the xfconf
// fixture's if it runs (else at none), for this process and its children.
// The session is GNOME's: its colour is that of the keyfile.
// Must run before anything touches GSettings.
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
// Writes the keyfile with this primary-color and no picture over it
// (GNOME's picture-options 'none'), or with no entry.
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
