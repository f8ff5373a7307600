/*
 * Checks how the band values of the measuring functions pass between the edit fields, the command
 * lines sent to the instrument, the saved settings and the graph cursors. A test scripts replies
 * on a TranscriptView, chooses a function radio, then calls wire() to take the lines sent so far,
 * so that the next wire() holds just what a later action sent. Cursor numbers rest on the scale of
 * the span: 20 kHz a point at 20M, 10 kHz at 10M, with the center at point 500.
 */
#include "app/measurement_bands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "measure/band_geometry.h"
#include "measure/entry_edit.h"
#include "measure/measuring_function_choice.h"
#include "tests/app/transcript_view.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// A view in CP BAND at 1 GHz, 1 MHz wide, on the 20M span.
TranscriptView& inChannelPowerBand(TranscriptView& w) {
    // Both replies are scripted before the radio is chosen, because entering the function queries
    // them at once. The closing wire() then drops those opening lines from the log.
    w.answer("CPCNTR?", "1.0000G");
    w.answer("CPWIDTH?", "1.0000M");
    w.choose(CpBandRadio);
    w.wire();
    return w;
}

// The same four replies serve the Total, Band and Peak radios. On the 20M span they put the
// reference at point 500 and the adjacent channels 250 points to either side of it, each 50 points
// wide.
TranscriptView& inAdjacentChannelPower(TranscriptView& w, int radio) {
    // Naming std::pair in the first element gives the list its type; with bare braces throughout
    // there would be nothing to deduce it from.
    for (auto [q, v] : {std::pair{"ACPOFS?", "5.0000M"},
                        {"ACPCHBW?", "1.0000M"},
                        {"ACPREF?", "1.0000G"},
                        {"ACPREFBW?", "2.0000M"}})
        w.answer(q, v);
    w.choose(radio);
    w.wire();
    return w;
}

}  // namespace

TEST(BandGeometry, StoredPointsStayIntegers) {
    // Points are cut toward zero, not floored: -12.9 gives -12. The quotient 1e12 / 200 is 5e9,
    // beyond a 32-bit int, so it is held at 100000000, and NAN becomes 0.
    EXPECT_EQ(storedPoints(12.9), 12);
    EXPECT_EQ(storedPoints(-12.9), -12);
    EXPECT_EQ(storedPoints(1e12 / 200), 100000000) << "1e12 Hz at 200K stays an int";
    EXPECT_EQ(storedPoints(NAN), 0);
}

TEST(EntryEdit, CommitsTheFirstTwoLinesJoined) {
    EXPECT_EQ(committedEntryText("1.5G"), "1.5G");
    EXPECT_EQ(committedEntryText("1.5\r\nG\r\nrest"), "1.5G");
    // Each line is cut to 32 characters before the two are joined, so 40 ones and 40 twos give 64
    // characters.
    EXPECT_EQ(committedEntryText(std::string(40, '1') + "\n" + std::string(40, '2')),
              std::string(32, '1') + std::string(32, '2'));
}

