// Markers and the peak search on the main view: what goes out on the line,
// where the cursors go and what the readouts show.
#include <gtest/gtest.h>

#include "app/menu_ids.h"
#include "display/marker_readouts.h"
#include "model/control_ids.h"
#include "model/word_list.h"
#include "wire_view.h"

using namespace rfv;
using namespace rfv::test;

namespace {

constexpr int kDetailed = 1;
constexpr int kSpanZero = 0;
constexpr int kSpanFull = 14;  // KVA710

// Three signals on a 1001-point trace at 20 kHz a point around 1 GHz.
struct Markers : WireView {
    Markers() { trace(kDetailed, {{300, 200}, {600, 150}, {100, 120}}); }
};

}  // namespace

TEST(PeakSearch, PeakThenNextUpToTheEleventhPeak) {
    Markers m;
    m.click(PeakButton);
    EXPECT_EQ(m.wire(), "PKSEARCH01\r\n");
    EXPECT_DOUBLE_EQ(m.cursor(1), 300);
    EXPECT_EQ(m.text(Marker1FrequencyEdit), "996.0000M");
    EXPECT_EQ(m.text(Marker1LevelEdit), "10.0");

    m.click(NextPeakButton);
    EXPECT_EQ(m.wire(), "PKSEARCH02\r\n");
    EXPECT_DOUBLE_EQ(m.cursor(1), 600);
    EXPECT_EQ(m.text(Marker1LevelEdit), "-10.0");
    m.click(NextPeakButton);
    EXPECT_DOUBLE_EQ(m.cursor(1), 100);
    for (int n = 4; n <= 11; ++n) {
        EXPECT_TRUE(m.ctx.form.enabled(NextPeakButton)) << n;
        m.click(NextPeakButton);
    }
    EXPECT_EQ(m.wire(),
              "PKSEARCH03\r\nPKSEARCH04\r\nPKSEARCH05\r\nPKSEARCH06\r\nPKSEARCH07\r\n"
              "PKSEARCH08\r\nPKSEARCH09\r\nPKSEARCH10\r\nPKSEARCH11\r\n");
    EXPECT_DOUBLE_EQ(m.cursor(1), 0) << "no fourth peak";
    EXPECT_FALSE(m.ctx.form.enabled(NextPeakButton)) << "after the tenth Next";

    // Normal peak search enables Next again; it has no twelfth peak to ask for.
    m.click(PeakNormalRadio);
    EXPECT_EQ(m.wire(), "PEAKNORM\r\n");
    ASSERT_TRUE(m.ctx.form.enabled(NextPeakButton));
    m.click(NextPeakButton);
    EXPECT_EQ(m.wire(), "");
    EXPECT_FALSE(m.ctx.form.enabled(NextPeakButton));

    m.click(PeakButton);
    EXPECT_EQ(m.wire(), "PKSEARCH01\r\n");
    EXPECT_TRUE(m.ctx.form.enabled(NextPeakButton));
}

// Peak moves marker 2 only when it is selected in normal mode; the radio
// buttons themselves send nothing.
TEST(PeakSearch, TheSelectedMarkerTakesThePeak) {
    Markers m;
    m.ctx.graph.setCursorX(1, 700);
    m.click(Marker2Radio);
    EXPECT_EQ(m.ctx.display.selectedMarker, 2);
    EXPECT_EQ(m.wire(), "");
    m.click(PeakButton);
    EXPECT_DOUBLE_EQ(m.cursor(2), 300);
    EXPECT_DOUBLE_EQ(m.cursor(1), 700);
    EXPECT_EQ(m.text(Marker2FrequencyEdit), "996.0000M");

    m.ctx.settings.markerMode = kMarkerDelta;
    m.click(NextPeakButton);
    EXPECT_DOUBLE_EQ(m.cursor(1), 600) << "in DELTA marker 1 moves";
    EXPECT_EQ(m.text(Marker1FrequencyEdit), "6.0000M") << "marker 1 less marker 2";
    EXPECT_EQ(m.text(Marker1LevelEdit), "-20.0");
    m.click(Marker1Radio);
    EXPECT_EQ(m.ctx.display.selectedMarker, 1);
}

