/*
 * Keeps name=value pairs in a vector searched from the start, which suits a short list and
 * preserves the order of insertion.
 */
#include "parameters/lista_parametri.h"

#include "common/testo.h"

#include <algorithm>

namespace {

bool StessoNome(std::string_view a, std::string_view b)
{
    return MinuscoloAscii(a) == MinuscoloAscii(b);
}

} // namespace

void TListaParametri::Imposta(std::string_view nome, std::string_view valore)
{
    const auto voce = std::find_if(FVoci.begin(), FVoci.end(),
                                   [&](const auto &v) { return StessoNome(v.first, nome); });
    // Replacing a value keeps the entry's place and its first spelling of the name; removing a
    // name and setting it again moves it to the end.
    if (valore.empty()) {
        if (voce != FVoci.end())
            FVoci.erase(voce);
    } else if (voce != FVoci.end()) {
        voce->second = valore;
    } else {
        FVoci.emplace_back(nome, valore);
    }
}

std::optional<std::string> TListaParametri::Valore(std::string_view nome) const
{
    for (const auto &[n, v] : FVoci) {
        if (StessoNome(n, nome))
            return v;
    }
    return std::nullopt;
}

std::vector<std::string> TListaParametri::Righe() const
{
    std::vector<std::string> righe;
    for (const auto &[n, v] : FVoci)
        righe.push_back(n + "=" + v);
    return righe;
}
