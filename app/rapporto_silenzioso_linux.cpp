/*
 * Writes the text to standard error, flushed before the caller can exit.
 */
#include "app/rapporto_silenzioso.h"

#include <iostream>

void SegnalaFallimentoSilenzioso(std::string_view testo)
{
    std::cerr << testo << std::endl;
}
