/*
 * Turns the raw bytes of a text file into numbered UTF-8 lines, each carrying a description of
 * what is wrong with it. PerOgniRigaDiTesto chooses the decoding from the opening bytes, converts
 * the whole text when it is not UTF-8, and passes the result to Righe, which cuts it, checks it
 * and calls back line by line. RigheDiTesto runs the same path and keeps copies. Bad input does
 * not stop the reading: it ends up in a line's Difetto.
 */
#include "parameters/file_di_testo.h"

#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

// Whether the bytes are UTF-8 as the standard defines it: no overlong
// forms, no surrogates, nothing above U+10FFFF.
bool EUtf8(std::string_view testo)
{
    std::size_t i = 0;
    while (i < testo.size()) {
        const auto c = static_cast<unsigned char>(testo[i]);
        std::size_t seguenti = 0;
        std::uint32_t minimo = 0;
        std::uint32_t codice = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could start only overlong forms, and F5 upwards only codes above U+10FFFF, so
        // these lead bytes fall through to the refusal.
        if (c >= 0xC2 && c <= 0xDF) {
            seguenti = 1;
            minimo = 0x80;
            codice = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            seguenti = 2;
            minimo = 0x800;
            codice = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            seguenti = 3;
            minimo = 0x10000;
            codice = c & 0x07;
        } else {
            return false;
        }
        // The count left includes the lead byte: E2 with one byte after it leaves 2, not more than
        // seguenti = 2, and is refused before the loop reads past the end.
        if (testo.size() - i <= seguenti)
            return false;
        for (std::size_t k = 1; k <= seguenti; ++k) {
            const auto s = static_cast<unsigned char>(testo[i + k]);
            if ((s & 0xC0) != 0x80)
                return false;
            codice = (codice << 6) | (s & 0x3F);
        }
        // The lead byte alone does not settle this: E0 80 80 decodes to 0, below 0x800, and F4 90
        // 80 80 to 0x110000.
        if (codice < minimo || codice > 0x10FFFF || (codice >= 0xD800 && codice <= 0xDFFF))
            return false;
        i += seguenti + 1;
    }
    return true;
}

// Does not check the code: Utf16InUtf8 keeps lone surrogates out, and a pair gives at most
// 0x10FFFF. U+00E8 becomes C3 A8.
void AggiungiUtf8(std::string &testo, std::uint32_t codice)
{
    if (codice < 0x80) {
        testo += static_cast<char>(codice);
    } else if (codice < 0x800) {
        testo += static_cast<char>(0xC0 | (codice >> 6));
        testo += static_cast<char>(0x80 | (codice & 0x3F));
    } else if (codice < 0x10000) {
        testo += static_cast<char>(0xE0 | (codice >> 12));
        testo += static_cast<char>(0x80 | ((codice >> 6) & 0x3F));
        testo += static_cast<char>(0x80 | (codice & 0x3F));
    } else {
        testo += static_cast<char>(0xF0 | (codice >> 18));
        testo += static_cast<char>(0x80 | ((codice >> 12) & 0x3F));
        testo += static_cast<char>(0x80 | ((codice >> 6) & 0x3F));
        testo += static_cast<char>(0x80 | (codice & 0x3F));
    }
}

