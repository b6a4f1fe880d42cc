/*
 * Checks the two text forms of a TColor, six hexadecimal digits and the registry's three decimal
 * numbers, each in both directions. The writers are compared with fixed strings and the readers
 * are given texts to accept and to refuse. For each form a last test feeds the writer's output
 * back to the reader, so the two must agree on the order of the channels. The tests share no state
 * and need no order.
 */
#include "colours/testo_colore.h"
#include "desktop/windows/testo_registro.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

TEST(TestoEsadecimaleTest, WritesRedGreenBlueInUpperCase)
{
    // Red is the low byte of a TColor: 0x000080FF holds FF, 80, 00 from the low end up, hence
    // FF8000. Printing the integer as it stands would give 0080FF.
    EXPECT_EQ(TestoEsadecimale(0x000080FF), "FF8000");
    EXPECT_EQ(TestoEsadecimale(0x00FF8000), "0080FF");
    EXPECT_EQ(TestoEsadecimale(0), "000000");
    EXPECT_EQ(TestoEsadecimale(0x00FFFFFF), "FFFFFF");
    // Each channel keeps its leading zero; without it this would read AB0C.
    EXPECT_EQ(TestoEsadecimale(RGBColore(0x0A, 0xB0, 0x0C)), "0AB00C");
}

class HexToColorAccepts : public testing::TestWithParam<std::string> {};

TEST_P(HexToColorAccepts, Orange)
{
    EXPECT_EQ(HexToColor(GetParam()), std::optional<TColor>(0x000080FF));
}

INSTANTIATE_TEST_SUITE_P(Cases, HexToColorAccepts,
                         testing::Values("FF8000", "ff8000", "#ff8000", " #FF8000 ",
                                         "\t#Ff8000\r\n"));

class HexToColorRejects : public testing::TestWithParam<std::string> {};

TEST_P(HexToColorRejects, NotAColour)
{
    EXPECT_EQ(HexToColor(GetParam()), std::nullopt);
}

// "+F8000", "0xFF80" and "FF 800" are six characters long, so a check of the length alone would
// let them through.
INSTANTIATE_TEST_SUITE_P(Cases, HexToColorRejects,
                         testing::Values("#", "", "FF800", "FF80000", "##FF8000", "# FF8000",
                                         "FF 800", "+F8000", "0xFF80", "GG0000", "blue",
                                         "00FF8"));

TEST(HexToColorTest, RoundTripsThroughTestoEsadecimale)
{
    for (const TColor colore : {0x00000000, 0x00FFFFFF, 0x00123456, 0x00A0FF00})
        EXPECT_EQ(HexToColor(TestoEsadecimale(colore)), colore);
}

TEST(ColoreInTestoRegistroTest, WritesDecimalRedGreenBlue)
{
    EXPECT_EQ(ColoreInTestoRegistro(0x000080FF), "255 128 0");
    EXPECT_EQ(ColoreInTestoRegistro(0), "0 0 0");
    EXPECT_EQ(ColoreInTestoRegistro(RGBColore(0, 160, 255)), "0 160 255");
}

struct CasoRegistro {
    std::string testo;
    // nullopt means the text must be refused; 0 is black, a valid colour.
    std::optional<TColor> colore;
};

// GoogleTest finds this by argument-dependent lookup and names the case by its text.
void PrintTo(const CasoRegistro &caso, std::ostream *os)
{
    *os << '"' << caso.testo << '"';
}

class TestoRegistroInColoreTest : public testing::TestWithParam<CasoRegistro> {};

TEST_P(TestoRegistroInColoreTest, ReadsThreeNumbersFrom0To255OrNothing)
{
    EXPECT_EQ(TestoRegistroInColore(GetParam().testo), GetParam().colore) << GetParam().testo;
}

// Between numbers exactly one space is accepted. Leading zeros stay decimal: "08" is 8, though
// invalid as octal. 99999999999 exceeds 32 bits and must not wrap into range.
INSTANTIATE_TEST_SUITE_P(
    Cases, TestoRegistroInColoreTest,
    testing::Values(CasoRegistro{"0 0 0", 0}, CasoRegistro{"255 255 255", 0x00FFFFFF},
                    CasoRegistro{"255 128 0", 0x000080FF}, CasoRegistro{"0 160 255", RGBColore(0, 160, 255)},
                    // Blanks around the value are not part of it.
                    CasoRegistro{"0 160 255 ", RGBColore(0, 160, 255)},
                    CasoRegistro{"  0 160 255\t\r\n", RGBColore(0, 160, 255)},
                    CasoRegistro{"007 08 9", RGBColore(7, 8, 9)},
                    // Anything else is not a colour.
                    CasoRegistro{"300 0 0", std::nullopt}, CasoRegistro{"256 0 0", std::nullopt},
                    CasoRegistro{"-1 0 0", std::nullopt}, CasoRegistro{"+1 0 0", std::nullopt},
                    CasoRegistro{"10 20", std::nullopt}, CasoRegistro{"1 2 3 4", std::nullopt},
                    CasoRegistro{"a b c", std::nullopt}, CasoRegistro{"abc", std::nullopt},
                    CasoRegistro{"0,160,255", std::nullopt}, CasoRegistro{"0  0 0", std::nullopt},
                    CasoRegistro{"0\t0 0", std::nullopt}, CasoRegistro{"$FF 0 0", std::nullopt},
                    CasoRegistro{"0x10 0 0", std::nullopt}, CasoRegistro{"99999999999 0 0", std::nullopt},
                    CasoRegistro{"", std::nullopt}, CasoRegistro{"   ", std::nullopt}));

TEST(ColoreInTestoRegistroTest, ReadsBackAsTheSameColour)
{
    // 0x00123456 has three different channels, "86 52 18", so a swap on one side shows.
    for (const TColor colore : {0x00000000, 0x00FFFFFF, 0x00123456, 0x00A0FF00})
        EXPECT_EQ(TestoRegistroInColore(ColoreInTestoRegistro(colore)), colore);
}
