/*
 * Checks how the Linux desktop colour is read, written and resolved, through the session's
 * settings, the keyfile on disk and the pixel of the X root window. A TColor keeps red in its low
 * byte, so "#ff8000" is 0x000080FF, while the settings hold #rrggbb text. Each test sets the
 * stored colour before it reads it back.
 */
#include "colours/colore_hex.h"
#include "tests/support/desktop_sessione.h"
#include "colours/sfondo_desktop.h"
#include "tests/support/ambiente.h"
#include "tests/support/desktop_test.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(LeggiColoreFondoLinuxTest, ReadsPrimaryColorOrBlack)
{
    for (const auto &[testo, colore] : std::vector<std::pair<std::string, TColor>>{
             {"#ff8000", 0x000080FF}, {"#FF8000", 0x000080FF}, {"#000000", 0},
             {"#ffffff", 0x00FFFFFF}, {"rgb(255,128,0)", 0}, {"orange", 0}, {"", 0}}) {
        ImpostaPrimaryColor(testo);
        // value_or(0) makes a missing colour and black look the same, so the unreadable texts
        // expect 0.
        EXPECT_EQ(ColoreDesktopSessione().value_or(0), colore) << testo;
    }
}

TEST(ScriviColoreFondoLinuxTest, StoresForLaterLogonsAndShowsOnTheRootWindow)
{
    ASSERT_TRUE(DisplayDisponibile());
    for (const TColor colore : {RGBColore(255, 128, 0), RGBColore(0, 160, 255), RGBColore(0, 0, 0)}) {
        AssegnaColoreDesktop(colore);
        EXPECT_EQ(PixelRadice(), colore);
        EXPECT_EQ(ColoreDesktopSessione().value_or(0), colore);
    }
    // The keyfile on disk is what a later logon reads.
    EXPECT_EQ(ColoreNelKeyfile(), "#000000");
    AssegnaColoreDesktop(RGBColore(0x12, 0xAB, 0xEF));
    EXPECT_EQ(ColoreNelKeyfile(), "#12abef");
}

TEST(ColorToRGBLinuxTest, ResolvesSystemColourReferences)
{
    ImpostaPrimaryColor("#123456");
    EXPECT_EQ(ColorToRGB(0x00345678), 0x00345678);
    // 0x80000001 resolves to the desktop's stored colour, set above, while 0x8000000F gives a
    // fixed grey.
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000001)), RGBColore(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x8000000F)), RGBColore(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF0000FF)), 0);
    EXPECT_EQ(ColorToHex(static_cast<TColor>(0x80000001)), "123456");

    AssegnaColoreDesktop(static_cast<TColor>(0x8000000F));
    EXPECT_EQ(ColoreNelKeyfile(), "#f0f0f0");
}