TEST(PeakZone, ZoneModeEditsAndCursors) {
    Markers m;
    m.port.answers["PKCNTR?\r\n"] = "1012000000\r\n";  // the instrument's own step
    m.port.answers["PKWIDTH?\r\n"] = "2000000\r\n";
    m.ctx.settings.peakZoneCenter = 1.012e9;  // X 1100: right of the graph
    m.ctx.settings.peakZoneWidth = 2e6;
    m.click(PeakZoneRadio);
    EXPECT_EQ(m.wire(), "PEAKZONE\r\n");
    EXPECT_TRUE(m.ctx.graph.cursor(3).visible);
    EXPECT_TRUE(m.ctx.graph.cursor(4).visible);
    EXPECT_FALSE(m.ctx.form.enabled(PeakButton));
    EXPECT_FALSE(m.ctx.form.enabled(NextPeakButton));
    EXPECT_TRUE(m.ctx.form.enabled(ZoneCenterEdit));
    EXPECT_TRUE(m.ctx.form.enabled(ZoneWidthEdit));

    m.commit(ZoneCenterEdit, "1.006G");
    EXPECT_EQ(m.wire(), "PKCNTR1006000000.0000\r\nPKCNTR?\r\n");
    EXPECT_DOUBLE_EQ(m.ctx.settings.peakZoneCenter, 1.012e9) << "the instrument's answer";
    EXPECT_EQ(m.text(ZoneCenterEdit), "1.0120G");

    m.port.answers["PKCNTR?\r\n"] = "1006000000\r\n";
    m.commit(ZoneCenterEdit, "1.006G");  // X 800, 50 points either side
    m.wire();
    EXPECT_EQ(m.ctx.settings.zonePosition, 800);
    EXPECT_EQ(m.ctx.settings.zoneWidth, 50);
    EXPECT_DOUBLE_EQ(m.cursor(3), 850);
    EXPECT_DOUBLE_EQ(m.cursor(4), 750);
    EXPECT_DOUBLE_EQ(m.cursor(1), 800) << "no signal in the zone: its highest point";

    // An empty entry sends the width again exactly; typed widths stop at 3.3 GHz.
    m.ctx.settings.peakZoneWidth = 30e3;
    m.port.answers["PKWIDTH?\r\n"] = "30000\r\n";
    m.commit(ZoneWidthEdit, "");
    EXPECT_EQ(m.wire(), "PKWIDTH30000.0000\r\nPKWIDTH?\r\n");
    EXPECT_EQ(m.text(ZoneWidthEdit), "30.0000k");
    m.port.answers.erase("PKWIDTH?\r\n");
    m.port.replyToOthers = "ERR\r\n";  // the query fails: the typed value stays
    m.commit(ZoneWidthEdit, "5G");
    EXPECT_EQ(m.wire(), "PKWIDTH3300000000.0000\r\nPKWIDTH?\r\n");
    EXPECT_DOUBLE_EQ(m.ctx.settings.peakZoneWidth, 3.3e9);
}

// The zone is searched around its center as set, also when that lies off the
// graph; only the cursors stop at the edge.
TEST(PeakZone, CenterOffTheGraphIsNotMovedOnto) {
    Markers m;
    m.trace(kDetailed, {{5, 60}, {30, 200}});
    m.ctx.settings.peakZoneCenter = 1e9 - 540 * 20e3;  // X -40
    m.ctx.settings.peakZoneWidth = 100 * 20e3;         // 50 points either side
    m.click(PeakZoneRadio);
    EXPECT_EQ(m.ctx.settings.zonePosition, -40);
    EXPECT_DOUBLE_EQ(m.cursor(3), 10);
    EXPECT_DOUBLE_EQ(m.cursor(4), 0);
    EXPECT_DOUBLE_EQ(m.cursor(1), 5) << "the signal at 30 lies outside the zone";
}

// At span ZERO positions are times; a width in Hz there is far wider than
// the trace and stays a sane number of points.
TEST(PeakZone, ZeroSpanWidthsStayWithinTheTrace) {
    Markers m;
    m.ctx.settings.span = kSpanZero;
    m.ctx.settings.sweepTime = 0;  // 10 ms
    m.ctx.settings.peakZoneCenter = 0.005;
    m.ctx.settings.peakZoneWidth = 100e3;
    m.click(PeakZoneRadio);
    EXPECT_EQ(m.ctx.settings.zonePosition, 500);
    EXPECT_EQ(m.ctx.settings.zoneWidth, 2002);
    EXPECT_DOUBLE_EQ(m.cursor(3), 1001);
    EXPECT_DOUBLE_EQ(m.cursor(4), 0);
    EXPECT_DOUBLE_EQ(m.cursor(1), 300);
}

TEST(MarkerEdits, Marker1IsSentMarker2OnlyMoves) {
    Markers m;
    m.port.answers["NORMMKR?\r\n"] = "998000000\r\n";
    m.commit(Marker1FrequencyEdit, "998M");
    EXPECT_EQ(m.wire(), "NORMMKR998000000.0000\r\nNORMMKR?\r\n");
    EXPECT_DOUBLE_EQ(m.cursor(1), 400);
    EXPECT_EQ(m.text(Marker1FrequencyEdit), "998.0000M");
    EXPECT_EQ(m.text(Marker1LevelEdit), "-66.0");

    m.commit(Marker2FrequencyEdit, "1.002G");
    EXPECT_EQ(m.wire(), "");
    EXPECT_DOUBLE_EQ(m.cursor(2), 600);
    EXPECT_EQ(m.text(Marker2LevelEdit), "-10.0");
    m.commit(Marker2FrequencyEdit, "2G");
    EXPECT_DOUBLE_EQ(m.cursor(2), 1001) << "beyond the graph: its edge";
    m.commit(Marker2FrequencyEdit, "");
    EXPECT_EQ(m.text(Marker2FrequencyEdit), "1.0100G");
    EXPECT_DOUBLE_EQ(m.cursor(2), 1001);

    // In DELTA the edit shows and takes marker 1 less marker 2.
    m.ctx.graph.setCursorX(2, 250);  // 995 MHz
    m.ctx.settings.markerMode = kMarkerDelta;
    m.port.answers["NORMMKR?\r\n"] = "997000000\r\n";
    m.commit(Marker1FrequencyEdit, "2M");
    EXPECT_EQ(m.wire(), "NORMMKR997000000.0000\r\nNORMMKR?\r\n");
    EXPECT_DOUBLE_EQ(m.cursor(1), 350);
    EXPECT_EQ(m.text(Marker1FrequencyEdit), "2.0000M");

    // An empty entry sends the marker frequency again, unchanged.
    m.commit(Marker1FrequencyEdit, "");
    EXPECT_EQ(m.wire(), "NORMMKR997000000.0000\r\nNORMMKR?\r\n");
}

