// The sweep history's widgets on their own: the View dialogs show their rules
// and hand the user's entries to them, the waterfall draws its ring newest on
// top under the graph's own X positions and leaves the graph as it was when
// hidden, and the replay window shows the replay and reports its controls.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <map>

#include "desktop/graph_widget.h"
#include "desktop/history_dialogs.h"
#include "desktop/replay_window.h"
#include "history/recording.h"
#include "tests/desktop/test_app.h"
#include "tests/history/sweeps.h"

namespace rfv {
namespace {

// Every control a user reaches, by its accessible name, with its role.
std::map<std::string, QAccessible::Role> controls(QWidget* dialog) {
    // The map is keyed by name, so two controls that share one leave a single entry, the later of
    // the two. Callers look names up with at(), which throws when a name is missing, so a renamed
    // or unnamed control fails its test.
    std::map<std::string, QAccessible::Role> out;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // QAbstractButton takes in push buttons, check boxes and radio buttons alike; the role
        // stored below tells them apart.
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) &&
            !qobject_cast<QComboBox*>(w) && !qobject_cast<QSlider*>(w))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a) continue;
        // A list is heard by its caption, the label it is the buddy of.
        QString name = a->text(QAccessible::Name);
        if (qobject_cast<QComboBox*>(w)) {
            // The relation gives the label's text as it stands, colon included, which is why lists
            // are looked up as "Palette:" and "Into:".
            const auto labels = a->relations(QAccessible::Label);
            if (!labels.isEmpty()) name = labels.front().first->text(QAccessible::Name);
        }
        out[name.toStdString()] = a->role();
    }
    return out;
}

// Two kinds of bad input part ways here: 12.5 is no whole number and is refused with the dialog
// left open, while 300 is a whole number outside the range and is accepted as 256.
TEST(HistoryForms, AverageCountTakesAWholeNumberAndKeepsItTo2To256) {
    test::testApp();
    AverageCountDialog rules(16);
    AverageCountForm d(rules);
    d.setShowsRefusal(false);
    EXPECT_EQ(d.windowTitle(), "Average Count");
    EXPECT_EQ(d.countEdit()->text(), "16");
    const auto shown = controls(&d);
    EXPECT_EQ(shown.at("Sweeps averaged (2 to 256)"), QAccessible::EditableText);
    EXPECT_EQ(shown.at("OK"), QAccessible::PushButton);
    d.show();
    d.countEdit()->setText("12.5");
    d.accept();
    EXPECT_TRUE(d.isVisible()) << "a refusal keeps it open";
    EXPECT_EQ(d.refusal(), "Enter a whole number of sweeps from 2 to 256.");
    d.countEdit()->setText("300");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The outcome is read from the rules object, not from the form: the form works on the rules it
    // was given, and they hold the result once it is accepted.
    EXPECT_EQ(rules.count(), 256);
}

