#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by the command line and the registry colour text.

// Splits at every single space: "a  b" gives "a", "", "b"; a leading or
// trailing space gives an empty first or last item; "" gives no items.
// An item that starts with a double quote runs to the next lone double
// quote ("" inside stands for one) and splitting resumes right after it.
std::vector<std::string> DividiSuSpazi(std::string_view testo);

// One item of the space split with where it was written: the bytes
// [Inizio, Fine) of the text, quotes included.
struct TVoceTesto {
    std::string Testo;
    std::size_t Inizio = 0;
    std::size_t Fine = 0;
};
// The same split at every single character of `separatori` (" " for the
// space split; the parameters split at " \t").
std::vector<TVoceTesto> DividiSuSpaziConPosizioni(std::string_view testo, std::string_view separatori = " ");

// Removes leading and trailing characters with codes 0 to 32.
std::string TogliSpazi(std::string_view testo);
// The same as a view into `testo`.
std::string_view VistaSenzaSpazi(std::string_view testo);

// Reads a signed 32-bit integer: optional leading spaces, an optional sign,
// then decimal digits, or hex digits after "$", "x" or "0x". Anything else,
// or a value outside the 32-bit range, gives 0.
std::int32_t LeggiIntero(std::string_view testo);

// The value of a hex digit (0-9, A-F, a-f), or -1 for any other character.
int ValoreCifraEsadecimale(char c);

// Whether a stored switch is on: "1", with or without blanks around it (a
// CHAR column pads it, some tools add them), as the colour is trimmed.
bool InterruttoreAcceso(std::string_view testo);

// A text as a person can read it in one line of a message: control
// characters as \xNN, and cut past `massimo` bytes where a character starts,
// with "…" after it.
std::string TestoLeggibile(std::string_view testo, std::size_t massimo = 40);

// Lower-cases the ASCII letters A to Z only.
std::string MinuscoloAscii(std::string_view testo);
