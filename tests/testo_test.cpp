/*
 * Pins down the text rules beneath the parameters: splitting at spaces, trimming, reading integers
 * and keeping a list of names and values. Splitting and reading run over tables, where malformed
 * texts matter as much as good ones, because both functions are expected to give a value for them
 * too.
 */
#include "parameters/lista_parametri.h"
#include "common/testo.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Voci = std::vector<std::string>;

struct CasoDivisione {
    std::string testo;
    Voci voci;
};

void PrintTo(const CasoDivisione &caso, std::ostream *os)
{
    *os << '"' << caso.testo << '"';
}

class DividiSuSpaziTest : public testing::TestWithParam<CasoDivisione> {};

TEST_P(DividiSuSpaziTest, DividesAtEverySingleSpace)
{
    EXPECT_EQ(DividiSuSpazi(GetParam().testo), GetParam().voci);
}

// Each space outside quotes separates two items, so a single space gives two empty ones, while an
// empty text gives none. A quote has a meaning at the start of an item: doubled quotes inside
// stand for one, and the closing quote ends the item even without a space, so "ab"cd becomes ab
// and cd. In a"b the quote is plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DividiSuSpaziTest,
    testing::Values(CasoDivisione{"", {}},
                    CasoDivisione{"a", {"a"}},
                    CasoDivisione{"0 0 0", {"0", "0", "0"}},
                    CasoDivisione{"0  0 0", {"0", "", "0", "0"}},
                    CasoDivisione{" a", {"", "a"}},
                    CasoDivisione{"a ", {"a", ""}},
                    CasoDivisione{" ", {"", ""}},
                    CasoDivisione{"a\tb", {"a\tb"}},
                    CasoDivisione{"\"my db\" x", {"my db", "x"}},
                    CasoDivisione{"\"say \"\"hi\"\"\"", {"say \"hi\""}},
                    CasoDivisione{"\"ab\"cd ef", {"ab", "cd", "ef"}},
                    CasoDivisione{"\"open end", {"open end"}},
                    CasoDivisione{"a\"b c", {"a\"b", "c"}}));

TEST(TogliSpaziTest, RemovesControlCharactersAndSpacesAtBothEnds)
{
    EXPECT_EQ(TogliSpazi(" \t\r\n x y \x01"), "x y");
    EXPECT_EQ(TogliSpazi("   "), "");
    EXPECT_EQ(TogliSpazi("\xC3\xA8"), "\xC3\xA8"); // bytes above 127 stay
}

struct CasoIntero {
    std::string testo;
    std::int32_t valore;
};

void PrintTo(const CasoIntero &caso, std::ostream *os)
{
    *os << '"' << caso.testo << '"';
}

class LeggiInteroTest : public testing::TestWithParam<CasoIntero> {};

TEST_P(LeggiInteroTest, ReadsOrFallsBackToZero)
{
    EXPECT_EQ(LeggiIntero(GetParam().testo), GetParam().valore) << GetParam().testo;
}

// Leading spaces, a sign and the prefixes $, x and 0x are accepted; a leading tab or a trailing
// space is not. Hexadecimal may fill all 32 bits, so $FFFFFFFF is -1, while $100000000 needs 33
// bits and gives 0. Decimal 2147483648 is one above the maximum and gives 0 too.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeggiInteroTest,
    testing::Values(CasoIntero{"7", 7}, CasoIntero{"  7", 7}, CasoIntero{"+12", 12},
                    CasoIntero{"-5", -5}, CasoIntero{"007", 7}, CasoIntero{"$1F", 31},
                    CasoIntero{"x1f", 31}, CasoIntero{"X1F", 31}, CasoIntero{"0x10", 16},
                    CasoIntero{"0X10", 16}, CasoIntero{"-$10", -16},
                    CasoIntero{"$FFFFFFFF", -1}, CasoIntero{"$100000000", 0},
                    CasoIntero{"2147483647", 2147483647},
                    CasoIntero{"-2147483648", INT32_MIN}, CasoIntero{"2147483648", 0},
                    CasoIntero{"99999999999999999999", 0}, CasoIntero{"abc", 0},
                    CasoIntero{"", 0}, CasoIntero{"-", 0}, CasoIntero{"$", 0},
                    CasoIntero{"7 ", 0}, CasoIntero{"1.5", 0}, CasoIntero{"\t7", 0}));

TEST(TListaParametriTest, NamesIgnoreCaseAndEmptyValuesRemove)
{
    TListaParametri lista;
    lista.Imposta("dbserver", "a");
    lista.Imposta("dbalias", "b");
    // The new value replaces the old one, but the entry keeps its first spelling and its place.
    lista.Imposta("DBSERVER", "c");
    EXPECT_EQ(lista.Valore("DbServer"), "c");
    EXPECT_EQ(lista.Righe(), (Voci{"dbserver=c", "dbalias=b"}));

    // Removing a name that is not in the list changes nothing.
    lista.Imposta("dbserver", "");
    lista.Imposta("assente", "");
    EXPECT_FALSE(lista.Contiene("dbserver"));
    EXPECT_EQ(lista.Righe(), (Voci{"dbalias=b"}));
}
