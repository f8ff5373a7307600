#include "display/colour_contrast.h"

#include <gtest/gtest.h>

#include <vector>

namespace rfv {
namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;

TEST(ColourContrast, RatiosOfKnownPairs) {
    EXPECT_NEAR(contrastRatio(kBlack, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(kWhite, kBlack), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0x336699, 0x336699), 1.0, 1e-9);
    // Yellow (red and green) on white, as the band edits showed it.
    EXPECT_NEAR(contrastRatio(0x00FFFF, kWhite), 1.07, 0.01);
    // Red is the low byte: pure red and pure blue differ.
    EXPECT_NEAR(contrastRatio(0x0000FF, kWhite), 4.00, 0.01);
    EXPECT_NEAR(contrastRatio(0xFF0000, kWhite), 8.59, 0.01);
}

TEST(ColourContrast, AReadableFieldIsKeptAnUnreadableOneGivesWayToBlackOrWhite) {
    EXPECT_EQ(readableBackground(kBlack, kWhite), kWhite);
    EXPECT_EQ(readableBackground(0xFF0000, kWhite), kWhite) << "blue reads on white";
    EXPECT_EQ(readableBackground(0x00FFFF, kWhite), kBlack) << "yellow does not";
    EXPECT_EQ(readableBackground(0x00FFFF, 0x202020), 0x202020u);
    EXPECT_EQ(readableBackground(0x404040, kBlack), kWhite);
}

// Every colour a text can be given (the cursor colours are the user's choice):
// a grid through the whole colour cube, the greys, and the preset colours.
TEST(ColourContrast, EveryTextColourReadsOnTheBackgroundItIsGiven) {
    std::vector<Colour> colours = {0xFF0000, 0x00FFFF, 0xFF00FF, 0x00FF00, 0x0000FF,
                                   0xB0B0B0, 0xFFFF00, 0x008080, 0x808000, 0x800080};
    for (Colour grey = 0; grey <= 0xFF; ++grey) colours.push_back(grey * 0x010101);
    std::vector<Colour> steps;
    for (Colour v = 0; v < 0xFF; v += 5) steps.push_back(v);
    steps.push_back(0xFF);
    for (Colour r : steps)
        for (Colour g : steps)
            for (Colour b : steps) colours.push_back(r | g << 8 | b << 16);
    for (Colour field : {kWhite, 0xF0F0F0u, 0x2A2A2Au}) {
        for (Colour text : colours) {
            const double ratio = contrastRatio(text, readableBackground(text, field));
            ASSERT_GE(ratio, kReadableContrast) << std::hex << text << " on " << field;
        }
    }
}

}  // namespace
}  // namespace rfv