// At span ZERO the edits take times and the level readouts stay as they were.
TEST(MarkerEdits, TimesAtZeroSpan) {
    Markers m;
    m.ctx.settings.span = kSpanZero;  // sweep 0.1 s: 0.1 ms a point
    m.ctx.form.setText(Marker1LevelEdit, "-12.5");
    m.port.answers["NORMMKR?\r\n"] = "0.025\r\n";
    m.commit(Marker1FrequencyEdit, "25ms");
    EXPECT_EQ(m.wire(), "NORMMKR0.0250\r\nNORMMKR?\r\n");
    EXPECT_DOUBLE_EQ(m.cursor(1), 250);
    EXPECT_EQ(m.text(Marker1FrequencyEdit), "25.0000ms");
    EXPECT_EQ(m.text(Marker1LevelEdit), "-12.5");
    m.commit(Marker2FrequencyEdit, "75ms");
    EXPECT_DOUBLE_EQ(m.cursor(2), 750);
    m.commit(Marker2FrequencyEdit, "");
    EXPECT_EQ(m.text(Marker2FrequencyEdit), "75.0000ms");
}

TEST(MarkerToCf, TheSelectedMarkersFrequencyBecomesTheCenter) {
    Markers m;
    m.ctx.graph.setCursorX(1, 600);  // 1.002 GHz
    m.ctx.graph.setCursorX(2, 250);
    m.ctx.settings.markerMode = kMarkerDelta;  // 1107 shows 7M: not the center
    m.view.refreshMarkerReadouts();
    m.clock.forgetSleeps();
    m.view.onMenu(MarkerToCf);
    EXPECT_EQ(m.wire(), "NORMMKR1002000000.0000\r\nFREQSETMKR\r\n");
    EXPECT_EQ(m.clock.sleeps(), std::vector<int>{20});
    EXPECT_DOUBLE_EQ(m.ctx.settings.centerFrequency, 1.002e9);
    EXPECT_EQ(m.text(CenterEdit), "1.0020G");
    EXPECT_DOUBLE_EQ(m.cursor(1), 500);
    EXPECT_EQ(m.text(LeftEdgeLabel), "992.0000M");
    EXPECT_EQ(m.text(RightEdgeLabel), "1.0120G");
    EXPECT_EQ(m.text(Marker1FrequencyEdit), "5.0000M") << "readouts follow";

    // Marker 2 in normal mode, to the top of the model's range.
    m.ctx.settings.markerMode = 0;
    m.ctx.settings.centerFrequency = 3.295e9;
    m.ctx.graph.setCursorX(2, 1000);
    m.click(Marker2Radio);
    m.view.onMenu(MarkerToCf);
    EXPECT_EQ(m.wire(), "NORMMKR3300000000.0000\r\nFREQSETMKR\r\n");
    EXPECT_DOUBLE_EQ(m.cursor(2), 500);
}

TEST(MarkerToCf, NothingToTakeAtZeroOrFullSpan) {
    for (int span : {kSpanZero, kSpanFull}) {
        Markers m;
        m.ctx.settings.span = span;
        m.ctx.graph.setCursorX(1, 600);
        m.view.onMenu(MarkerToCf);
        EXPECT_EQ(m.wire(), "") << span;
        EXPECT_DOUBLE_EQ(m.ctx.settings.centerFrequency, 1e9);
    }
}

TEST(MarkerDisplay, EachCommandChecksItselfAndShowsItsMarkers) {
    Markers m;
    const int items[] = {MarkerDisplayBoth, MarkerDisplay1Only, MarkerDisplay2Only,
                         MarkerDisplayNone};
    const bool shown[][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (int i : {3, 1, 2, 0}) {
        m.view.onMenu(items[i]);
        for (int other : items) EXPECT_EQ(m.ctx.menu.checked(other), other == items[i]);
        EXPECT_EQ(m.ctx.graph.cursor(1).visible, shown[i][0]) << items[i];
        EXPECT_EQ(m.ctx.graph.cursor(2).visible, shown[i][1]) << items[i];
    }
    EXPECT_EQ(m.wire(), "");
}