TEST(HistoryForms, WaterfallSettingsShowsTheRangeAndPaletteAndRefusesANarrowRange) {
    test::testApp();
    WaterfallSettings now;
    now.rows = 800;
    now.palette = Palette::Hot;
    WaterfallSettingsDialog rules(now);
    WaterfallSettingsForm d(rules);
    d.setShowsRefusal(false);
    EXPECT_EQ(d.windowTitle(), "Waterfall Settings");
    EXPECT_EQ(d.rowsEdit()->text(), "800");
    EXPECT_EQ(d.paletteList()->currentText(), "Hot");
    EXPECT_EQ(d.paletteList()->count(), kPalettes);
    // Following the reference, the manual edges take no input.
    EXPECT_TRUE(d.followBox()->isChecked());
    EXPECT_FALSE(d.topEdit()->isEnabled());
    const auto shown = controls(&d);
    for (const char* name : {"Rows kept (100 to 5000)", "Top level", "Bottom level"})
        EXPECT_EQ(shown.at(name), QAccessible::EditableText) << name;
    EXPECT_EQ(shown.at("Follow the reference level and scale"), QAccessible::CheckBox);
    EXPECT_EQ(shown.at("Palette:"), QAccessible::ComboBox);

    d.show();
    // click() takes the path of a user's click, with the clicked signal, which setChecked() would
    // not send.
    d.followBox()->click();
    EXPECT_TRUE(d.topEdit()->isEnabled());
    d.topEdit()->setText("-20");
    // From -20 down to -20.5 is half a decibel, short of the 1 dB the rules ask for, so the OK
    // below is refused.
    d.bottomEdit()->setText("-20.5");
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.refusal(), "The bottom of the range must lie at least 1 dB below its top.");
    d.bottomEdit()->setText("-100");
    // A row count out of range is no ground for refusal: 50 is raised to the lower end, 100, and
    // the same OK goes through.
    d.rowsEdit()->setText("50");
    d.paletteList()->setCurrentIndex(int(Palette::Grey));
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const WaterfallSettings& s = rules.settings();
    EXPECT_EQ(s.rows, 100);
    EXPECT_FALSE(s.followReference);
    EXPECT_EQ(s.top, -20);
    EXPECT_EQ(s.bottom, -100);
    EXPECT_EQ(s.palette, Palette::Grey);
}

TEST(HistoryForms, StoreHoldOffersTheHoldsThatHaveASweepAndATrace) {
    test::testApp();
    // The three flags stand for Max, Min and Average in that order. With no Max sweep its button
    // is disabled and the check falls on Min, the first hold that can be stored.
    StoreHoldDialog rules({false, true, true}, 3);
    StoreHoldForm d(rules);
    EXPECT_EQ(d.windowTitle(), "Store Hold to Trace");
    EXPECT_FALSE(d.holdButton(HoldKind::Max)->isEnabled());
    EXPECT_TRUE(d.holdButton(HoldKind::Min)->isChecked());
    EXPECT_EQ(d.traceList()->currentText(), "Trace 4") << "the one after the active trace";
    EXPECT_EQ(d.traceList()->count(), 10);
    const auto shown = controls(&d);
    for (const char* name : {"Max Hold", "Min Hold", "Average"})
        EXPECT_EQ(shown.at(name), QAccessible::RadioButton) << name;
    EXPECT_EQ(shown.at("Into:"), QAccessible::ComboBox);
    d.show();
    d.holdButton(HoldKind::Average)->click();
    // The list counts from 0, and trace() gives back the same number: 9 is the last of its ten
    // entries.
    d.traceList()->setCurrentIndex(9);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(rules.checkedHold(), HoldKind::Average);
    EXPECT_EQ(rules.trace(), 9);
}

// A recording of five sweeps is written to memory and read back, so the dialog takes its times
// from a real reader without a file on disk.
TEST(HistoryForms, ExportRangeShowsTheTimesOfItsEndsAndRefusesABackwardRange) {
    test::testApp();
    std::vector<std::uint8_t> bytes;
    RecordingWriter writer;
    ASSERT_TRUE(writer.open(memoryRecordingSink(bytes)));
    const SweepShape shape = test::shapeOf(251);
    const std::vector<float> levels = test::flat(251, -50);
    // Sweeps lie 250 ms apart from 12:00:00.000, so sweep 3 is at 00.750 and sweep 4, the last, at
    // 01.000. The time texts checked below follow from this step.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(writer.add({std::uint64_t(i + 1), 1714564800000 + i * 250, 1, &shape, levels},
                               i * 250));
    ASSERT_TRUE(writer.close());
    RecordingReader reader;
    ASSERT_TRUE(reader.open(memoryRecordingSource(bytes)));
    ExportRangeDialog rules(reader, 0, 4);
    ExportRangeForm d(rules);
    d.setShowsRefusal(false);
    EXPECT_EQ(d.windowTitle(), "Export Range");
    EXPECT_EQ(d.fromTime()->text(), "2024-05-01 12:00:00.000 UTC");
    EXPECT_EQ(d.toTime()->text(), "2024-05-01 12:00:01.000 UTC");
    EXPECT_TRUE(d.formatButton(ExportFormat::Csv)->isChecked());
    const auto shown = controls(&d);
    EXPECT_EQ(shown.at("From"), QAccessible::Slider);
    EXPECT_EQ(shown.at("To"), QAccessible::Slider);
    EXPECT_EQ(shown.at("rtl_power CSV"), QAccessible::RadioButton);
    d.show();
    // The two sliders move independently: From may pass To, here 3 against 1, without dragging it
    // along. The order is checked when the dialog is accepted, and moving To up to 4 then makes
    // the range valid.
    d.fromSlider()->setValue(3);
    d.toSlider()->setValue(1);
    EXPECT_EQ(d.fromTime()->text(), "2024-05-01 12:00:00.750 UTC");
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.refusal(), "The range ends before it starts.");
    d.toSlider()->setValue(4);
    d.formatButton(ExportFormat::RtlPower)->click();
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(rules.first(), 3u);
    EXPECT_EQ(rules.last(), 4u);
    EXPECT_EQ(rules.format(), ExportFormat::RtlPower);
}

