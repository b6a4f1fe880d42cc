#pragma once

#include <string>

// The parts of --help that differ by platform, for the program named
// `nome`: the usage lines, the password's parameters, the files, the
// options' forms and an example. Each part is whole lines, ending in a line
// break. One file per platform implements it.
struct TAiutoPiattaforma {
    std::string Utilizzo;
    std::string Password;
    std::string File;
    std::string Opzioni;
    std::string Esempio;
};
TAiutoPiattaforma AiutoPiattaforma(const std::string &nome);