// UTF-16 (after its mark) as UTF-8. Each line that cannot be converted
// (a lone surrogate, an odd last byte) is marked by a NUL, which the check
// for control characters then reports on that line.
std::string Utf16InUtf8(std::string_view byte, bool bigEndian)
{
    std::string testo;
    testo.reserve(byte.size());
    // Reads two bytes, so each caller first makes sure that i + 1 is inside the text.
    const auto unita = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(byte[i]);
        const auto b = static_cast<unsigned char>(byte[i + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    std::size_t i = 0;
    for (; i + 1 < byte.size(); i += 2) {
        const std::uint32_t u = unita(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < byte.size()) {
            const std::uint32_t v = unita(i + 2);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step here and the
                // loop's own pass over both units.
                AggiungiUtf8(testo, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Only the lone unit is consumed; the next is decoded by itself, so a line end after it
        // still counts.
        if (u >= 0xD800 && u <= 0xDFFF)
            testo += '\0';
        else
            AggiungiUtf8(testo, u);
    }
    // The loop stops one byte short of the end exactly when the length is odd.
    if (i < byte.size())
        testo += '\0';
    return testo;
}

std::string Esadecimale(unsigned char c)
{
    char testo[8];
    std::snprintf(testo, sizeof testo, "0x%02X", c);
    return testo;
}

// The lines of `testo`. `controllaUtf8` flags each line that is not UTF-8:
// for a text that is UTF-8 as a whole, which one pass over it tells, there
// is none to look for.
void Righe(std::string_view testo, bool controllaUtf8, const std::function<void(TVistaRiga &)> &perRiga)
{
    // One object serves all the lines; the callback may move Difetto out, because it is cleared
    // before the next use.
    TVistaRiga riga;
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        std::size_t fine = testo.find('\n', inizio);
        // Taken before the CR is trimmed from fine: in "a\r\nb" the LF is at 2, the next line
        // starts at 3 and the text ends at 1. A final LF adds no empty line, while blank lines in
        // between are numbered and reported.
        const std::size_t seguente = fine == std::string_view::npos ? testo.size() : fine + 1;
        if (fine == std::string_view::npos)
            fine = testo.size();
        if (fine > inizio && testo[fine - 1] == '\r')
            --fine;
        ++riga.Numero;
        riga.Testo = testo.substr(inizio, fine - inizio);
        riga.Difetto.clear();
        for (const char c : riga.Testo) {
            const auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 && c != '\t') || u == 0x7F) {
                riga.Difetto = "contiene un carattere di controllo (" + Esadecimale(u) + ")";
                break;
            }
        }
        // A control character found above takes precedence. Lines can be checked separately
        // because an LF byte is not part of any multi-byte UTF-8 sequence.
        if (riga.Difetto.empty() && controllaUtf8 && !EUtf8(riga.Testo))
            riga.Difetto = "non è testo UTF-8 (salvare il file in UTF-8)";
        perRiga(riga);
        inizio = seguente;
    }
}

} // namespace

void PerOgniRigaDiTesto(std::string_view contenuto, const TCodificaLocale &locale,
                        const std::function<void(TVistaRiga &)> &riga)
{
    // UTF-16 returns before the Ctrl-Z is dropped, since there a last byte 1A may be half a
    // character, as in big-endian U+041A. The converted text is a temporary that lives until Righe
    // returns, which bounds the life of the views.
    if (contenuto.starts_with("\xFF\xFE"))
        return Righe(Utf16InUtf8(contenuto.substr(2), false), false, riga);
    if (contenuto.starts_with("\xFE\xFF"))
        return Righe(Utf16InUtf8(contenuto.substr(2), true), false, riga);
    // The end-of-file mark that "copy con" and old DOS editors write.
    if (contenuto.ends_with('\x1A'))
        contenuto.remove_suffix(1);
    if (contenuto.starts_with("\xEF\xBB\xBF")) {
        contenuto.remove_prefix(3);
        // The mark settles the encoding: `locale` is not tried even when some bytes are invalid.
        return Righe(contenuto, !EUtf8(contenuto), riga);
    }
    const bool utf8 = EUtf8(contenuto);
    // An empty std::function would throw if called, hence the test. When it gives no text, control
    // falls to the last call, which flags the bad lines.
    if (!utf8 && locale) {
        if (const std::optional<std::string> testo = locale(contenuto))
            return Righe(*testo, false, riga);
    }
    Righe(contenuto, !utf8, riga);
}

std::vector<TRigaDiTesto> RigheDiTesto(std::string_view contenuto, const TCodificaLocale &locale)
{
    std::vector<TRigaDiTesto> righe;
    PerOgniRigaDiTesto(contenuto, locale, [&](TVistaRiga &riga) {
        // The text is copied because its view ends with the call; the defect can be moved.
        righe.push_back({riga.Numero, std::string(riga.Testo), std::move(riga.Difetto)});
    });
    return righe;
}

namespace {

// Shared by both MessaggioRiga overloads. `nomeFile` follows "del", so it has to be a noun phrase
// that fits there, such as "file dei parametri".
std::string Messaggio(std::size_t numero, const std::string &difetto, const std::string &nomeFile,
                      const std::filesystem::path &file)
{
    return "Riga " + std::to_string(numero) + " del " + nomeFile + " " + file.string() + " non valida: " + difetto;
}

} // namespace

std::string MessaggioRiga(const TRigaDiTesto &riga, const std::string &nomeFile, const std::filesystem::path &file)
{
    return Messaggio(riga.Numero, riga.Difetto, nomeFile, file);
}

std::string MessaggioRiga(const TVistaRiga &riga, const std::string &nomeFile, const std::filesystem::path &file)
{
    return Messaggio(riga.Numero, riga.Difetto, nomeFile, file);
}
