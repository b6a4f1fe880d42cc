#pragma once

#include <filesystem>
#include <utility>

// A parameter file and whose it is: the site's is read by every user.
struct TFileParametri {
    TFileParametri(std::filesystem::path percorso, bool delSito = false)
        : Percorso(std::move(percorso)), DelSito(delSito)
    {
    }
    std::filesystem::path Percorso;
    bool DelSito = false;
};
