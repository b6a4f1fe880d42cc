#include "desktop/windows/testo_registro.h"

#include "common/testo.h"

#include <optional>
#include <string>
#include <string_view>

std::string ColoreInTestoRegistro(TColor colore)
{
    return std::to_string(Rosso(colore)) + ' ' + std::to_string(Verde(colore)) + ' '
        + std::to_string(Blu(colore));
}

namespace {

// One number from 0 to 255 in decimal digits, leading zeros allowed.
std::optional<int> LeggiComponente(std::string_view testo)
{
    if (testo.empty())
        return std::nullopt;
    int valore = 0;
    for (const char cifra : testo) {
        if (cifra < '0' || cifra > '9')
            return std::nullopt;
        valore = valore * 10 + (cifra - '0');
        if (valore > 255)
            return std::nullopt;
    }
    return valore;
}

} // namespace

std::optional<TColor> TestoRegistroInColore(std::string_view testo)
{
    const std::string numeri = TogliSpazi(testo);
    std::string_view resto = numeri;
    int componenti[3];
    for (int i = 0; i < 3; ++i) {
        const auto spazio = resto.find(' ');
        const bool ultimo = i == 2;
        if (ultimo != (spazio == std::string_view::npos))
            return std::nullopt;
        const auto componente = LeggiComponente(resto.substr(0, spazio));
        if (!componente)
            return std::nullopt;
        componenti[i] = *componente;
        resto = ultimo ? std::string_view() : resto.substr(spazio + 1);
    }
    return RGBColore(componenti[0], componenti[1], componenti[2]);
}
