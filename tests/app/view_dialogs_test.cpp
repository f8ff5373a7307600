// The rules of the View menu's dialogs and of Export Range.
#include "app/view_dialogs.h"

#include <gtest/gtest.h>

#include "history/recording.h"
#include "history/sweep_history.h"

using namespace rfv;

// Whole numbers out of range are moved to the nearest limit, so 1 becomes 2 and 9999 becomes 256.
// Text that is not entirely a whole number is refused, and the count stays at the 16 it started
// with; 4x is not read as 4.
TEST(ViewDialogs, AverageCountTakesAWholeNumberKeptTo2To256) {
    struct Case {
        const char* typed;
        bool accepted;
        int count;
    };
    const Case cases[] = {{"8", true, 8},      {" 64 ", true, 64}, {"1", true, 2},
                          {"9999", true, 256}, {"-3", true, 2},    {"", false, 16},
                          {"12.5", false, 16}, {"ten", false, 16}, {"4x", false, 16}};
    for (const Case& c : cases) {
        AverageCountDialog d(16);
        EXPECT_EQ(d.text(), "16");
        d.setText(c.typed);
        // An empty result means accepted; otherwise it holds the text to show.
        const auto refused = d.confirm();
        EXPECT_EQ(!refused, c.accepted) << c.typed;
        EXPECT_EQ(d.count(), c.count) << c.typed;
        EXPECT_EQ(refused.value_or(""),
                  c.accepted ? "" : "Enter a whole number of sweeps from 2 to 256.");
    }
    // The constructor applies the same limits to the count it is given.
    EXPECT_EQ(AverageCountDialog(900).text(), "256");
}

TEST(ViewDialogs, WaterfallSettingsCheckTheManualRange) {
    WaterfallSettings current;
    current.rows = 700;
    WaterfallSettingsDialog d(current);
    EXPECT_EQ(d.rowsText(), "700");
    EXPECT_TRUE(d.followChecked());
    EXPECT_FALSE(d.manualEditsEnabled());
    EXPECT_EQ(d.topText(), "0.0");
    EXPECT_EQ(d.bottomText(), "-80.0");
    EXPECT_EQ(WaterfallSettingsDialog::paletteNames(),
              (std::vector<std::string>{"Classic", "Grey", "Hot", "Ocean"}));

    d.setTopText("abc");
    EXPECT_FALSE(d.confirm()) << "the manual edges are not read while following";
    d.checkFollow(false);
    EXPECT_TRUE(d.manualEditsEnabled());
    // Set again so the check does not depend on what the accepted confirm left in the field.
    d.setTopText("abc");
    EXPECT_EQ(d.confirm(), "Enter the top and the bottom as levels in dB.");
    d.setTopText("-60");
    // Here the bottom lies 0.5 dB above the top, so the order is wrong as well as the distance.
    d.setBottomText("-59.5");
    EXPECT_EQ(d.confirm(), "The bottom of the range must lie at least 1 dB below its top.");
    // Numbers beyond the limits are accepted and moved: -1000 becomes -300 and 20 rows become 100.
    // Only text that is no number is refused, as "many" shows below.
    d.setBottomText("-1000");
    d.setRowsText("20");
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(d.settings().rows, 100);
    EXPECT_DOUBLE_EQ(d.settings().bottom, -300);
    EXPECT_EQ(d.rowsText(), "100") << "the dialog shows what it took";
    d.setRowsText("many");
    EXPECT_EQ(d.confirm(), "Enter the rows kept as a whole number from 100 to 5000.");
}

TEST(ViewDialogs, StoreHoldOffersOnlyHoldsWithSweeps) {
    // The flags stand for Max, Min and Average in that order, so Max is the disabled one.
    StoreHoldDialog d({false, true, true}, 10);
    EXPECT_EQ(d.checkedHold(), HoldKind::Min) << "the first hold held";
    EXPECT_EQ(d.trace(), 0) << "after Trace 10 comes Trace 1";
    d.checkHold(HoldKind::Max);
    EXPECT_EQ(d.checkedHold(), HoldKind::Min) << "a disabled radio takes no click";
    d.checkHold(HoldKind::Average);
    EXPECT_EQ(d.checkedHold(), HoldKind::Average);
    // Outside the ten traces, so the selection stays where it was.
    d.selectTrace(12);
    EXPECT_EQ(d.trace(), 0);
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(StoreHoldDialog({false, false, false}, 1).confirm(), "Choose the hold to store.");
    EXPECT_EQ(StoreHoldDialog::holdText(HoldKind::Average), "Average");
}

TEST(ViewDialogs, ExportRangeStaysInsideTheRecording) {
    std::vector<std::uint8_t> bytes;
    RecordingWriter w;
    ASSERT_TRUE(w.open(memoryRecordingSink(bytes)));
    SweepHistory h(1 << 20);
    SweepShape shape;
    shape.points = 3;
    for (int n = 0; n < 5; ++n) {
        h.add(1714564800000 + 250 * n, shape, std::vector<float>(3, -10.0f));
        // Writes the sweep as the history holds it, so the recording carries the time given to
        // add.
        w.add(h.newest(), 0);
    }
    w.close();
    RecordingReader reader;
    ASSERT_TRUE(reader.open(memoryRecordingSource(bytes)));
    // Indexes count from zero, so with five sweeps the requested 99 becomes 4. That sweep was
    // taken 4 x 250 = 1000 ms after the first, which gives the end time below.
    ExportRangeDialog d(reader, 1, 99);
    EXPECT_EQ(d.first(), 1u);
    EXPECT_EQ(d.last(), 4u);
    EXPECT_EQ(d.firstText(), "2024-05-01 12:00:00.250 UTC");
    EXPECT_EQ(d.lastText(), "2024-05-01 12:00:01.000 UTC");
    EXPECT_FALSE(d.confirm());
    // The setters leave a reversed range of 3 to 2 alone; confirm is where it is refused.
    d.setFirst(3);
    d.setLast(2);
    EXPECT_EQ(d.confirm(), "The range ends before it starts.");
    EXPECT_EQ(ExportRangeDialog::formatText(ExportFormat::RtlPower), "rtl_power CSV");
}
