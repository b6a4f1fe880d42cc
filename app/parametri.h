#pragma once

#include "common/lista_parametri.h"
#include "common/nomi_parametri.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Splits the parameter text into name/value pairs: a word that spells one of
// the names (in any case) starts a parameter, the words after it up to
// the next name are its value. An empty value removes the name; the last
// occurrence of a name wins.
TListaParametri DividiParametri(std::string_view testo);

// The parameters of the first command-line argument; throws
// std::runtime_error with the usage text when there is no argument, or with
// the list of missing names.
TListaParametri AnalizzaParametri(const std::optional<std::string_view> &primoArgomento);

// The user code of "codice_utente"; 0 when it is not a 32-bit integer.
std::int32_t LeggiCodiceUtente(const TListaParametri &parametri);