// Red sits in the low byte here, while Qt's QRgb keeps it above green and blue. That is why the
// pixels are compared with qRgb(255, 0, 0) and not with this constant.
constexpr std::uint32_t kRed = 0x000000FF;  // 0x00BBGGRR

// A ring of `slots` rows of 251 columns, each row black but for one red
// column.
WaterfallRowColours redAt(int slot, int column) {
    // The slot is the row's place in the ring, not its place on the screen; the drawn row follows
    // from which slot is newest. The column must lie within 0 to 250, as the index is not checked.
    WaterfallRowColours r{slot, std::vector<std::uint32_t>(251, 0)};
    r.colours[std::size_t(column)] = kRed;
    return r;
}

// Sets up a graph of 1000 display points with its widget, and measures what is drawn by finding
// red pixels in a grabbed picture. The waterfall's columns are compared with the graph's own X
// axis, so the tests hold for whatever margins the layout takes.
class WaterfallWidget : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApp();
        graph.setRange(GraphControl::AxisX, 0, 1000);
        graph.setRange(GraphControl::AxisY, -80, 0);
        // 1 GHz, 20 MHz across: 20 kHz a display point.
        labelsAt(0);
        widget = std::make_unique<GraphWidget>(graph);
        widget->resize(700, 600);
    }
    // Scrolling moves the frequency at the left edge and keeps the step: a scroll of 20 points
    // starts the axis at 990 MHz + 20 x 20 kHz = 990.4 MHz.
    void labelsAt(int scroll) { graph.setXLabels({true, 990e6 + scroll * 20e3, 20e3, false}); }
    QImage picture() {
        // The grab paints what the last replot drew, so the plot is redrawn at once first; a
        // queued replot could leave the picture a change behind.
        widget->replot(QCustomPlot::rpImmediateRefresh);
        return widget->grab().toImage();
    }
    WaterfallPicture threeRows() {
        // Rows 0, 1, 2 (newest first) in slots 1, 0 and 9: the ring has wrapped.
        WaterfallPicture p;
        p.shown = true;
        p.slotCount = 10;
        p.columns = 251;
        p.centerHz = 1e9;
        p.hzPerPoint = 20e3;
        p.rows = {redAt(1, 10), redAt(0, 20), redAt(9, 30)};
        // The extent gives the number of rows, the slot of the newest, an id that comes back with
        // pointer events, and the text for screen readers. From slot 1 the older rows follow
        // downwards round the ring of 10: 1, 0, 9.
        p.extent = {3, 1, 42, "3 rows over 00:00:02"};
        return p;
    }
    // The middle of the red column in drawn row r, or -1.
    double redPixelOfRow(const QImage& image, int row) {
        GraphWaterfall& w = widget->waterfall();
        // The waterfall's left axis counts rows from the newest, so row + 0.5 is the middle of a
        // row, clear of the edge it shares with its neighbour.
        const int y = int(w.rect()->axis(QCPAxis::atLeft)->coordToPixel(row + 0.5));
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0)) {
                if (first < 0) first = x;
                last = x;
            }
        // The extra 1 takes in the width of the last pixel: red from pixel 100 to 102 covers 100
        // to 103, whose middle is 101.5.
        return first < 0 ? -1 : (first + last + 1) / 2.0;
    }
    // The pixel of the middle of trace point c, as the graph's X axis has it.
    double graphPixelOfPoint(int column, int scroll) {
        // The 251 trace points span 1000 display points, 4 for each step. Column 10 is taken at 10
        // x 4 + 2 = 42, or at 22 once the view is scrolled by 20.
        return widget->xAxis->coordToPixel(column * 4 + 2 - scroll);
    }

    // Declared before the widget that is built on it, so that it is destroyed after it.
    GraphControl graph;
    std::unique_ptr<GraphWidget> widget;
};

