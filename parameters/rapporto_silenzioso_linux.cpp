#include "parameters/rapporto_silenzioso.h"

#include <iostream>
#include <string>

// Standard error is a text stream: a plain LF ends a line there.
void SegnalaFallimentoSilenzioso(std::string_view testo)
{
    std::string righe;
    for (std::size_t pos = 0; pos < testo.size(); ++pos) {
        if (testo[pos] == '\r' && pos + 1 < testo.size() && testo[pos + 1] == '\n')
            continue;
        righe += testo[pos];
    }
    std::cerr << righe << std::endl;
}

void SegnalaAvvisoSilenzioso(std::string_view riga)
{
    std::cerr << riga << std::endl;
}

bool ScriviRisposta(std::string_view testo)
{
    std::cout << testo << std::flush;
    return static_cast<bool>(std::cout);
}
