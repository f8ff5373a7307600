/*
 * Drives the waterfall model with sweeps of known levels and checks the rows it keeps, their
 * colours and the hover text. A sweep goes into the history first and the history's newest entry
 * is then handed to the model, which answers whether it started over. Rows are addressed from the
 * newest, row 0, backwards. Settings limits, palette names and palette tables are checked without
 * a model.
 */
#include "history/waterfall.h"

#include <gtest/gtest.h>

#include "sweeps.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// The model is built on the history, so the history must stay declared first: members are
// constructed in order of declaration and destroyed in reverse.
struct Fall {
    Fall() : history(8 << 20), model(history) {}
    // Every point of the sweep gets the same level, so column 0 is enough to tell which sweep a
    // row holds. restarted keeps the answer for the latest sweep alone.
    void add(const SweepShape& shape, float level, std::int64_t t = 0) {
        history.add(t, shape, flat(shape.points, level));
        restarted = model.add(history.newest());
    }
    SweepHistory history;
    WaterfallModel model;
    bool restarted = false;
};

}  // namespace

// Newest first, at most the rows kept, only of the current segment; the ring
// slot of a row is fixed while newer rows come.
TEST(Waterfall, RowsAreTheNewestSweepsOfTheSegment) {
    Fall f;
    WaterfallSettings s;
    s.rows = 100;
    f.model.setSettings(s);
    for (int n = 0; n < 150; ++n) {
        f.add(shapeOf(251), float(-n));
        // The first sweep counts as a restart too, since there was no segment before it.
        EXPECT_EQ(f.restarted, n == 0);
    }
    EXPECT_EQ(f.model.rowCount(), 100);
    EXPECT_EQ(f.model.columns(), 251);
    EXPECT_FLOAT_EQ(f.model.row(0).levels[0], -149);
    // The levels run from 0 down to -149, so with 100 rows kept the oldest is -149 + 99 = -50.
    EXPECT_FLOAT_EQ(f.model.row(99).levels[0], -50);
    EXPECT_FALSE(f.model.row(100).valid());
    // One more sweep turns row 0 into row 1 in the same slot, while the new row 0 takes the next
    // slot, going back to 0 after 99.
    const int slot = f.model.slotOfRow(0);
    f.add(shapeOf(251), -150);
    EXPECT_EQ(f.model.slotOfRow(1), slot);
    EXPECT_EQ(f.model.slotOfRow(0), (slot + 1) % 100);

    f.add(shapeOf(1001), -1);
    EXPECT_TRUE(f.restarted) << "another shape: the waterfall starts over";
    EXPECT_EQ(f.model.rowCount(), 1);
    EXPECT_EQ(f.model.columns(), 1001);
}

// The range is set, never taken from the data: the reference's screen while
// following it, the manual edges otherwise; a new range recolours the rows
// already there.
TEST(Waterfall, TheColourRangeIsExplicitAndRecoloursEveryRow) {
    Fall f;
    SweepShape shape = shapeOf(11);
    shape.topLevel = -10;  // 10 dB/div: the screen reaches down to -90
    // The loudest sweep is added last, which makes it row 0 and the -90 sweep row 3.
    for (float level : {-90.0f, -50.0f, -10.0f, 5.0f}) f.add(shape, level);
    EXPECT_EQ(f.model.colourRange(), (ColourRange{-90, -10}));
    EXPECT_EQ(f.model.colourIndex(-90), 0);
    // -50 lies halfway up the 80 dB range: (-50 + 90) / 80 = 0.5, the middle of the indices 0 to
    // 255. A missing level gives -1, which is no table index, so callers must test for it.
    EXPECT_EQ(f.model.colourIndex(-50), 128);
    EXPECT_EQ(f.model.colourIndex(5), 255) << "above the top: the top colour";
    EXPECT_EQ(f.model.colourIndex(kNaN), -1);

    std::vector<PaletteColour> row(11);
    f.model.colourRow(3, row, 0x123456);  // the -90 sweep
    EXPECT_EQ(row[0], paletteTable(Palette::Classic)[0]);
    WaterfallSettings manual;
    manual.followReference = false;
    manual.top = -80;
    manual.bottom = -100;
    manual.palette = Palette::Grey;
    // No sweep is added after this, so the new colours come from the levels already kept. In -100
    // to -80 the -90 sweep moves from the bottom colour to the middle one, 128.
    f.model.setSettings(manual);
    EXPECT_EQ(f.model.colourRange(), (ColourRange{-100, -80}));
    f.model.colourRow(3, row, 0x123456);
    EXPECT_EQ(row[0], paletteTable(Palette::Grey)[128]);
    f.model.colourRow(0, row, 0x123456);
    EXPECT_EQ(row[0], 0xFFFFFFu) << "grey's top";
}