TEST_F(WaterfallWidget, DrawsTheRingNewestOnTopUnderTheGraphsOwnPositions) {
    GraphWaterfall& w = widget->waterfall();
    w.show(threeRows());
    QImage image = picture();
    // In the lower part of the graph's own rectangle, which stays as it is.
    EXPECT_GT(w.rect()->rect().top(), widget->axisRect(0)->rect().bottom());
    EXPECT_EQ(widget->size(), QSize(700, 600));
    for (const auto& [row, column] : {std::pair{0, 10}, {1, 20}, {2, 30}})
        EXPECT_NEAR(redPixelOfRow(image, row), graphPixelOfPoint(column, 0), 2) << row;
    EXPECT_EQ(redPixelOfRow(image, 3), -1) << "no row there yet";

    // One row more takes the next slot and moves the others down.
    w.addRow(redAt(2, 100), {4, 2, 43, "4 rows over 00:00:03"});
    image = picture();
    EXPECT_NEAR(redPixelOfRow(image, 0), graphPixelOfPoint(100, 0), 2);
    EXPECT_NEAR(redPixelOfRow(image, 1), graphPixelOfPoint(10, 0), 2);
    EXPECT_NEAR(redPixelOfRow(image, 3), graphPixelOfPoint(30, 0), 2);

    // Zoomed by 4 and scrolled: the columns follow the graph's X axis.
    graph.setRange(GraphControl::AxisX, 0, 250);
    labelsAt(20);
    image = picture();
    EXPECT_NEAR(redPixelOfRow(image, 1), graphPixelOfPoint(10, 20), 1.5);
    EXPECT_NEAR(redPixelOfRow(image, 2), graphPixelOfPoint(20, 20), 1.5);
    EXPECT_EQ(redPixelOfRow(image, 0), -1) << "point 100 lies beyond the window";
}

TEST_F(WaterfallWidget, RowsAFewPixelsHighKeepTheirOrder) {
    WaterfallPicture p = threeRows();
    p.slotCount = 100;
    p.rows.clear();
    // Each row has a red column of its own, so a swapped or reversed order shows: row 0 is slot 12
    // with column 11, row 11 is slot 1 with column 0. With 100 slots in a 600 pixel widget, a row
    // is only a few pixels high.
    for (int r = 0; r < 12; ++r) p.rows.push_back(redAt(12 - r, 11 - r));
    p.extent = {12, 12, 12, ""};
    widget->waterfall().show(p);
    const QImage image = picture();
    for (int r = 0; r < 12; ++r)
        EXPECT_NEAR(redPixelOfRow(image, r), graphPixelOfPoint(11 - r, 0), 2) << r;
}

