/*
 * Splits, trims, parses and escapes text byte by byte, without regard to the locale. UTF-8 passes
 * through whole because the characters looked for are all ASCII, and only the cut in
 * TestoLeggibile has to look for character boundaries.
 */
#include "common/testo.h"

#include <algorithm>
#include <limits>

namespace {

bool ECarattereDaTogliere(char c)
{
    // Without the cast, where char is signed, the bytes of accented UTF-8 letters would be
    // negative and count as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

// Each turn of the loop reads one item and then at most one separator, so pos must be inside the
// text whenever a turn begins. A quote counts only as the first character of an item: a"b c" gives
// a"b and c".
std::vector<TVoceTesto> DividiSuSpaziConPosizioni(std::string_view testo, std::string_view separatori)
{
    std::vector<TVoceTesto> voci;
    if (testo.empty())
        return voci;

    std::size_t pos = 0;
    while (true) {
        TVoceTesto voce{{}, pos, pos};
        if (testo[pos] == '"') {
            ++pos;
            // A quoted part that is never closed runs to the end of the text.
            while (pos < testo.size()) {
                if (testo[pos] == '"') {
                    if (pos + 1 < testo.size() && testo[pos + 1] == '"') {
                        voce.Testo += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                voce.Testo += testo[pos++];
            }
        } else {
            const std::size_t fine = std::min(testo.find_first_of(separatori, pos), testo.size());
            voce.Testo.assign(testo.substr(pos, fine - pos));
            pos = fine;
        }
        voce.Fine = pos;
        voci.push_back(std::move(voce));

        if (pos == testo.size())
            break;
        // No separator is required after a closing quote: "a"b gives a at [0, 3) and b at [3, 4).
        if (separatori.find(testo[pos]) != std::string_view::npos) {
            ++pos;
            // A separator at the very end still owes an empty item, added here because another
            // turn would read past the text: "a " gives a and an empty item at [2, 2).
            if (pos == testo.size()) {
                voci.push_back({{}, pos, pos});
                break;
            }
        }
    }
    return voci;
}

std::vector<std::string> DividiSuSpazi(std::string_view testo)
{
    std::vector<std::string> voci;
    for (TVoceTesto &voce : DividiSuSpaziConPosizioni(testo))
        voci.push_back(std::move(voce.Testo));
    return voci;
}

std::string TogliSpazi(std::string_view testo)
{
    return std::string(VistaSenzaSpazi(testo));
}

std::string_view VistaSenzaSpazi(std::string_view testo)
{
    std::size_t inizio = 0;
    std::size_t fine = testo.size();
    while (inizio < fine && ECarattereDaTogliere(testo[inizio]))
        ++inizio;
    // Stopping at inizio makes a text of blanks alone an empty view.
    while (fine > inizio && ECarattereDaTogliere(testo[fine - 1]))
        --fine;
    return testo.substr(inizio, fine - inizio);
}

std::int32_t LeggiIntero(std::string_view testo)
{
    std::size_t pos = 0;
    while (pos < testo.size() && testo[pos] == ' ')
        ++pos;

    bool negativo = false;
    if (pos < testo.size() && (testo[pos] == '+' || testo[pos] == '-')) {
        negativo = testo[pos] == '-';
        ++pos;
    }

    int base = 10;
    auto resto = testo.substr(pos);
    if (resto.starts_with('$') || resto.starts_with('x') || resto.starts_with('X')) {
        base = 16;
        pos += 1;
    } else if (resto.starts_with("0x") || resto.starts_with("0X")) {
        base = 16;
        pos += 2;
    }

    // A sign or a hex prefix with no digits after it also ends here.
    if (pos == testo.size())
        return 0;

    // Decimal values must fit a signed 32-bit integer; hex values may use
    // all 32 bits and wrap, so "$FFFFFFFF" is -1.
    const std::uint64_t limite = base == 16
        ? std::numeric_limits<std::uint32_t>::max()
        : static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + (negativo ? 1 : 0);
    std::uint64_t valore = 0;
    for (; pos < testo.size(); ++pos) {
        const int cifra = ValoreCifraEsadecimale(testo[pos]);
        // The digit helper also accepts a to f, so the comparison with the base is what rejects
        // them in a decimal number.
        if (cifra < 0 || cifra >= base)
            return 0;
        valore = valore * base + static_cast<std::uint64_t>(cifra);
        // Checking after every digit keeps valore within 32 bits before the next multiplication,
        // so the 64-bit sum cannot overflow however long the text is.
        if (valore > limite)
            return 0;
    }

    const auto bit = static_cast<std::uint32_t>(valore);
    // Negating as unsigned avoids signed overflow for the lowest value: -2147483648 arrives as
    // 0x80000000 and stays so.
    return static_cast<std::int32_t>(negativo ? 0u - bit : bit);
}

int ValoreCifraEsadecimale(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string MinuscoloAscii(std::string_view testo)
{
    std::string risultato(testo);
    for (char &c : risultato) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return risultato;
}

bool InterruttoreAcceso(std::string_view testo)
{
    return TogliSpazi(testo) == "1";
}

std::string TestoLeggibile(std::string_view testo, std::size_t massimo)
{
    std::size_t taglio = std::min(testo.size(), massimo);
    // testo[taglio] is the first byte left out; while it is a UTF-8 continuation byte the cut
    // would split a character, so it moves back. With massimo 1, "è" (C3 A8) is cut at 0 and only
    // the ellipsis remains.
    while (taglio > 0 && taglio < testo.size() && (static_cast<unsigned char>(testo[taglio]) & 0xC0) == 0x80)
        --taglio;
    std::string leggibile;
    for (const char carattere : testo.substr(0, taglio)) {
        const auto codice = static_cast<unsigned char>(carattere);
        // Escapes are added after the cut, so the result can be longer than massimo: a tab becomes
        // the four characters \x09.
        if (codice < 0x20 || codice == 0x7F) {
            constexpr char cifre[] = "0123456789ABCDEF";
            leggibile += std::string("\\x") + cifre[codice >> 4] + cifre[codice & 0xF];
        } else {
            leggibile += carattere;
        }
    }
    return taglio < testo.size() ? leggibile + "…" : leggibile;
}