TEST(Waterfall, SettingsAreKeptToTheirRanges) {
    struct Case {
        WaterfallSettings in;
        int rows;
        double top, bottom;
    };
    auto settings = [](int rows, double top, double bottom) {
        WaterfallSettings s;
        s.rows = rows;
        s.top = top;
        s.bottom = bottom;
        return s;
    };
    // The edges are limited to +-300 first and then kept at least 1 dB apart. Equal edges at -50
    // raise the top to -49; at 300 the top has no room, so the bottom drops to 299. A top that is
    // not a number becomes 0.
    const Case cases[] = {
        {settings(50, 0, -80), 100, 0, -80},        {settings(9000, 0, -80), 5000, 0, -80},
        {settings(500, 400, -400), 500, 300, -300}, {settings(500, -50, -50), 500, -49, -50},
        {settings(500, 300, 300), 500, 300, 299},   {settings(500, std::nan(""), -80), 500, 0, -80},
    };
    for (const Case& c : cases) {
        const WaterfallSettings s = c.in.clamped();
        EXPECT_EQ(s.rows, c.rows);
        EXPECT_DOUBLE_EQ(s.top, c.top);
        EXPECT_DOUBLE_EQ(s.bottom, c.bottom);
    }
    WaterfallSettings bad;
    bad.palette = static_cast<Palette>(9);
    EXPECT_EQ(bad.clamped().palette, Palette::Classic);
    Palette p = Palette::Classic;
    // Case does not matter, but the whole name has to match: "Hotter" is refused although it
    // begins with "Hot".
    EXPECT_TRUE(paletteOfName("hot", p));
    EXPECT_EQ(p, Palette::Hot);
    EXPECT_FALSE(paletteOfName("Hotter", p));
}

TEST(Waterfall, HoverTellsTimeFrequencyAndLevel) {
    Fall f;
    SweepShape shape = shapeOf(1001);
    std::vector<float> v = flat(1001, -45.2f);
    v[7] = kNaN;
    f.history.add(1714564803250, shape, v);  // 2024-05-01 12:00:03.250
    f.model.add(f.history.newest());
    // Point 500 of 1001 is the 1 GHz centre. Point 475 is 25 steps of 20 kHz below it, 999.5 MHz;
    // point 7 is 493 steps below, 990.14 MHz.
    const auto h = f.model.hover(0, 475);
    ASSERT_TRUE(h.valid);
    EXPECT_DOUBLE_EQ(h.frequencyHz, 999.5e6);
    EXPECT_EQ(f.model.hoverText(0, 475), "2024-05-01 12:00:03.250  999.5000M  -45.20 dBm");
    EXPECT_EQ(f.model.hoverText(0, 7), "2024-05-01 12:00:03.250  990.1400M  no level");
    EXPECT_EQ(f.model.hoverText(1, 0), "");
    EXPECT_EQ(f.model.hoverText(0, 1001), "");
    // 100000 ms after the first sweep, which the description shows as 00:01:40.
    f.history.add(1714564903250, shape, v);
    f.model.add(f.history.newest());
    EXPECT_EQ(f.model.description(), "2 rows over 00:01:40");
}

// The table's end entries must equal the end stops exactly, so blending between stops may not
// shift the outermost colours.
TEST(Waterfall, PalettesRunFromTheirFirstStopToTheirLast) {
    for (int p = 0; p < kPalettes; ++p) {
        const auto palette = static_cast<Palette>(p);
        const auto stops = paletteStops(palette);
        EXPECT_EQ(paletteTable(palette).front(), stops.front().colour) << paletteName(palette);
        EXPECT_EQ(paletteTable(palette).back(), stops.back().colour) << paletteName(palette);
    }
}