TEST_F(WaterfallWidget, TellsAScreenReaderAndThePointerWhatItHolds) {
    GraphWaterfall& w = widget->waterfall();
    std::vector<std::array<int, 3>> hovers, clicks;
    w.hovered = [&](std::uint64_t id, int row, int column) {
        hovers.push_back({int(id), row, column});
    };
    // A click reports no column; the 0 fills the third place so that hovers and clicks share one
    // type.
    w.clicked = [&](std::uint64_t id, int row) { clicks.push_back({int(id), row, 0}); };
    w.show(threeRows());
    widget->show();
    // Called for its replot, not for the image: that lays the plot out, and the pixel positions
    // taken from the axes below depend on it.
    picture();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.area());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Graphic);
    EXPECT_EQ(a->text(QAccessible::Name), "Waterfall");
    EXPECT_EQ(a->text(QAccessible::Description), "3 rows over 00:00:02");
    // The interface obtained before this row was added is asked again, so the description has to
    // follow the waterfall as it grows.
    w.addRow(redAt(2, 100), {4, 2, 43, "4 rows over 00:00:03"});
    EXPECT_EQ(a->text(QAccessible::Description), "4 rows over 00:00:03");

    const QPoint onRow1(int(graphPixelOfPoint(50, 0)),
                        int(w.rect()->axis(QCPAxis::atLeft)->coordToPixel(1.5)));
    // The axes give positions within the whole plot widget, while mouse events sent to the area
    // count from its own corner.
    const QPoint local = onRow1 - w.area()->pos();
    QTest::mouseMove(w.area(), local);
    ASSERT_FALSE(hovers.empty());
    // The id 43 is the one that came with the latest extent, passed back beside the row and
    // column. It belongs to the picture as a whole: the pointer is on row 1, not on the newest.
    EXPECT_EQ(hovers.back(), (std::array<int, 3>{43, 1, 50}));
    QTest::mouseClick(w.area(), Qt::LeftButton, {}, local);
    EXPECT_EQ(clicks, (std::vector<std::array<int, 3>>{{43, 1, 0}}));
}

TEST_F(WaterfallWidget, HiddenLeavesTheGraphAsItWasWithoutIt) {
    graph.setPlotData(1, std::vector<double>(1001, -40));
    const QImage before = picture();
    widget->waterfall().show(threeRows());
    // Without this check the comparison at the end would also pass if the waterfall had never been
    // drawn.
    EXPECT_NE(picture(), before);
    // A default picture is a hidden one. The graph must then match its earlier image pixel for
    // pixel, so space taken by the waterfall has to be given back.
    widget->waterfall().show(WaterfallPicture{});
    EXPECT_FALSE(widget->waterfall().shown());
    EXPECT_EQ(picture(), before);
}

TEST_F(WaterfallWidget, LimitLinesAreDashedInColoursOfTheirOwnAndEscapeEndsTheRowShown) {
    graph.setPlotColour(GraphControl::kUpperLimitPlot, 0x0000FF);
    graph.setPlotColour(GraphControl::kLowerLimitPlot, 0xFF8000);
    graph.setPlotData(GraphControl::kUpperLimitPlot, {-20, -20, NAN, -25});
    // After the component's plots and the PC's own come the two limit lines.
    QCPGraph* upper = widget->graph(GraphControl::kPlots);
    QCPGraph* lower = widget->graph(GraphControl::kPlots + 1);
    EXPECT_EQ(upper->pen().style(), Qt::DashLine);
    EXPECT_EQ(lower->pen().style(), Qt::DashLine);
    EXPECT_NE(upper->pen().color(), lower->pen().color());
    // The NAN counts as a point of its own: it stays in the data, where QCustomPlot breaks the
    // line, instead of being dropped and its neighbours joined.
    EXPECT_EQ(upper->dataCount(), 4);

    int escaped = 0;
    widget->setOverlayEscape([&] { ++escaped; });
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget.get()));
    QTest::keyClick(widget.get(), Qt::Key_Escape);
    EXPECT_EQ(escaped, 0) << "no row is shown";
    // Escape reaches the callback only while the overlay plot shows a row, so the first key press
    // counted nothing and the second, after data and visibility are set, counts one.
    graph.setPlotData(GraphControl::kOverlayPlot, {-30, -31});
    graph.setPlotVisible(GraphControl::kOverlayPlot, true);
    QTest::keyClick(widget.get(), Qt::Key_Escape);
    EXPECT_EQ(escaped, 1);
}

