/*
 * Compares exported sweeps character by character with the expected CSV and rtl_power text. Sweeps
 * go into a SweepHistory first; exportSweeps then turns a range of ids into text, while
 * SweepTextWriter appends one sweep at a time to a string.
 */
#include "history/sweep_export.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "history/sweep_history.h"
#include "sweeps.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// Three points 10 MHz apart around 1 GHz.
SweepShape threePoints() {
    return shapeOf(3);
}

// The program's own locale may write numbers with a decimal comma.
struct GermanNumbers {
    // Passing null only asks for the current locale. The answer is copied into a string because a
    // later setlocale call may overwrite it.
    GermanNumbers() : old(std::setlocale(LC_ALL, nullptr)) {
        ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanNumbers() { std::setlocale(LC_ALL, old.c_str()); }
    std::string old;
    bool ok = false;
};

}  // namespace

TEST(SweepExport, CsvHasFrequenciesThenATimedRowPerSweep) {
    GermanNumbers german;
    SweepHistory h(1 << 20);
    h.add(1714564803250, threePoints(), std::vector<float>{-45.2f, kNaN, -3.456f});
    h.add(1714564803350, threePoints(), std::vector<float>{-100.004f, -0.5f, 0});
    SweepShape other = threePoints();
    // The changed centre makes a new shape, so a second frequency row must appear, with the half
    // hertz kept.
    other.centerHz = 2.5e9 + 0.5;
    h.add(1714564803450, other, std::vector<float>{-1, -2, -3});
    // Ids start at 1 and both ends are included. A missing point becomes an empty field.
    EXPECT_EQ(exportSweeps(h, 1, 3, ExportFormat::Csv),
              "Time (UTC),990000000,1000000000,1010000000\r\n"
              "2024-05-01T12:00:03.250Z,-45.20,,-3.46\r\n"
              "2024-05-01T12:00:03.350Z,-100.00,-0.50,0.00\r\n"
              "Time (UTC),2490000000.5,2500000000.5,2510000000.5\r\n"
              "2024-05-01T12:00:03.450Z,-1.00,-2.00,-3.00\r\n");
    // The upper frequency lies one step past the last point: 990 MHz + 3 x 10 MHz = 1020 MHz.
    EXPECT_EQ(exportSweeps(h, 2, 2, ExportFormat::RtlPower),
              "2024-05-01, 12:00:03, 990000000, 1020000000, 10000000.00, 1, -100.00, -0.50, "
              "0.00\n");
    EXPECT_EQ(exportSweeps(h, 4, 9, ExportFormat::Csv), "") << "no such sweeps";
}

TEST(SweepExport, TheWriterTakesOneSweepAtATime) {
    SweepHistory h(1 << 20);
    // One writer serves all three sweeps and remembers the shape, so the frequencies appear only
    // once.
    SweepTextWriter writer(ExportFormat::Csv);
    std::string out;
    for (int n = 0; n < 3; ++n) {
        // For n = 0 the level is negative zero, which must still be written as 0.00 without a
        // sign.
        h.add(n * 1000, threePoints(), flat(3, -float(n)));
        writer.append(h.newest(), out);
    }
    EXPECT_EQ(out,
              "Time (UTC),990000000,1000000000,1010000000\r\n"
              "1970-01-01T00:00:00.000Z,0.00,0.00,0.00\r\n"
              "1970-01-01T00:00:01.000Z,-1.00,-1.00,-1.00\r\n"
              "1970-01-01T00:00:02.000Z,-2.00,-2.00,-2.00\r\n");
}
