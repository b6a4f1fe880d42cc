#pragma once

#include "parameters/file_parametri.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the parameters take from the process and the system it runs on. One
// file per platform implements it.

// ISC_PASSWORD as the process was started with it, when set and not empty.
// The first call takes it out of the process's environment, so that nothing
// the program or a library starts inherits the password; call it before any
// other thread runs (Linux: before the libraries start, with the arguments'
// protection).
const std::optional<std::string> &PasswordDellAmbiente();
// The same taking out, by the C library alone and giving nothing back: for
// the executable's pre-initialisers, which run before the C++ library starts
// and get the environment's array as their third argument (before the C
// library has set `environ`); null for the current environment.
void PrendiPasswordDellAmbiente(char **ambiente = nullptr);
// For the copy of this layer in a module that the program loads (the window,
// on Linux), whose environment the program has emptied already: the value
// the program took (null for none) stands in for the environment's. Does
// nothing once this copy has its value.
void RiceviPasswordDellAmbiente(const char *password);

// The login name of the user the process runs as, from the system's user
// database rather than from variables that the starter may set (Linux: the
// effective user's entry; Windows: the user of the process's token). Nothing
// when the system cannot tell.
std::optional<std::string> LoginDelProcesso();

// Whether two login names name the same user: spelled alike on Linux; alike
// but for case on Windows, whose user names ignore it.
bool StessoLogin(std::string_view a, std::string_view b);

// The parameter files, in the order they are read: the site's, then the
// user's (Linux: /etc/velaturo/parametri, then $XDG_CONFIG_HOME or
// ~/.config, then velaturo/parametri; Windows: %ProgramData% and %APPDATA%,
// then Velaturo\parametri).
std::vector<TFileParametri> FileParametriDelProcesso();

// The site's file of user codes by login name (Linux: /etc/velaturo/utenti;
// Windows: %ProgramData%\Velaturo\utenti); nothing when the system gives no
// such folder.
std::optional<std::filesystem::path> FileUtentiDelProcesso();

// The user's home folder, for a password file written "~/...".
std::optional<std::string> CasaDelProcesso();

// Text in the system's ANSI code page, as UTF-8, for a text file that is
// not UTF-8 (Windows); nothing on Linux, where text files are UTF-8.
std::optional<std::string> TestoDaCodificaLocale(std::string_view testo);