TEST(ReplayWindowTest, ShowsTheReplayAndReportsItsControlsAndKeys) {
    test::testApp();
    std::vector<std::pair<ReplayAction, int>> acts;
    ReplayWindow w([&](ReplayAction a, int v) { acts.push_back({a, v}); });
    // Position counts from 0 and the label from 1: position 5 of 300 reads "Sweep 6 of 300", and
    // the slider ends at 299.
    ReplayCopy c{true,
                 "Recording - night.rfvrec",
                 5,
                 300,
                 false,
                 4,
                 "2024-05-01 12:00:03.250 UTC",
                 "Segment 1 of 2: 1.0000G, 251 points",
                 "Sweep 6 of 300"};
    w.showState(c);
    EXPECT_EQ(w.windowTitle(), "Recording - night.rfvrec");
    EXPECT_EQ(w.slider()->maximum(), 299);
    EXPECT_EQ(w.slider()->value(), 5);
    EXPECT_EQ(w.timeLabel()->text(), "2024-05-01 12:00:03.250 UTC");
    EXPECT_EQ(w.segmentLabel()->text(), "Segment 1 of 2: 1.0000G, 251 points");
    EXPECT_EQ(w.sweepLabel()->text(), "Sweep 6 of 300");
    EXPECT_TRUE(w.speedButton(4)->isChecked());
    EXPECT_EQ(w.playButton()->text(), "Play");
    // Setting the slider and the speed button from a state must not raise actions, or each update
    // from the core would come back to it as a request by the user.
    EXPECT_TRUE(acts.empty()) << "what the core shows is not reported back";
    const auto shown = controls(&w);
    EXPECT_EQ(shown.at("Time"), QAccessible::Slider);
    for (const char* name : {"Step Back", "Play", "Step Forward", "Export Range...", "Close"})
        EXPECT_EQ(shown.at(name), QAccessible::PushButton) << name;
    EXPECT_EQ(shown.at("Speed 16\u00D7"), QAccessible::RadioButton);

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Even with the focus on the slider, the arrow keys and Space must come out as steps and play
    // or pause, not as slider positions.
    w.slider()->setFocus();
    QTest::keyClick(&w, Qt::Key_Right);
    QTest::keyClick(&w, Qt::Key_Left);
    QTest::keyClick(&w, Qt::Key_Space);
    // A page is 10 sweeps, so from 5 the slider reports position 15. Step carries a direction,
    // Position a sweep counted from 0 and Speed a factor; the other actions carry 0.
    w.slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    w.speedButton(16)->click();
    // A screen reader toggles the radio button rather than clicking it.
    QAccessible::queryAccessibleInterface(w.speedButton(1))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    w.exportButton()->click();
    using A = ReplayAction;
    const std::vector<std::pair<A, int>> expected = {
        {A::Step, 1},   {A::Step, -1}, {A::PlayPause, 0},  {A::Position, 15},
        {A::Speed, 16}, {A::Speed, 1}, {A::ExportRange, 0}};
    EXPECT_EQ(acts, expected);

    c.playing = true;
    c.position = 299;
    w.showState(c);
    EXPECT_EQ(w.playButton()->text(), "Pause");
    EXPECT_FALSE(w.forwardButton()->isEnabled()) << "at the last sweep";
    acts.clear();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(acts, (std::vector<std::pair<A, int>>{{A::Close, 0}}));
    // Shown again so that the check on visibility below tests closeQuietly() and not what Escape
    // did before it.
    w.show();
    acts.clear();
    // Unlike Escape, which reports Close, this hides the window without an action, as the request
    // comes from the core itself.
    w.closeQuietly();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(acts.empty()) << "closed by the core";
}

}  // namespace
}  // namespace rfv
