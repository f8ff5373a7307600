/*
 * Checks where placeLargeLayout puts the main form's controls for a given client size and border.
 * buildMainForm supplies the starting rectangles, and the LastSize passed along remembers the
 * previous size, so that a later call places only what the changed dimension affects; tests that
 * call it repeatedly depend on that state. The first tests compare exact rectangles and
 * visibility. The later ones check rules over the whole placement tables: one rule per control,
 * controls inside their frames and no overlaps at the smallest size.
 */
#include "measure/form_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/form_catalogue.h"
#include "model/control_ids.h"

namespace rfv {
namespace {

class LargeLayout : public ::testing::Test {
protected:
    LargeLayout() { buildMainForm(form); }
    FormModel form;
    LastSize last;
};

struct PlacementCase {
    int width, height, border;
    int id;
    Rect expected;
};

TEST_F(LargeLayout, TheFormStartsAtTheSmallestLargeLayout) {
    // Before any size change the controls stand where the resource puts them.
    EXPECT_EQ(form.rect(Graph), (Rect{0, 0, 700, 600}));
    EXPECT_EQ(form.rect(CenterEdit), (Rect{747, 84, 79, 19}));
    EXPECT_EQ(form.rect(BandCenterEdit), (Rect{158, 637, 70, 19}));
    EXPECT_FALSE(form.visible(HorizontalScroll));
}

TEST_F(LargeLayout, PlacesControlsByTheirAnchors) {
    // The graph is 266 narrower and 90 shorter than the client area: 978 x 748 gives 712 x 658.
    // The right column keeps its distance from the right edge and moves left by the border, so
    // CenterEdit stands at 978 - 219 = 759, or at 755 with border 4. The bottom strip hangs on the
    // lower edge: 748 - 53 = 695 for BandCenterEdit.
    const PlacementCase cases[] = {
        {978, 748, 0, Graph, {0, 0, 712, 658}},
        {966, 690, 0, Graph, {0, 0, 700, 600}},
        {978, 748, 4, Graph, {0, 0, 712, 658}},
        {978, 748, 0, CenterEdit, {759, 84, 79, 19}},
        {978, 748, 4, CenterEdit, {755, 84, 79, 19}},
        {978, 748, 0, SweepTimeList, {874, 84, 79, 19}},
        {978, 748, 0, ReferenceUpDown, {821, 267, 16, 19}},
        {978, 748, 0, ImpedanceList, {909, 272, 44, 19}},
        {978, 748, 0, ZoomGroup, {732, 2, 137, 45}},
        {978, 748, 0, SettingsGroup, {732, 45, 236, 401}},
        {978, 748, 3, MarkerPanelGroup, {729, 444, 236, 242}},
        {978, 748, 0, PeakSearchGroup, {740, 600, 219, 83}},
        {978, 748, 0, HoldRunCheck, {854, 309, 105, 40}},
        {978, 748, 0, BandCenterEdit, {158, 695, 70, 19}},
        {978, 748, 0, ResultEdit, {569, 715, 140, 19}},
        {978, 748, 0, LeftEdgeLabel, {28, 684, 72, 15}},
        {978, 748, 2, GraphUnitLabel, {4, 699, 58, 15}},
        {978, 748, 0, RightEdgeLabel, {653, 684, 72, 15}},
        {978, 748, 4, RightEdgeLabel, {649, 684, 72, 15}},
        {978, 748, 0, HorizontalScroll, {0, 663, 712, 17}},
        {978, 748, 4, VerticalScroll, {709, 0, 17, 658}},
    };
    for (const auto& c : cases) {
        // Each case has its own form and last size, since placing at a size already remembered
        // would leave controls where they are.
        FormModel f;
        buildMainForm(f);
        LastSize l;
        placeLargeLayout(f, c.width, c.height, c.border, l);
        EXPECT_EQ(f.rect(c.id), c.expected)
            << "control " << c.id << " at " << c.width << "x" << c.height << " B " << c.border;
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
    }
}

TEST_F(LargeLayout, WideningMovesTheRightColumnButNotTheBottomStrip) {
    placeLargeLayout(form, 978, 748, 0, last);
    // Marks that show whether a control was placed again.
    const Rect mark{1, 2, 3, 4};
    form.setRect(BandCenterEdit, mark);
    form.setRect(CenterEdit, mark);

    // Only the width changes, so the bottom strip, which depends on the height, keeps its mark
    // while CenterEdit goes to 1100 - 219 = 881.
    placeLargeLayout(form, 1100, 748, 0, last);
    EXPECT_EQ(form.rect(BandCenterEdit), mark);
    EXPECT_EQ(form.rect(CenterEdit), (Rect{881, 84, 79, 19}));
    EXPECT_EQ(form.rect(Graph), (Rect{0, 0, 834, 658}));
    EXPECT_EQ(form.rect(RightEdgeLabel).x, 775);

    form.setRect(CenterEdit, mark);
    // Now only the height changes: the right column keeps its mark and the strip moves to 800 - 53
    // = 747. The graph follows either dimension.
    placeLargeLayout(form, 1100, 800, 0, last);
    EXPECT_EQ(form.rect(CenterEdit), mark);
    EXPECT_EQ(form.rect(BandCenterEdit), (Rect{158, 747, 70, 19}));
    EXPECT_EQ(form.rect(Graph), (Rect{0, 0, 834, 710}));
    EXPECT_EQ(form.rect(HorizontalScroll), (Rect{0, 715, 834, 17}));

    // A zero last size (the large layout returning) places everything again.
    form.setRect(CenterEdit, mark);
    form.setRect(BandCenterEdit, mark);
    last = {};
    placeLargeLayout(form, 1100, 800, 0, last);
    EXPECT_EQ(form.rect(CenterEdit), (Rect{881, 84, 79, 19}));
    EXPECT_EQ(form.rect(BandCenterEdit), (Rect{158, 747, 70, 19}));
}

TEST_F(LargeLayout, PlacingShowsTheColumnsButTheScrollBarsKeepTheirVisibility) {
    // One control of each sort is hidden first: placing shows the right column and the bottom
    // strip again, but not the edge label.
    form.setVisible(CenterEdit, false);
    form.setVisible(ResultEdit, false);
    form.setVisible(RightEdgeLabel, false);
    placeLargeLayout(form, 978, 748, 0, last);
    EXPECT_TRUE(form.visible(CenterEdit));
    EXPECT_TRUE(form.visible(ResultEdit));
    EXPECT_FALSE(form.visible(RightEdgeLabel));
    EXPECT_FALSE(form.visible(HorizontalScroll));
    EXPECT_FALSE(form.visible(VerticalScroll));

    // A scroll bar keeps the thickness it was given.
    form.setRect(VerticalScroll, {0, 0, 21, 5});
    placeLargeLayout(form, 1000, 748, 0, last);
    // The bar stands one past the graph's width, 1000 - 266 + 1 = 735, and takes the graph's
    // height in place of the 5 it was given.
    EXPECT_EQ(form.rect(VerticalScroll), (Rect{735, 0, 21, 658}));
}

TEST_F(LargeLayout, TinyClientAreaGivesAnEmptyGraphNotANegativeOne) {
    placeLargeLayout(form, 360, 60, 0, last);
    // 360 - 266 leaves a width of 94, but 60 - 90 = -30 is held at 0.
    EXPECT_EQ(form.rect(Graph), (Rect{0, 0, 94, 0}));
    EXPECT_EQ(form.rect(VerticalScroll).h, 0);
}

TEST_F(LargeLayout, EveryControlOfTheFormHasExactlyOnePlacementRule) {
    std::map<int, int> rules;
    for (const auto& p : rightColumnPlacements()) ++rules[p.id];
    for (const auto& p : bottomStripPlacements()) ++rules[p.id];
    // These four are placed outside the two tables, so they are counted by hand.
    for (int id : {int(Graph), int(RightEdgeLabel), int(HorizontalScroll), int(VerticalScroll)})
        ++rules[id];
    // Looking up a control without a rule adds a 0 to the map, so it fails here, as does a control
    // with two rules. The next loop catches the opposite, a rule for an id the form lacks.
    for (const auto& [id, c] : form.controls()) EXPECT_EQ(rules[id], 1) << "control " << id;
    for (const auto& [id, n] : rules) EXPECT_TRUE(form.has(id)) << "placed but unknown " << id;
}

// The frame each control of the right column is drawn in (0: none).
const std::map<int, int>& frameOf() {
    // A control is entered with its innermost frame, and inner frames have entries of their own:
    // CenterEdit lies in FrequencyGroup and that in SettingsGroup. Checking one step for each
    // therefore covers the whole nesting. The map is built once, on the first call.
    static const std::map<int, int> m = [] {
        std::map<int, int> f;
        for (int id : {XZoomCaption, XZoomList, YZoomCaption, YZoomList}) f[id] = ZoomGroup;
        for (int id : {CenterCaption, CenterEdit, SpanCaption, SpanList, RbwCaption, RbwList,
                       RbwAutoCheck, VbwCaption, VbwList, VbwAutoCheck})
            f[id] = FrequencyGroup;
        for (int id : {ReferenceCaption, ReferenceEdit, ReferenceUpDown, OffsetCaption, OffsetEdit,
                       OffsetUpDown, AttenuatorCaption, AttenuatorEdit, UnitCaption, UnitList,
                       ScaleCaption, ScaleList})
            f[id] = LevelGroup;
        for (int id :
             {SweepTimeCaption, SweepTimeList, SweepAutoCheck, DetectionCaption, DetectionList})
            f[id] = SweepGroup;
        for (int id : {CalculationModeCaption, CalculationList, NumberCaption, NumberList})
            f[id] = CalculationGroup;
        for (int id : {FrequencyGroup, LevelGroup, SweepGroup, CalculationGroup, ImpedanceCaption,
                       ImpedanceList, HoldRunCheck, AutoTuneCheck, MeasuringFunctionButton})
            f[id] = SettingsGroup;
        for (int id : {Marker1Radio, Marker1FrequencyCaption, Marker1FrequencyEdit,
                       Marker1LevelCaption, Marker1LevelEdit})
            f[id] = Marker1Group;
        for (int id : {Marker2Radio, Marker2FrequencyCaption, Marker2FrequencyEdit,
                       Marker2LevelCaption, Marker2LevelEdit})
            f[id] = Marker2Group;
        for (int id : {PeakNormalRadio, PeakZoneRadio, PeakButton, NextPeakButton,
                       ZoneCenterCaption, ZoneCenterEdit, ZoneWidthCaption, ZoneWidthEdit})
            f[id] = PeakSearchGroup;
        for (int id :
             {MarkerModeCaption, MarkerModeList, Marker1Group, Marker2Group, PeakSearchGroup})
            f[id] = MarkerPanelGroup;
        return f;
    }();
    return m;
}

// The comparisons are strict, so a control that touches its frame's edge does not count as inside.
bool inside(const Rect& r, const Rect& outer) {
    return r.x > outer.x && r.y > outer.y && r.x + r.w < outer.x + outer.w &&
           r.y + r.h < outer.y + outer.h;
}
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(LargeLayout, RightColumnControlsSitInsideTheirFramesWithoutOverlapping) {
    // The smallest size leaves the least room, and the border of 4 pushes the column further left,
    // towards the graph.
    placeLargeLayout(form, kLargeLayoutMinWidth, kLargeLayoutMinHeight, 4, last);
    const Rect graph = form.rect(Graph);
    const Rect vbar = form.rect(VerticalScroll);
    std::vector<int> leaves;
    for (const auto& p : rightColumnPlacements()) {
        const Rect r = form.rect(p.id);
        EXPECT_LE(r.x + r.w, kLargeLayoutMinWidth) << p.id;
        EXPECT_GE(r.x, graph.x + graph.w) << p.id;
        auto f = frameOf().find(p.id);
        if (f != frameOf().end()) {
            EXPECT_TRUE(inside(r, form.rect(f->second))) << p.id;
        }
        const ControlKind kind = form.find(p.id)->kind;
        // Frames enclose other controls and would overlap them by design, so they stay out of the
        // pair check.
        if (kind == ControlKind::GroupBox || kind == ControlKind::Frame) continue;
        EXPECT_FALSE(overlap(r, vbar)) << p.id;
        leaves.push_back(p.id);
    }
    // An up-down button shares its edit's right edge, as buddies do.
    const std::set<std::pair<int, int>> buddies = {{ReferenceEdit, ReferenceUpDown},
                                                   {OffsetEdit, OffsetUpDown}};
    for (size_t i = 0; i < leaves.size(); ++i)
        for (size_t j = i + 1; j < leaves.size(); ++j) {
            // A pair is visited once, lower id first, while buddies names the edit first whichever
            // id is lower; hence the lookup in both orders.
            const int a = std::min(leaves[i], leaves[j]), b = std::max(leaves[i], leaves[j]);
            if (buddies.count({a, b}) || buddies.count({b, a})) continue;
            EXPECT_FALSE(overlap(form.rect(a), form.rect(b))) << a << " and " << b;
        }
}

TEST_F(LargeLayout, BottomStripStaysUnderTheGraphWithoutOverlapping) {
    placeLargeLayout(form, kLargeLayoutMinWidth, kLargeLayoutMinHeight, 0, last);
    const Rect hbar = form.rect(HorizontalScroll);
    const auto strip = bottomStripPlacements();
    for (size_t i = 0; i < strip.size(); ++i) {
        const Rect a = form.rect(strip[i].id);
        // The strip keeps clear of the scroll bar's place even while the bar is hidden.
        EXPECT_GE(a.y, hbar.y + hbar.h) << strip[i].id;
        EXPECT_LE(a.y + a.h, kLargeLayoutMinHeight) << strip[i].id;
        // Left of the right column's frames.
        EXPECT_LE(a.x + a.w, form.rect(SettingsGroup).x) << strip[i].id;
        for (size_t j = i + 1; j < strip.size(); ++j)
            EXPECT_FALSE(overlap(a, form.rect(strip[j].id)))
                << strip[i].id << " and " << strip[j].id;
    }
}

}  // namespace
}  // namespace rfv