// A typed value is first brought into its range, then sent, then queried back, and the result is
// asked for last. A ratio of 75 goes out as 80 and 120 as 99.9, a negative width becomes 0, and 5G
// is held at 3.3 GHz. An empty entry sends the value already held.
TEST(MeasurementBands, TypedValuesAreLimitedSentAndQueriedBack) {
    struct Case {
        int radio, edit;
        const char* typed;
        Lines wire;
        const char* shown;
    };
    const Case cases[] = {
        {ObwRatioRadio, RatioEdit, "75", {"OBWRATIO80.0000", "OBWRATIO?", "MEASRES"}, "80.0"},
        {ObwRatioRadio, RatioEdit, "120", {"OBWRATIO99.9000", "OBWRATIO?", "MEASRES"}, "99.9"},
        {ObwRatioRadio, RatioEdit, "", {"OBWRATIO99.0000", "OBWRATIO?", "MEASRES"}, "99.0"},
        {ObwDownRadio, XdbDownEdit, "0", {"OBWDB0.1000", "OBWDB?", "MEASRES"}, "0.1"},
        {CpBandRadio, BandWidthEdit, "-3M", {"CPWIDTH0.0000", "CPWIDTH?", "MEASRES"}, "0.0000"},
        {CpBandRadio,
         BandWidthEdit,
         "5G",
         {"CPWIDTH3300000000.0000", "CPWIDTH?", "MEASRES"},
         "3.3000G"},
        {CpBandRadio,
         BandCenterEdit,
         "",
         {"CPCNTR1000000000.0000", "CPCNTR?", "MEASRES"},
         "1.0000G"},
        {AcpBandRadio,
         ReferenceWidthEdit,
         "5G",
         {"ACPREFBW3300000000.0000", "ACPREFBW?", "MEASRES"},
         "3.3000G"},
        {AcpTotalRadio,
         BandCenterEdit,
         "10M",
         {"ACPOFS10000000.0000", "ACPOFS?", "MEASRES"},
         "10.0000M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The limits in the table must hold for both model numbers.
        for (int model : {0, 1}) {
            TranscriptView w(model);
            w.choose(c.radio);
            w.wire();
            w.type(c.edit, c.typed);
            Lines wire = w.wire();
            // OBW asks once more when the result holds no band.
            if (c.radio == ObwRatioRadio || c.radio == ObwDownRadio) {
                // The table lists one MEASRES for these radios too, so the repeated request is
                // checked and taken off before the comparison.
                ASSERT_EQ(wire.back(), "MEASRES");
                wire.pop_back();
            }
            EXPECT_EQ(wire, c.wire);
            EXPECT_EQ(w.ctx.form.text(c.edit), c.shown);
        }
    }
}

// Enter on an empty band edit sends the value the field holds, exactly: not
// as the refill's four decimals in GHz or its one decimal round it.
TEST(MeasurementBands, AnEmptyEntrySendsTheExactValue) {
    struct Case {
        int radio, edit;
        const char* query;
        const char* held;
        Lines wire;
        const char* shown;
    };
    const Case cases[] = {
        {CpBandRadio,
         BandWidthEdit,
         "CPWIDTH?",
         "30k",
         {"CPWIDTH30000.0000", "CPWIDTH?", "MEASRES"},
         "30.0000k"},
        {CpBandRadio,
         BandCenterEdit,
         "CPCNTR?",
         "1.00012345G",
         {"CPCNTR1000123450.0000", "CPCNTR?", "MEASRES"},
         "1.0001G"},
        {AcpTotalRadio,
         BandCenterEdit,
         "ACPOFS?",
         "12.5k",
         {"ACPOFS12500.0000", "ACPOFS?", "MEASRES"},
         "12.5000k"},
        {AcpTotalRadio,
         BandWidthEdit,
         "ACPCHBW?",
         "30k",
         {"ACPCHBW30000.0000", "ACPCHBW?", "MEASRES"},
         "30.0000k"},
        {AcpTotalRadio,
         ReferenceCenterEdit,
         "ACPREF?",
         "1.00012345G",
         {"ACPREF1000123450.0000", "ACPREF?", "MEASRES"},
         "1.0001G"},
        {AcpBandRadio,
         ReferenceWidthEdit,
         "ACPREFBW?",
         "30k",
         {"ACPREFBW30000.0000", "ACPREFBW?", "MEASRES"},
         "30.0000k"},
        {ObwRatioRadio,
         RatioEdit,
         "OBWRATIO?",
         "95.55",
         {"OBWRATIO95.5500", "OBWRATIO?", "MEASRES"},
         "95.5"},
        {ObwDownRadio, XdbDownEdit, "OBWDB?", "3.25", {"OBWDB3.2500", "OBWDB?", "MEASRES"}, "3.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        TranscriptView w;
        w.answer(c.query, c.held);
        w.choose(c.radio);
        w.wire();
        // This shows that the field really is rounded before the empty entry. A held 1.00012345G
        // reads 1.0001G, and sending the shown text would give 1000100000 instead of 1000123450.
        ASSERT_EQ(w.ctx.form.text(c.edit), c.shown);
        w.type(c.edit, "");
        Lines wire = w.wire();
        if (c.radio == ObwRatioRadio || c.radio == ObwDownRadio) wire.pop_back();
        EXPECT_EQ(wire, c.wire);
        EXPECT_EQ(w.ctx.form.text(c.edit), c.shown);
    }
}

TEST(MeasurementBands, AnEditOfAnotherFunctionSendsNothing) {
    // The view starts with measuring off, where neither field belongs to the running function, so
    // typing in them must leave the wire silent.
    TranscriptView w;
    w.type(BandCenterEdit, "1G");
    w.type(RatioEdit, "90");
    EXPECT_EQ(w.wire(), Lines{});
}

TEST(MeasurementBands, ChannelPowerBandKeepsItsPlaceWhenTheSpanChanges) {
    TranscriptView w;
    inChannelPowerBand(w);
    EXPECT_EQ(w.view.context().settings.span, 7);
    // The band keeps its size in points, not in hertz. 1 MHz at 20 kHz a point is 50 points, and
    // 50 points at 10 kHz make 0.5 MHz, so cursor 6 stays 25 points right of the center.
    w.pick(SpanList, 6);  // 10M: 10 kHz a point
    EXPECT_DOUBLE_EQ(w.ctx.settings.cpZoneWidth, 0.5e6);
    EXPECT_DOUBLE_EQ(w.ctx.settings.cpCenterFrequency, 1e9);
    EXPECT_EQ(w.ctx.form.text(BandWidthEdit), "500.0000k");
    EXPECT_DOUBLE_EQ(w.ctx.graph.cursorX(6), 525) << "the same place on the screen";

    w.type(CenterEdit, "1.001G");
    EXPECT_DOUBLE_EQ(w.ctx.settings.cpCenterFrequency, 1.001e9) << "the band follows the center";
    EXPECT_FALSE(w.ctx.form.enabled(RatioEdit));
}

TEST(MeasurementBands, AdjacentWidthsKeepOnePointWhileTheChannelPowerWidthMayVanish) {
    // 30 kHz wide at 20 kHz a point: less than one point either side.
    TranscriptView w;
    // 30 kHz is 1.5 points at 20 kHz each, or 0.75 either side. The adjacent and reference widths
    // still come out as one point of the new span, 10 kHz, and do not fall to zero.
    inAdjacentChannelPower(w, AcpBandRadio);
    w.type(BandWidthEdit, "30k");
    w.type(ReferenceWidthEdit, "30k");
    w.pick(SpanList, 6);  // 10M: 10 kHz a point
    EXPECT_DOUBLE_EQ(w.ctx.settings.acpAdjBandwidth, 10e3);
    EXPECT_DOUBLE_EQ(w.ctx.settings.acpReferenceBandwidth, 10e3);
    EXPECT_DOUBLE_EQ(w.ctx.settings.acpAdjOffset, 2.5e6) << "250 points of 10 kHz";

    // The same 30 kHz in channel power has no such floor: the 0.75 point either side is cut to 0
    // and the width goes with it.
    TranscriptView c;
    inChannelPowerBand(c);
    c.type(BandWidthEdit, "30k");
    c.pick(SpanList, 6);
    EXPECT_DOUBLE_EQ(c.ctx.settings.cpZoneWidth, 0);
}

// Outside CP and ACP no band moves: a center change in OFF keeps the saved
// band settings as they were.
TEST(MeasurementBands, OnlyThePlacedActiveBandIsWorkedOutAgain) {
    TranscriptView w;
    // A copy, not a reference, so the later changes to the settings cannot alter the values
    // compared against.
    const AnalyzerSettings before = w.ctx.settings;
    w.type(CenterEdit, "1.2G");
    w.pick(SpanList, 6);
    EXPECT_DOUBLE_EQ(w.ctx.settings.cpZoneWidth, before.cpZoneWidth);
    EXPECT_DOUBLE_EQ(w.ctx.settings.cpCenterFrequency, before.cpCenterFrequency);
    EXPECT_DOUBLE_EQ(w.ctx.settings.acpAdjOffset, before.acpAdjOffset);
    EXPECT_DOUBLE_EQ(w.ctx.settings.acpReferenceCenter, before.acpReferenceCenter);

    // In CP the ACP band stays too.
    inChannelPowerBand(w);
    // The span was left at 6 above, so picking 7 is a real change that makes the channel power
    // band be worked out again.
    w.pick(SpanList, 7);
    EXPECT_DOUBLE_EQ(w.ctx.settings.acpAdjOffset, before.acpAdjOffset);
}

TEST(MeasurementBands, AdjacentChannelCursorsClampedAtTheWindow) {
    TranscriptView w;
    w.ctx.display.zoom = {1, 250, 0, 0};  // x2, points 250 to 750
    inAdjacentChannelPower(w, AcpTotalRadio);
    // The reference at point 500, less the scroll of 250, lands at x 250.
    EXPECT_DOUBLE_EQ(w.ctx.graph.cursorX(5), 250);
    w.answer("ACPREF?", "1.1000G");
    // 1.1 GHz is 5000 points right of the center, at point 5500, and the lower channel at 5250, so
    // both lie beyond the window and are held at 501. Offsets must be applied before the clamping:
    // taking 250 points off the clamped 501 would put the lower channel's edges at 276 and 226.
    // The field is not clamped and keeps the typed frequency.
    w.type(ReferenceCenterEdit, "1.1G");
    // The lower channel lies 5 MHz below the reference, far right of the
    // window too, not 5 MHz below the window's edge (x 276, 226).
    for (int c : {5, 8, 9, 10, 11}) EXPECT_DOUBLE_EQ(w.ctx.graph.cursorX(c), 501) << c;
    EXPECT_EQ(w.view.context().form.text(ReferenceCenterEdit), "1.1000G");
}

TEST(MeasurementBands, OccupiedBandwidthFromItsResult) {
    TranscriptView w;
    w.answer("MEASRES", "C:1.0010G W:2.0000M");
    w.choose(ObwRatioRadio);
    EXPECT_EQ(w.wire().back(), "MEASRES") << "one result, no second try";
    EXPECT_EQ(w.ctx.form.text(ResultEdit), "C:1.0010G W:2.0000M");
    // The result's center is 1 MHz above the screen center, 50 points, hence 550. Its 2 MHz width
    // is 100 points, so the edges stand at 600 and 500.
    EXPECT_NEAR(w.ctx.graph.cursorX(5), 550, 1e-6);
    EXPECT_NEAR(w.ctx.graph.cursorX(6), 600, 1e-6);
    EXPECT_NEAR(w.ctx.graph.cursorX(7), 500, 1e-6);
    EXPECT_FALSE(w.ctx.graph.cursor(6).enabled) << "the user cannot drag them";

    // A zoom or scroll redraws from that result and asks nothing.
    w.pick(XZoomList, 1);
    EXPECT_EQ(w.wire(), Lines{});
    const int scroll = w.ctx.display.zoom.xScroll;
    EXPECT_NEAR(w.ctx.graph.cursorX(5), 550 - scroll, 1e-6);
    // The form's scroll position is set before the two scroll events are handed to the view. With
    // a scroll of 250, the center at point 550 shows at x 300.
    w.ctx.form.userPosition(HorizontalScroll, 250);
    w.view.onScroll(HorizontalScroll, ScrollAction::Position, 250);
    w.view.onScroll(HorizontalScroll, ScrollAction::End, 250);
    EXPECT_EQ(w.wire(), Lines{});
    ASSERT_EQ(w.ctx.display.zoom.xScroll, 250);
    EXPECT_NEAR(w.ctx.graph.cursorX(5), 300, 1e-6);

    // Neither text is a result: asked once more, then everything stays.
    for (const char* reply : {"-20.0dBm", "C:1.2G"}) {
        // The first reply has no C: or W: field and the second has no width. The cursor must stay
        // at 300, where the last readable result put it.
        w.answer("MEASRES", reply);
        w.type(RatioEdit, "90");
        EXPECT_EQ(w.wire(), (Lines{"OBWRATIO90.0000", "OBWRATIO?", "MEASRES", "MEASRES"}));
        EXPECT_NEAR(w.ctx.graph.cursorX(5), 300, 1e-6);
    }
}

TEST(MeasurementBands, ResultParsing) {
    // The labels may be in lower case, but both must be there, and a C: that ends a longer label
    // such as FC: does not count.
    auto r = parseObwResult("c:1.5G W:3.0M");
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->center, 1.5e9);
    EXPECT_DOUBLE_EQ(r->width, 3e6);
    EXPECT_FALSE(parseObwResult("C:1.5G"));
    EXPECT_FALSE(parseObwResult("FC:1.5G W:1M"));
    EXPECT_FALSE(parseObwResult(""));
    // 400 nines overflow a double, and such a center is refused instead of being taken as
    // infinity.
    EXPECT_FALSE(parseObwResult("C:" + std::string(400, '9') + " W:1M")) << "no number";
}

TEST(MeasurementBands, EditColoursFollowTheirCursors) {
    TranscriptView w;
    const auto& o = w.ctx.options;
    // An empty optional means that the field has no text colour of its own, which differs from an
    // explicit Colour{0}. The id must belong to a control on the form.
    auto colour = [&](int id) {
        const ControlState* c = w.ctx.form.find(id);
        return c->hasTextColour ? std::optional<Colour>(c->textColour) : std::nullopt;
    };
    inChannelPowerBand(w);
    EXPECT_EQ(colour(BandCenterEdit), o.cursorColor[1]);
    EXPECT_EQ(colour(BandWidthEdit), o.cursorColor[2]);
    EXPECT_EQ(colour(ReferenceCenterEdit), std::nullopt);
    EXPECT_EQ(colour(ReferenceWidthEdit), o.cursorColor[2]);
    // The view goes on from channel power, so colours set there must be replaced: the band center
    // field changes from cursorColor[1] to Colour{0}.
    inAdjacentChannelPower(w, AcpTotalRadio);
    EXPECT_EQ(colour(BandCenterEdit), Colour{0});
    EXPECT_EQ(colour(BandWidthEdit), o.cursorColor[3]);
    EXPECT_EQ(colour(ReferenceCenterEdit), o.cursorColor[1]);
    inAdjacentChannelPower(w, AcpPeakRadio);
    EXPECT_EQ(colour(ReferenceCenterEdit), Colour{0});
}

TEST(MeasurementBands, AdjacentPeakReferenceStandsOnTheHighestPeak) {
    TranscriptView w;
    inAdjacentChannelPower(w, AcpPeakRadio);
    EXPECT_FALSE(w.ctx.graph.cursor(5).visible) << "no peak found";
    EXPECT_EQ(w.ctx.form.text(ReferenceCenterEdit), "1.0000G");

    // The peak at point 600 lies 2 MHz above the center, so the field reads 1.0020G. The adjacent
    // channels do not follow it: the upper edge stays at 500 + 250 + 25 = 775, where following the
    // peak would give 875. The saved reference center is left at 1 GHz as well.
    w.view.peakAt = 600;  // 100 points of 20 kHz above the center
    w.view.placeAdjacentChannelCursors();
    EXPECT_EQ(w.view.peakSearches.back(), 0);
    EXPECT_TRUE(w.ctx.graph.cursor(5).visible);
    EXPECT_DOUBLE_EQ(w.ctx.graph.cursorX(5), 600);
    EXPECT_EQ(w.ctx.form.text(ReferenceCenterEdit), "1.0020G");
    EXPECT_DOUBLE_EQ(w.ctx.graph.cursorX(8), 775) << "the channels stay on the reference center";
    EXPECT_DOUBLE_EQ(w.ctx.settings.acpReferenceCenter, 1e9);
}
