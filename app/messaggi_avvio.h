#pragma once

#include <string_view>

// The first line of the start-up failure report; the failure's message follows.
inline constexpr std::string_view TestoAvvioFallito = "Impossibile inizializzare Velaturo:\r\n";

// What failed when the connection could not be opened; the reason follows.
inline constexpr std::string_view TestoConnessioneFallita = "Impossibile connettersi al database";
