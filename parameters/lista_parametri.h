#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An ordered list of name=value entries. Names compare without regard to
// case; setting a name to empty text removes its entry.
class TListaParametri
{
public:
    void Imposta(std::string_view nome, std::string_view valore);
    std::optional<std::string> Valore(std::string_view nome) const;
    bool Contiene(std::string_view nome) const { return Valore(nome).has_value(); }
    std::vector<std::string> Righe() const; // "name=value", in order

private:
    std::vector<std::pair<std::string, std::string>> FVoci;
};
