/*
 * Tests the Qt window layer in both directions: some checks change the form, graph, menu and
 * status models and look at the widgets, while others act on widgets as a user or screen reader
 * would and look at the models and a text log of reported events. The Desktop fixture gives each
 * of its tests fresh models and a fresh main frame wired to them; GraphView builds on it with a
 * shown plot and a movable cursor, and WaitDialogs replaces it with a serial link over an
 * in-memory port. Calls that block in a dialog are answered by zero-delay timers, which have to be
 * queued before the blocking call.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <csignal>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/form_catalogue.h"
#include "app/measurement_bands.h"
#include "app/menu_ids.h"
#include "desktop/form_widget.h"
#include "desktop/graph_widget.h"
#include "desktop/main_frame.h"
#include "desktop/qt_seams.h"
#include "desktop/termination_signals.h"
#include "desktop/wait_window_dialog.h"
#include "display/colour_contrast.h"
#include "display/level_units.h"
#include "link/serial_link.h"
#include "measure/form_layout.h"
#include "model/control_ids.h"
#include "model/word_list.h"
#include "tests/desktop/test_app.h"
#include "tests/support/fake_clock.h"
#include "tests/support/memory_serial_port.h"
#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

// Qt needs a QApplication before the first widget is made, so the fixtures and the free-standing
// tests that open dialogs or start timers call this first. Only a reference comes back; the object
// belongs to the test support code.
QApplication& app() {
    return test::testApp();
}

// Records what the window reports; every menu command counts as handled
// unless listed as disabled.
struct RecordingEvents final : ViewEvents {
    // Events are kept as short texts of kind and control id, such as "edit 1030", so that a test
    // can compare a whole sequence, with its order and repeats, in one expectation.
    void onEditCommitted(int id) override { log.push_back("edit " + std::to_string(id)); }
    void onListSelected(int id) override { log.push_back("list " + std::to_string(id)); }
    void onClicked(int id) override { log.push_back("click " + std::to_string(id)); }
    // The action goes into the text as its enum number, so an expectation has to build the same
    // text from int(ScrollAction::...) and not from the action's name.
    void onScroll(int id, ScrollAction a, int pos) override {
        log.push_back("scroll " + std::to_string(id) + " " + std::to_string(int(a)) + " " +
                      std::to_string(pos));
    }
    // Kept apart from the log because showing or resizing the frame can report sizes as well;
    // mixed in, they would break the tests that expect an exact or an empty log.
    void onSize(int w, int h) override { sizes.push_back({w, h}); }
    void onMenu(int id) override { log.push_back("menu " + std::to_string(id)); }
    // Looks into the set at each call, so a test can change `disabled` between two showings of a
    // menu and get the new answer. With an empty set all commands count as enabled.
    bool menuEnabled(int id) const override { return disabled.count(id) == 0; }

    std::vector<std::string> log;
    std::vector<std::pair<int, int>> sizes;
    std::set<int> disabled;
};

class Desktop : public ::testing::Test {
protected:
    Desktop() {
        app();
        // The form is filled before the frame is built from it, so that widgetFor can give a
        // widget for each control as soon as the constructor is done.
        buildMainForm(form);
        frame = std::make_unique<CMainFrame>(form, graph, menu, events);
    }
    // Gives null both when the control has no widget and when the widget is of another class, so
    // asking for the wrong class shows up as a null pointer. A class derived from W passes.
    template <class W>
    W* widget(int id) {
        return qobject_cast<W*>(frame->form()->widgetFor(id));
    }

    FormModel form;
    GraphControl graph;
    MenuModel menu;
    RecordingEvents events;
    // Declared after the models and the event sink, so it is destroyed before them: members go in
    // reverse order, and the frame stays connected to these objects for its whole life.
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(Desktop, MainWindowBuildsWithTitleMinimumSizeAndForm) {
    EXPECT_EQ(frame->windowTitle(), "PC software for Spectrum Analyzer - RFV520");
    // The bar's height is read at run time since it depends on the style and font. It is added to
    // the fixed 255 because the status line comes on top of the space the form needs.
    EXPECT_EQ(frame->minimumSize(), QSize(360, 255 + frame->statusBar()->height()));
    EXPECT_EQ(frame->centralWidget(), frame->form());
    ASSERT_NE(frame->form()->graphWidget(), nullptr);
    EXPECT_EQ(frame->form()->widgetFor(Graph), frame->form()->graphWidget());
    // The component's plots, the PC's own over them and the two limit lines.
    EXPECT_EQ(frame->form()->graphWidget()->graphCount(), GraphControl::kPlots + 2);
}

// The status line is added under the form: the frame grows by its height at
// every placement, so the form gets the client area it had without it, and a
// state that comes or goes never moves the form.
TEST_F(Desktop, StatusLineShowsItsFieldsUnderTheFormAndTakesNothingFromIt) {
    StatusModel status;
    frame->showStatus(status);
    frame->show();
    // The sizes after a show settle through queued events; measured before these are handled, the
    // form could still have its earlier size.
    QApplication::processEvents();
    // The form's size in a frame placed at `placed`, decorations and menu included.
    auto formIn = [this](const Rect& placed) {
        // frameGeometry includes the window border and geometry does not, so the difference is the
        // decoration. A frame placed at 1100 by 800 with no decoration and a menu bar 25 high
        // leaves a form of 1100 by 775. The status bar is not taken off, since the frame grows by
        // its height.
        const QSize decoration = frame->frameGeometry().size() - frame->geometry().size();
        return QSize(placed.w - decoration.width(),
                     placed.h - decoration.height() - frame->menuBar()->height());
    };
    EXPECT_EQ(frame->form()->size(), formIn(kStartPlacement))
        << "the frame starts where the start-up exchange places it";
    QLabel* link = frame->statusField(StatusField::Link);
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isVisible()) << "an empty field is not shown";

    // Taken while the link field is still hidden, so the comparison after the text is set shows
    // that a field coming into view does not make the bar taller.
    const int barHeight = frame->statusBar()->height();
    // No events are processed between this call and the checks, so the label has to change within
    // setText itself and not at some later turn of the event loop.
    status.setText(StatusField::Link, "Connecting to KVA710 on /dev/ttyUSB0\u2026");
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), QString::fromUtf8("Connecting to KVA710 on /dev/ttyUSB0\u2026"));
    EXPECT_EQ(frame->statusBar()->height(), barHeight);

    const Rect placed{0, 0, 1100, 800};
    QtMainWindow(*frame).place(placed);
    QApplication::processEvents();
    EXPECT_EQ(frame->form()->size(), formIn(placed));
    status.clear(StatusField::Link);
    EXPECT_FALSE(link->isVisible());
    EXPECT_EQ(frame->form()->size(), formIn(placed));
}

// With every hold, the limits and the waterfall's pointer on, the fields are
// wider than the window: each gives up width, side by side inside the bar,
// none squeezed below an even share by a longer one, and its whole text
// stays in the tool tip and for a screen reader.
TEST_F(Desktop, StatusFieldsTooLongForTheWindowShareItSideBySide) {
    StatusModel status;
    frame->showStatus(status);
    frame->show();
    QtMainWindow(*frame).place(Rect{0, 0, 976, 723});
    const std::string verdicts =
        "FAIL 48 points, worst +2.8 dB at 1.0014 GHz   Max hold: FAIL 49 points, worst +3.6 dB at "
        "998.1600 MHz   Min hold: FAIL 45 points, worst +1.2 dB at 998.3200 MHz";
    // The texts come after the frame has been placed, so the fields have to divide a width that is
    // already fixed and cannot win room by widening the window.
    status.setText(StatusField::Link, "No reply from the instrument \u2014 retrying");
    status.setText(StatusField::Limits, verdicts);
    status.setText(StatusField::History,
                   "Max hold 312 sweeps, 00:05:12  Min hold 312 sweeps, 00:05:12  Average 7/16");
    status.setText(StatusField::Waterfall, "2027-01-02 13:37:41.661  996.5600M  -63.20 dBm");
    QApplication::processEvents();
    const QRect bar = frame->statusBar()->contentsRect();
    // Carries the right edge of the field before: each field has to start at or after it, and the
    // last has to end inside the bar. Together these rule out both overlap and running off the
    // end.
    int right = bar.left();
    for (StatusField f : {StatusField::Link, StatusField::Limits, StatusField::History,
                          StatusField::Waterfall}) {
        QLabel* label = frame->statusField(f);
        SCOPED_TRACE(label->text().toStdString());
        ASSERT_TRUE(label->isVisible());
        EXPECT_GE(label->geometry().left(), right);
        // An even share at least, or its whole text when that is shorter.
        EXPECT_GE(label->width(), std::min(label->sizeHint().width(), bar.width() / 4) - 30);
        right = label->geometry().right();
        EXPECT_EQ(label->toolTip(), label->text());
        EXPECT_EQ(label->accessibleName(), label->text());
    }
    EXPECT_LE(right, bar.right());
    // The label still returns the full text although it has less width than the text needs, so any
    // shortening has to be done in painting and not by changing the text.
    EXPECT_EQ(frame->statusField(StatusField::Limits)->text().toStdString(), verdicts);
}

// Which widget class stands for each kind of control.
bool hasWidgetOfItsKind(const ControlState& c, QWidget* w) {
    // Where two kinds share a widget class, a property tells them apart: both kinds of edit are
    // line edits and differ in isReadOnly. The switch has no default, so a compiler can warn when
    // a new kind is added without a case; the final return catches values outside the enum.
    switch (c.kind) {
        case ControlKind::Edit:
            return qobject_cast<QLineEdit*>(w) && !qobject_cast<QLineEdit*>(w)->isReadOnly();
        case ControlKind::ReadOnlyEdit:
            return qobject_cast<QLineEdit*>(w) && qobject_cast<QLineEdit*>(w)->isReadOnly();
        case ControlKind::List:
            return qobject_cast<QComboBox*>(w);
        case ControlKind::CheckBox:
            // Tests for the common button base because check controls come in two classes:
            // RbwAutoCheck is a QCheckBox while HoldRunCheck is a checkable QPushButton. The
            // Button case below asks for the opposite, a push button that is not checkable.
            return qobject_cast<QAbstractButton*>(w) &&
                   qobject_cast<QAbstractButton*>(w)->isCheckable();
        case ControlKind::Radio:
            return qobject_cast<QRadioButton*>(w);
        case ControlKind::Button:
            return qobject_cast<QPushButton*>(w) && !qobject_cast<QPushButton*>(w)->isCheckable();
        case ControlKind::StaticText:
            return qobject_cast<QLabel*>(w);
        case ControlKind::GroupBox:
            return qobject_cast<QGroupBox*>(w);
        case ControlKind::Frame:
            // QLabel derives from QFrame, so this turns away labels as well as real frames; what
            // is wanted is a plain container widget.
            return w && !qobject_cast<QFrame*>(w);
        case ControlKind::ScrollBar:
            return qobject_cast<QScrollBar*>(w);
        case ControlKind::UpDown:
            return qobject_cast<UpDownWidget*>(w);
        case ControlKind::Progress:
        case ControlKind::Graph:
            return w != nullptr;
    }
    return false;
}

// The order of the casts does not matter, as none of the four classes derives from another.
// Widgets of other classes, lists and scroll bars among them, and a null pointer give an empty
// string.
QString shownText(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

TEST_F(Desktop, EveryControlHasAWidgetOfItsKindWithTextAndAccessibleName) {
    // An empty form would let the loop pass without checking a single control.
    ASSERT_FALSE(form.controls().empty());
    for (const auto& [id, c] : form.controls()) {
        QWidget* w = frame->form()->widgetFor(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_TRUE(hasWidgetOfItsKind(c, w)) << id;
        EXPECT_EQ(w->accessibleName().toStdString(), c.accessibleName) << id;
        // A layout frame is nothing a user meets; every control has a name.
        EXPECT_EQ(w->accessibleName().isEmpty(), c.kind == ControlKind::Frame) << id;
        // shownText has no case for the plot and gives an empty string for it, whatever text the
        // model holds.
        if (c.kind != ControlKind::Graph) {
            EXPECT_EQ(shownText(w).toStdString(), c.text) << id;
        }
        EXPECT_EQ(w->isEnabled(), c.enabled) << id;
    }
}

// The two layout frames are no windows to a screen reader: a plain role
// (AT-SPI's filler), no name.
TEST_F(Desktop, LayoutFramesHaveAPlainRoleAndNoName) {
    for (int id : {PanelFrame1, PanelFrame2}) {
        QAccessibleInterface* a =
            QAccessible::queryAccessibleInterface(frame->form()->widgetFor(id));
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a->role(), QAccessible::Client) << id;
        EXPECT_EQ(a->text(QAccessible::Name), "") << id;
    }
}

// The shown text and the name a screen reader hears are held apart because a caption can be
// ambiguous on its own: "Level(dBm)" stands on both marker panels and becomes "Marker 1
// Level(dBm)" and "Marker 2 Level(dBm)".
struct CaptionCase {
    int id;
    const char* text;
    const char* accessibleName;
};

TEST_F(Desktop, ALabelTakesTheAccessibleNameTheCoreGivesIt) {
    form.setText(ActiveTraceCaption, "1.0000GHz");
    form.setAccessibleName(ActiveTraceCaption, "1.0000GHz");
    EXPECT_EQ(widget<QLabel>(ActiveTraceCaption)->accessibleName(), "1.0000GHz");
    // This call changes the name alone, so the label has to accept a name that differs from its
    // text and must not go on deriving it from the caption.
    form.setAccessibleName(ActiveTraceCaption, "Active Trace");
    EXPECT_EQ(widget<QLabel>(ActiveTraceCaption)->accessibleName(), "Active Trace");
}

TEST_F(Desktop, FormShowsTheResourceCaptions) {
    // An empty text means different things by kind. For an edit the field starts empty, for a
    // group box there is no title, and for a list it says nothing about the items, as shownText
    // does not read combo boxes.
    const CaptionCase cases[] = {
        {CenterCaption, "Center(Hz)", "Center(Hz)"},
        {CenterEdit, "", "Center(Hz)"},
        {SpanCaption, "Span(Hz)", "Span(Hz)"},
        {SpanList, "", "Span(Hz)"},
        {RbwCaption, "RBW(Hz)", "RBW(Hz)"},
        {VbwCaption, "VBW(Hz)", "VBW(Hz)"},
        {ReferenceCaption, "Reference(dBm)", "Reference(dBm)"},
        {ReferenceEdit, "", "Reference(dBm)"},
        {OffsetCaption, "Offset(dBm)", "Offset(dBm)"},
        {AttenuatorCaption, "Attenuator(dB)", "Attenuator(dB)"},
        {ImpedanceCaption, "Impedance", "Impedance"},
        {ScaleCaption, "Scale", "Scale"},
        {SweepTimeCaption, "Sweep Time", "Sweep Time"},
        {DetectionCaption, "Detection Mode", "Detection Mode"},
        {CalculationModeCaption, "Mode", "Calculation Mode"},
        {UnitCaption, "Unit", "Unit"},
        {NumberCaption, "Number", "Number"},
        {MarkerModeCaption, "Marker Mode", "Marker Mode"},
        {ActiveTraceCaption, "Active Trace", "Active Trace"},
        {XZoomCaption, "X", "X zoom"},
        {YZoomCaption, "Y", "Y zoom"},
        {Marker1LevelCaption, "Level(dBm)", "Marker 1 Level(dBm)"},
        {Marker1FrequencyCaption, "Frequency(Hz)", "Marker 1 Frequency(Hz)"},
        {Marker2LevelCaption, "Level(dBm)", "Marker 2 Level(dBm)"},
        {Marker2FrequencyCaption, "Frequency(Hz)", "Marker 2 Frequency(Hz)"},
        {ZoneCenterCaption, "Center", "Zone Center"},
        {ZoneWidthCaption, "Width", "Zone Width"},
        {BandCenterCaption, "Band Center", "Band Center"},
        {BandWidthCaption, "Band Width", "Band Width"},
        {ReferenceCenterCaption, "Reference Center", "Reference Center"},
        {ReferenceWidthCaption, "Reference Width", "Reference Width"},
        {RatioCaption, "N% Ratio", "N% Ratio"},
        {XdbCaption, "XdB", "XdB Down"},
        {ResultCaption, "Result", "Result"},
        {ResultEdit, "", "Result"},
        {LeftEdgeLabel, "min freq", "min freq"},
        {RightEdgeLabel, "max freq", "max freq"},
        {FunctionNameLabel, "Meas OFF", "Meas OFF"},
        {FrequencyGroup, "Frequency", "Frequency"},
        {LevelGroup, "Level", "Level"},
        {SweepGroup, "Sweep", "Sweep"},
        {CalculationGroup, "Calculation", "Calculation"},
        {ZoomGroup, "Zoom", "Zoom"},
        {SettingsGroup, "", "Settings"},
        {MarkerPanelGroup, "", "Markers"},
        {Marker1Group, "Marker 1", "Marker 1"},
        {Marker2Group, "Marker 2(Delta Reference)", "Marker 2(Delta Reference)"},
        {PeakSearchGroup, "Peak Search", "Peak Search"},
        {PeakNormalRadio, "Normal", "Peak Search Normal"},
        {PeakZoneRadio, "Zone", "Peak Search Zone"},
        {PeakButton, "Peak", "Peak"},
        {NextPeakButton, "Next", "Next"},
        {HoldRunCheck, "Hold", "Hold/Run"},
        {AutoTuneCheck, "Auto Tune", "Auto Tune"},
        {MeasuringFunctionButton, "Mesuring Function", "Measuring Function"},
    };
    for (const auto& c : cases) {
        QWidget* w = frame->form()->widgetFor(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(shownText(w), c.text) << c.id;
        EXPECT_EQ(w->accessibleName(), c.accessibleName) << c.id;
    }
}

// Units, measuring functions and values change the captions; the screen
// reader hears each control by what its caption reads now.
TEST_F(Desktop, AccessibleNamesFollowTheCaptionsTheProgramSets) {
    form.setText(ReferenceCaption, "Reference(dBuV)");
    form.setText(Marker1LevelCaption, "Level(dBuV)");
    form.setText(BandCenterCaption, "Adj Ch Offset");
    form.setText(LeftEdgeLabel, "990.00M");
    form.setText(FunctionNameLabel, "Channel Power");
    // One caption change has to reach two names, that of the caption and that of the control it
    // describes. A prefix survives the change: the text "Level(dBuV)" is heard as "Marker 1
    // Level(dBuV)" on the label and on its edit.
    const std::pair<int, const char*> names[] = {
        {ReferenceCaption, "Reference(dBuV)"},
        {ReferenceEdit, "Reference(dBuV)"},
        {Marker1LevelCaption, "Marker 1 Level(dBuV)"},
        {Marker1LevelEdit, "Marker 1 Level(dBuV)"},
        {BandCenterEdit, "Adj Ch Offset"},
        {LeftEdgeLabel, "990.00M"},
        {FunctionNameLabel, "Channel Power"},
        {HoldRunCheck, "Hold/Run"},  // a name of its own stays
    };
    for (const auto& [id, name] : names)
        EXPECT_EQ(frame->form()->widgetFor(id)->accessibleName(), name) << id;
    // The label's name is now its value, 990.00M, so only the description can tell a listener what
    // that value stands for.
    EXPECT_EQ(frame->form()->widgetFor(LeftEdgeLabel)->accessibleDescription(),
              "Left edge frequency");
    // A list is heard by its caption through the label relation (on Linux
    // its own name is its value): every list has one.
    for (auto [caption, control] :
         {std::pair{SpanCaption, SpanList}, std::pair{Marker1LevelCaption, Marker1LevelEdit},
          std::pair{XZoomCaption, XZoomList}})
        EXPECT_EQ(widget<QLabel>(caption)->buddy(), frame->form()->widgetFor(control)) << caption;
    // Searches all labels of the form and takes the lists from the model, so a list added later
    // without a caption as its buddy fails here with no change to the test.
    const QList<QLabel*> labels = frame->form()->findChildren<QLabel*>();
    for (const auto& [id, c] : form.controls()) {
        if (c.kind != ControlKind::List) continue;
        QWidget* list = frame->form()->widgetFor(id);
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [list](const QLabel* l) {
            return l->buddy() == list;
        })) << id;
    }
    EXPECT_EQ(frame->form()->widgetFor(YZoomList)->accessibleName(), "Y zoom");
}

TEST_F(Desktop, RadioButtonsAreRadiosOfTheirOwnGroup) {
    for (int id : {Marker1Radio, Marker2Radio, PeakNormalRadio, PeakZoneRadio}) {
        auto* r = widget<QRadioButton>(id);
        ASSERT_NE(r, nullptr) << id;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(r);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a->role(), QAccessible::RadioButton) << id;
        ASSERT_NE(r->group(), nullptr) << id;
        QList<QAbstractButton*> expected;
        // The comparison covers order as well as membership: the button group has to hold its
        // radios in the order in which radioGroup names them.
        for (int other : radioGroup(id)) expected << widget<QRadioButton>(other);
        EXPECT_EQ(r->group()->buttons(), expected) << id;
    }
    // The form may clear a whole group, which a plain exclusive group refuses.
    form.setChecked(Marker1Radio, 1);
    form.setChecked(Marker1Radio, 0);
    // Both are checked because clearing one radio must leave the pair empty, not move the mark to
    // the other.
    EXPECT_FALSE(widget<QRadioButton>(Marker1Radio)->isChecked());
    EXPECT_FALSE(widget<QRadioButton>(Marker2Radio)->isChecked());
}

// What a screen reader or keyboard user invokes does what a click does.
TEST_F(Desktop, AccessibleToggleActsAsAClick) {
    // Input controls start disabled, and a disabled button does not act on an accessible toggle.
    for (int id : {HoldRunCheck, RbwAutoCheck, Marker2Radio}) form.setEnabled(id, true);
    // Marker 1 starts as the checked one, so that toggling Marker 2 has a partner to clear, in the
    // model as well as on screen.
    form.setChecked(Marker1Radio, 1);
    for (int id : {HoldRunCheck, RbwAutoCheck, Marker2Radio}) {
        QAccessibleInterface* a =
            QAccessible::queryAccessibleInterface(frame->form()->widgetFor(id));
        ASSERT_TRUE(a && a->actionInterface()) << id;
        ASSERT_TRUE(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()))
            << id;
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(form.checked(id), 1) << id;
    }
    EXPECT_EQ(form.checked(Marker1Radio), 0);
    // Three actions give exactly three entries. Marker 1 going off as a side effect of Marker 2 is
    // not reported as a click of its own.
    EXPECT_EQ(events.log, (std::vector<std::string>{"click 1206", "click 1119", "click 1123"}));
    // Program changes stay silent.
    form.setChecked(HoldRunCheck, 0);
    form.setChecked(Marker1Radio, 1);
    EXPECT_EQ(events.log.size(), 3u);
}

QStringList itemsOf(QComboBox* b) {
    QStringList items;
    for (int i = 0; i < b->count(); ++i) items << b->itemText(i);
    return items;
}

TEST_F(Desktop, ListsStartWithTheirResourceItems) {
    const std::pair<int, QStringList> cases[] = {
        {SpanList,
         {"Zero", "200k", "500k", "1M", "2M", "5M", "10M", "20M", "50M", "100M", "200M", "500M",
          "1G", "2G", "Full"}},
        {RbwList, {"3k", "10k", "30k", "100k", "300k", "1M", "3M"}},
        {VbwList, {"100", "300", "1k", "3k", "10k", "30k", "100k", "300k", "1M"}},
        {UnitList, {"dBm", "dBuV", "dBmV", "dBV"}},
        {ScaleList, {"2dB/div", "10dB/div"}},
        {SweepTimeList, {"10ms", "30ms", "0.1s", "0.3s", "1s", "3s", "10s", "30s"}},
        {DetectionList, {"PosPK", "NegPK", "SMPL"}},
        {CalculationList, {"Normal", "MaxHold", "MinHold", "Average", "OverWR"}},
        {NumberList, {"2", "4", "8", "16", "32", "64", "128", "256", "512", "1024", "**"}},
        {ImpedanceList, {"50", "75"}},
        {MarkerModeList, {"Normal", "Delta"}},
        {XZoomList, {"x1", "x2", "x4", "x8"}},
        {YZoomList, {"x1", "x2", "x4", "x8"}},
        {ActiveTraceList,
         {"Trace 1", "Trace 2", "Trace 3", "Trace 4", "Trace 5", "Trace 6", "Trace 7", "Trace 8",
          "Trace 9", "Trace 10"}},
    };
    for (const auto& [id, items] : cases) {
        auto* b = widget<QComboBox>(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(itemsOf(b), items) << id;
    }
    // The FULL span is found without regard to letter case.
    EXPECT_EQ(form.findItem(SpanList, "FULL"), 14);
}

TEST_F(Desktop, InputControlsStartDisabledFieldsAndCaptionsEnabled) {
    for (int id : {CenterEdit, SpanList, RbwAutoCheck, ReferenceUpDown, Marker1Radio, PeakButton,
                   HoldRunCheck, MeasuringFunctionButton, HorizontalScroll})
        EXPECT_FALSE(frame->form()->widgetFor(id)->isEnabled()) << id;
    for (int id : {Graph, AttenuatorEdit, ResultEdit, Marker1LevelEdit, CenterCaption, LevelGroup})
        EXPECT_TRUE(frame->form()->widgetFor(id)->isEnabled()) << id;
    // The frame has not been shown in this test, so isVisible would be false for each widget.
    // isVisibleTo asks whether the bar would appear if the form did, which tells a bar hidden on
    // purpose from one merely not shown yet.
    EXPECT_FALSE(frame->form()->widgetFor(HorizontalScroll)->isVisibleTo(frame->form()));
}

// The menu bar as lines: "Name >" opens a popup, "<" closes it, "-" is a
// separator, an item is "text #id".
QStringList menuLines(const QList<QAction*>& actions) {
    QStringList lines;
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            lines << "-";
        } else if (a->menu()) {
            // Calls itself for the popup and puts the result between the opening and closing
            // lines, so nesting at any depth remains visible in a flat list that can be compared
            // as a whole.
            lines << a->text() + " >";
            lines << menuLines(a->menu()->actions());
            lines << "<";
        } else {
            // The command id travels in the action's data. An action without data would read as
            // "#0" and so stand out against the expected list.
            lines << QString("%1 #%2").arg(a->text()).arg(a->data().toInt());
        }
    }
    return lines;
}

TEST_F(Desktop, MainMenuHasEveryCommandInOrder) {
    // Texts, ids, nesting, separators and order are held in one list, so moving an item, changing
    // its underlined letter or giving it another id each makes the comparison fail.
    const QStringList expected = {
        "File(&F) >",
        "Load KVA >",
        "Load(&L)... #32811",
        "Load Trace Only(&T)... #32812",
        "Load Param Only(&P)... #32813",
        "<",
        "Load PC >",
        "Load(&L)... #32814",
        "Load Trace Only(&T)... #32815",
        "Load Param Only(&P)... #32816",
        "<",
        "-",
        "Save(&S)... #32785",
        "KVA Data Save(&A)... #32792",
        "Export(&T) >",
        "MHz CSV... #32903",
        "WSM CSV... #32904",
        "<",
        "-",
        "KVA Data Delete(&D)... #32804",
        "Write E/F User Data(&E)... #32789",
        "Write M/F User Data(&M)... #32788",
        "-",
        "Print(&P)... #32787",
        "-",
        "Screen Capture(&C) >",
        "Save(&S)... #32817",
        "Clip board(&C) #32821",
        "<",
        "Hard Copy(&H)... #32807",
        "-",
        "Exit(&X) #57665",
        "<",
        "Control(&C) >",
        "Trace Select(&T)... #32772",
        "All Reading(&R) #32801",
        "All Setting(&S) #32802",
        "Conversion(&C)... #32791",
        "Preset(&P) #32790",
        "Auto Tune(A) #32774",
        "Hold/Run(&H) #32775",
        "Measuring Function(&M)... #32786",
        "Marker to CF #32810",
        "Remote(&E) #32809",
        "Marker Display >",
        "Marker 1 and 2 #32822",
        "Marker 1 Only #32823",
        "Marker 2 Only #32824",
        "Marker None #32825",
        "<",
        "Spurious Free(&U) #32826",
        "<",
        "Option(&O) >",
        "Setup(&S)... #32773",
        "Color Edit(&C)... #32798",
        "Detailed Trace(&D) #32796",
        "<",
        "View(&V) >",
        "Max Hold(&M) #32830",
        "Min Hold(&N) #32831",
        "Average(&A) #32832",
        "Average Count(&U)... #32833",
        "Restart Holds(&R) #32834",
        "Store Hold to Trace(&S)... #32835",
        "-",
        "Waterfall(&W) #32836",
        "Waterfall Settings(&G)... #32837",
        "-",
        "Record(&E)... #32838",
        "Open Recording(&O)... #32839",
        "-",
        "Limit Lines(&L)... #32901",
        "Marker to Worst(&T) #32902",
        "<",
        "Help(&H) >",
        "Help(&H)... #32771",
        "About(&A)... #57664",
        "<",
    };
    EXPECT_EQ(menuLines(frame->menuBar()->actions()), expected);
    ASSERT_NE(frame->action(DetailedTrace), nullptr);
    EXPECT_TRUE(frame->action(DetailedTrace)->isChecked());
}

// Two items of one menu with the same letter take two presses and Enter;
// File's X is Exit at one press.
TEST_F(Desktop, EachMenuReachesItsItemsByLettersOfTheirOwn) {
    // Works as a queue that grows while it is read: each popup found is appended and gets its own
    // turn later, so nested menus need no recursion. The loop goes by index because push_back may
    // move the vector's storage and would invalidate iterators.
    std::vector<const QWidget*> menus{frame->menuBar()};
    for (std::size_t k = 0; k < menus.size(); ++k) {
        // Made anew for each menu, as letters only have to differ within one menu; File and
        // Control may both use S.
        std::map<QKeySequence, QString> taken;
        for (const QAction* a : menus[k]->actions()) {
            if (a->menu()) menus.push_back(a->menu());
            // Takes the letter after the ampersand, so "Exit(&X)" gives Alt+X. A text without one,
            // such as "Load KVA", gives an empty sequence and cannot clash.
            const QKeySequence letter = QKeySequence::mnemonic(a->text());
            if (letter.isEmpty()) continue;
            const auto [it, fresh] = taken.emplace(letter, a->text());
            EXPECT_TRUE(fresh) << it->second.toStdString() << " and " << a->text().toStdString();
        }
    }

    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QMenu* file = frame->menuBar()->actions().at(0)->menu();
    // popup returns at once, where exec would hold the test inside the menu's own event loop and
    // the key press below would not be reached.
    file->popup(frame->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    const QSignalSpy exit(frame->action(Exit), &QAction::triggered);
    // While a menu is open the bare letter is enough. It triggers at the first press only if it
    // belongs to one item; with two, the press would merely move the highlight, and the window
    // would stay open.
    QTest::keyClick(file, Qt::Key_X);
    EXPECT_EQ(exit.count(), 1);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(Desktop, MenuItemsFollowTheViewsEnabledStateWhenShown) {
    events.disabled = {LoadKva, AllReading};
    QMenu* file = frame->menuBar()->actions().at(0)->menu();
    QMenu* loadKva = file->actions().at(0)->menu();
    QMenu* control = frame->menuBar()->actions().at(1)->menu();
    // The frame refreshes the items of a popup on this signal, so emitting it by hand stands in
    // for opening the menu on screen.
    emit loadKva->aboutToShow();
    emit control->aboutToShow();
    EXPECT_FALSE(frame->action(LoadKva)->isEnabled());
    EXPECT_TRUE(frame->action(LoadKvaTraceOnly)->isEnabled());
    EXPECT_FALSE(frame->action(AllReading)->isEnabled());
    EXPECT_TRUE(frame->action(Preset)->isEnabled());

    // Enabled again on the next showing.
    events.disabled.clear();
    emit control->aboutToShow();
    EXPECT_TRUE(frame->action(AllReading)->isEnabled());
    frame->action(AllReading)->trigger();
    EXPECT_EQ(events.log, (std::vector<std::string>{"menu 32801"}));
}

TEST_F(Desktop, CheckMarksFollowTheMenuModelNotTheClick) {
    // Triggering a checkable action makes Qt flip its mark by itself. The mark starts on and has
    // to be on afterwards, so the frame must undo the flip and show the menu model's state.
    frame->action(DetailedTrace)->trigger();
    EXPECT_TRUE(frame->action(DetailedTrace)->isChecked());  // the view decides
    EXPECT_EQ(events.log, (std::vector<std::string>{"menu 32796"}));
    menu.setChecked(DetailedTrace, false);
    EXPECT_FALSE(frame->action(DetailedTrace)->isChecked());
    menu.setChecked(Remote, true);
    EXPECT_TRUE(frame->action(Remote)->isChecked());
}

TEST_F(Desktop, AcceleratorsRunTheirCommandsWhenEnabled) {
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    events.disabled = {PrintWindow};
    QTest::keySequence(frame.get(), QKeySequence("Ctrl+S"));
    QTest::keySequence(frame.get(), QKeySequence("Ctrl+D"));
    QTest::keySequence(frame.get(), QKeySequence("Ctrl+P"));
    QTest::keySequence(frame.get(), QKeySequence("Ctrl+N"));
    QTest::keySequence(frame.get(), QKeySequence("Ctrl+O"));
    // Five shortcuts leave two entries: Ctrl+S and Ctrl+D run their commands, Ctrl+P is held back
    // by the disabled set, and Ctrl+N and Ctrl+O must lead to no command.
    EXPECT_EQ(events.log, (std::vector<std::string>{"menu 32785", "menu 32804"}));
}

TEST_F(Desktop, ExitAndCloseRunTheCloseHandlerOnce) {
    int closes = 0;
    frame->setCloseHandler([&] { ++closes; });
    frame->show();
    frame->action(Exit)->trigger();
    EXPECT_FALSE(frame->isVisible());
    // The window is already hidden by Exit, and closing it a second time must not run the handler
    // again.
    frame->close();
    EXPECT_EQ(closes, 1);
    // Exit is handled by the frame, which closes itself, and so does not reach the view as a menu
    // command.
    EXPECT_TRUE(events.log.empty());
}

TEST_F(Desktop, ProgramListChangesFireNothingUserSelectionsReportOnce) {
    auto* span = widget<QComboBox>(SpanList);
    form.setEnabled(SpanList, true);
    form.select(SpanList, 7);
    EXPECT_EQ(span->currentIndex(), 7);
    // Replaces the last of 15 items. The removed index lies behind the selected one, so the
    // selection stays at 7 and the count returns to 15; neither step may look like a choice by the
    // user.
    form.removeItem(SpanList, 14);
    form.addItem(SpanList, "FULL");
    EXPECT_EQ(span->count(), 15);
    EXPECT_EQ(span->currentIndex(), 7);
    EXPECT_TRUE(events.log.empty());

    frame->show();
    span->setFocus();
    // On a closed list the key moves the selection one step, from 7 to 8, without opening it. This
    // counts as the user's choice, so the model follows and one event is reported.
    QTest::keyClick(span, Qt::Key_Down);
    EXPECT_EQ(span->currentIndex(), 8);
    EXPECT_EQ(form.selected(SpanList), 8);
    EXPECT_EQ(events.log, (std::vector<std::string>{"list 1003"}));
}

TEST_F(Desktop, EditsCommitOnEnterAndProgramTextIsSilent) {
    auto* edit = widget<QLineEdit>(CenterEdit);
    form.setEnabled(CenterEdit, true);
    form.setText(CenterEdit, "1.0000G");
    EXPECT_EQ(edit->text(), "1.0000G");
    frame->show();
    edit->setFocus();
    // With the old text selected, the typed keys replace it; otherwise "5G" would be added to
    // "1.0000G".
    edit->selectAll();
    QTest::keyClicks(edit, "5G");
    EXPECT_EQ(form.text(CenterEdit), "5G");  // the model follows the typing
    EXPECT_TRUE(events.log.empty());
    // Typing updates the model but reports nothing. Enter alone sends the edit event, so
    // half-typed values do not reach the view as committed.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(events.log, (std::vector<std::string>{"edit 1030"}));

    // A read-only field never commits.
    auto* result = widget<QLineEdit>(ResultEdit);
    form.setText(ResultEdit, "-10.5dBm");
    QTest::keyClick(result, Qt::Key_Return);
    EXPECT_EQ(result->text(), "-10.5dBm");
    EXPECT_EQ(events.log.size(), 1u);
}

// Tab goes through the controls in the form's reading order (the top row of
// the right column, its two sub-columns top to bottom, the markers, then the
// band strip), not in their stacking order.
TEST_F(Desktop, TabFollowsTheReadingOrderOfTheForm) {
    std::vector<QWidget*> expected;
    // The expected order comes from the model. Controls whose widget does not take focus by Tab,
    // such as captions, are left out because they are no stops on the way.
    for (int id : form.order())
        if (QWidget* w = frame->form()->widgetFor(id); w && (w->focusPolicy() & Qt::TabFocus))
            expected.push_back(w);
    // Guards against a pass on nearly nothing, as would happen if most controls lost their Tab
    // focus.
    ASSERT_GT(expected.size(), 30u);
    const std::set<QWidget*> ours(expected.begin(), expected.end());
    std::vector<QWidget*> chain;
    QWidget* w = expected.front();
    // Qt links the window's widgets into a closed ring, which also holds helper children that are
    // not in the form model. These are skipped through `ours`, and the walk ends when it is back
    // at its start or has gathered one widget more than expected.
    do {
        if (ours.count(w)) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != expected.front() && chain.size() <= expected.size());
    EXPECT_EQ(chain, expected);
    // Gives null when the widget is missing from the chain or is the last in it, so such a case
    // fails the comparison and nothing past the end is read.
    auto after = [&](int id) {
        auto it = std::find(chain.begin(), chain.end(), frame->form()->widgetFor(id));
        return it == chain.end() || it + 1 == chain.end() ? nullptr : *(it + 1);
    };
    EXPECT_EQ(after(YZoomList), frame->form()->widgetFor(ActiveTraceList)) << "the top row";
    EXPECT_EQ(after(CenterEdit), frame->form()->widgetFor(SpanList));
    EXPECT_EQ(after(ZoneWidthEdit), frame->form()->widgetFor(BandCenterEdit));
}

TEST_F(Desktop, CheckBoxesAndRadioGroupsReportClicksAndKeepTheModelInStep) {
    LastSize last;
    // mouseClick aims at the middle of a widget, so the controls get their real sizes before they
    // are clicked.
    placeLargeLayout(form, 978, 748, 0, last);
    frame->show();
    for (int id : {RbwAutoCheck, Marker1Radio, Marker2Radio, HoldRunCheck, PeakButton})
        form.setEnabled(id, true);
    form.setChecked(RbwAutoCheck, 1);
    form.setChecked(Marker1Radio, 1);
    EXPECT_TRUE(widget<QCheckBox>(RbwAutoCheck)->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(Marker1Radio)->isChecked());
    EXPECT_TRUE(events.log.empty());

    QTest::mouseClick(widget<QCheckBox>(RbwAutoCheck), Qt::LeftButton);
    EXPECT_EQ(form.checked(RbwAutoCheck), 0);
    QTest::mouseClick(widget<QRadioButton>(Marker2Radio), Qt::LeftButton);
    EXPECT_EQ(form.checked(Marker2Radio), 1);
    EXPECT_EQ(form.checked(Marker1Radio), 0);
    EXPECT_FALSE(widget<QRadioButton>(Marker1Radio)->isChecked());
    // Clicking the checked radio leaves it checked.
    QTest::mouseClick(widget<QRadioButton>(Marker2Radio), Qt::LeftButton);
    EXPECT_TRUE(widget<QRadioButton>(Marker2Radio)->isChecked());
    EXPECT_EQ(form.checked(Marker2Radio), 1);

    auto* hold = widget<QPushButton>(HoldRunCheck);
    ASSERT_NE(hold, nullptr);
    QTest::mouseClick(hold, Qt::LeftButton);
    EXPECT_EQ(form.checked(HoldRunCheck), 1);
    form.setText(HoldRunCheck, "Run");
    EXPECT_EQ(hold->text(), "Run");
    QTest::mouseClick(widget<QPushButton>(PeakButton), Qt::LeftButton);
    // Five clicks give five entries. 1123 appears twice because a click on a radio that is already
    // checked is still reported, although it changes nothing.
    EXPECT_EQ(events.log, (std::vector<std::string>{"click 1119", "click 1123", "click 1123",
                                                    "click 1206", "click 1026"}));
}

TEST_F(Desktop, UpDownStepsWithinItsRangeAndReportsTheRelease) {
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    form.setEnabled(OffsetUpDown, true);
    form.setEnabled(OffsetEdit, true);
    form.setRange(OffsetUpDown, 0, 1000);
    // One below the top of the range: the first click up reaches 1000, the second is held there,
    // and the click down returns to 999.
    form.setPosition(OffsetUpDown, 999);
    auto* updown = widget<UpDownWidget>(OffsetUpDown);
    auto buttons = updown->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The order in which findChildren gives the two buttons says nothing about their direction, so
    // the arrow type decides which is which.
    QToolButton* up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QToolButton* down = up == buttons[0] ? buttons[1] : buttons[0];
    // Gives both buttons an area to be hit, whatever size the form has set for the control.
    updown->resize(16, 40);
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);  // at the top already
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(form.position(OffsetUpDown), 999);
    // Released, the button hands the focus to its edit so that Enter commits.
    EXPECT_EQ(QApplication::focusWidget(), frame->form()->widgetFor(OffsetEdit));
    const int pos = int(ScrollAction::Position), end = int(ScrollAction::End);
    // A click that changes the value gives a Position entry and then an End entry at the release.
    // The second click up finds the value at 1000 already and so gives End alone, which makes five
    // entries for three clicks.
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"scroll 1215 " + std::to_string(pos) + " 1000",
                                        "scroll 1215 " + std::to_string(end) + " 1000",
                                        "scroll 1215 " + std::to_string(end) + " 1000",
                                        "scroll 1215 " + std::to_string(pos) + " 999",
                                        "scroll 1215 " + std::to_string(end) + " 999"}));
}

TEST_F(Desktop, ScrollBarReportsUserStepsNotProgramPositions) {
    frame->show();
    form.setEnabled(HorizontalScroll, true);
    form.setVisible(HorizontalScroll, true);
    form.setRect(HorizontalScroll, {0, 0, 300, 17});
    form.setRange(HorizontalScroll, 0, 500);
    form.setPosition(HorizontalScroll, 100);
    auto* bar = widget<QScrollBar>(HorizontalScroll);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_TRUE(events.log.empty());
    // triggerAction sends Qt's actionTriggered signal, which setValue does not. It therefore
    // stands for a user's step, while setPosition above had to stay silent.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form.position(HorizontalScroll), 101);
    ASSERT_EQ(events.log.size(), 2u);
    EXPECT_EQ(events.log[0], "scroll 1200 " + std::to_string(int(ScrollAction::LineDown)) + " 101");
}

// A screen reader sets the value: the graph follows as after the user's own
// scroll to that position. The user's steps are still reported once.
TEST_F(Desktop, AScrollBarValueSetByAssistiveTechnologyActsAsTheUsersScroll) {
    frame->show();
    for (int id : {HorizontalScroll, VerticalScroll}) {
        form.setEnabled(id, true);
        form.setVisible(id, true);
        form.setRange(id, 0, 500);
        form.setPosition(id, 100);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget<QScrollBar>(id));
        ASSERT_TRUE(a && a->valueInterface()) << id;
        events.log.clear();
        // Sets the value without a slider action, so on the bar it looks much like a change by the
        // program. The form has to tell the two apart: this one is reported, the setPosition call
        // at the end of the loop is not.
        a->valueInterface()->setCurrentValue(300);
        EXPECT_EQ(form.position(id), 300);
        const std::string scroll = "scroll " + std::to_string(id) + " ";
        EXPECT_EQ(events.log, (std::vector<std::string>{
                                  scroll + std::to_string(int(ScrollAction::Position)) + " 300",
                                  scroll + std::to_string(int(ScrollAction::End)) + " 300"}));

        events.log.clear();
        widget<QScrollBar>(id)->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(events.log.size(), 2u) << "the step and its end, once";
        form.setPosition(id, 250);  // the program's own change reports nothing
        EXPECT_EQ(events.log.size(), 2u);
    }
}

// The model's range 0..999 with a page of 125 (x8 zoom): the thumb's start
// stops at 875.
TEST_F(Desktop, ScrollBarPageShortensItsReach) {
    form.setRange(HorizontalScroll, 0, 999);
    form.setPage(HorizontalScroll, 125);
    form.setPosition(HorizontalScroll, 875);
    auto* bar = widget<QScrollBar>(HorizontalScroll);
    // A QScrollBar's maximum is the last place where the thumb can start, so the page comes off
    // the model's range: 999 - 125 + 1 = 875. With 999 as the maximum the user could scroll past
    // the data.
    EXPECT_EQ(bar->maximum(), 875);
    EXPECT_EQ(bar->pageStep(), 125);
    EXPECT_EQ(bar->value(), 875);
}

TEST_F(Desktop, ProgramChangesReachTheWidgets) {
    form.setText(AttenuatorEdit, "S/W AMP");
    form.setVisible(Marker2Radio, false);
    form.setRect(CenterEdit, {759, 84, 79, 19});
    form.setTextColour(BandCenterEdit, 0x0000FF);  // red
    form.setEnabled(CenterEdit, true);
    EXPECT_EQ(widget<QLineEdit>(AttenuatorEdit)->text(), "S/W AMP");
    EXPECT_FALSE(widget<QRadioButton>(Marker2Radio)->isVisibleTo(frame->form()));
    EXPECT_EQ(widget<QLineEdit>(CenterEdit)->geometry(), QRect(759, 84, 79, 19));
    EXPECT_TRUE(widget<QLineEdit>(CenterEdit)->isEnabled());
    // The colour holds while the edit is enabled; disabled, it reads as every
    // disabled control does (yellow on grey could not be read).
    const QPalette pal = widget<QLineEdit>(BandCenterEdit)->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        EXPECT_EQ(pal.color(group, QPalette::Text), QColor(Qt::red)) << group;
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Text),
              frame->form()->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_TRUE(events.log.empty());
}

// The band edits keep the colours of their cursors, on a field they read on:
// every measuring function with the preset colours and with colours a user
// may pick (yellow stood on white at 1.1 : 1).
TEST_F(Desktop, ColouredEditsReadOnTheirFields) {
    const int edits[] = {BandCenterEdit, BandWidthEdit, ReferenceCenterEdit, ReferenceWidthEdit};
    AppOptions presets;
    presetAppOptions(presets);
    AppOptions picked = presets;
    // Adds extremes to the presets: black, white, a mid grey and yellow. Yellow is 0x00FFFF here
    // because red is the low byte.
    picked.cursorColor = {0, 0xFFFFFF, 0x808080, 0x00FFFF, 0x000000};
    for (const AppOptions& options : {presets, picked}) {
        // All modes run on the same form without rebuilding it, so a colour that one mode sets
        // must be replaced or cleared by the next; a leftover would show up as a poor contrast or
        // a wrong colour.
        for (int mode = 0; mode <= MeasFc; ++mode) {
            for (int acpMode = 0; acpMode <= 2; ++acpMode) {
                AnalyzerSettings s;
                s.measurementMode = mode;
                s.acpMode = acpMode;
                showBandEditColours(form, s, options);
                for (int id : edits) {
                    const QPalette pal = widget<QLineEdit>(id)->palette();
                    const QColor text = pal.color(QPalette::Active, QPalette::Text);
                    const QColor field = pal.color(QPalette::Active, QPalette::Base);
                    // Packs a QColor back into the program's form with red lowest, the reverse of
                    // toQColor: yellow, with red and green at 255, becomes 0x00FFFF.
                    const auto colour = [](const QColor& c) {
                        return Colour(c.red() | c.green() << 8 | c.blue() << 16);
                    };
                    EXPECT_GE(contrastRatio(colour(text), colour(field)), kReadableContrast)
                        << "edit " << id << " mode " << mode << " " << text.name().toStdString()
                        << " on " << field.name().toStdString();
                    // An edit with a colour of its own has to show exactly that colour. The
                    // contrast must then come from the field behind it and not from adjusting the
                    // text.
                    if (form.find(id)->hasTextColour) {
                        EXPECT_EQ(colour(text), form.find(id)->textColour) << "its own colour";
                    }
                }
            }
        }
    }
}

TEST_F(Desktop, LargeLayoutPlacesTheWidgets) {
    LastSize last;
    placeLargeLayout(form, 978, 748, 0, last);
    EXPECT_EQ(frame->form()->graphWidget()->geometry(), QRect(0, 0, 712, 658));
    EXPECT_EQ(frame->form()->widgetFor(BandCenterEdit)->geometry(), QRect(158, 695, 70, 19));
    EXPECT_EQ(frame->form()->widgetFor(CenterEdit)->geometry(), QRect(759, 84, 79, 19));
    // The window grows by 1100 - 978 = 122 pixels and the height stays. The graph takes the whole
    // gain, from 712 to 834, and the right column moves by it, from 759 to 881, with its widths
    // unchanged.
    placeLargeLayout(form, 1100, 748, 0, last);
    EXPECT_EQ(frame->form()->widgetFor(CenterEdit)->geometry(), QRect(881, 84, 79, 19));
    EXPECT_EQ(frame->form()->graphWidget()->geometry(), QRect(0, 0, 834, 658));
}

// A group box's top line runs through the middle of its title, as the
// placements expect, so the first caption inside stands clear of it (drawn
// below the title, the line cut through "Center(Hz)").
TEST_F(Desktop, GroupBoxFramesRunThroughTheMiddleOfTheirTitles) {
    LastSize last;
    placeLargeLayout(form, 978, 748, 0, last);
    for (int id : {FrequencyGroup, SettingsGroup, Marker1Group}) {
        QWidget* box = frame->form()->widgetFor(id);
        // grab paints the box into an image without the window being shown, so the position of the
        // line is read from real pixels.
        const QImage image = box->grab().toImage();
        const QColor background = box->palette().color(QPalette::Window);
        const int x = image.width() - 4;  // right of any title
        // Walks down one column until a pixel differs from the background; that row is the frame's
        // top line. If no line is drawn, the count ends at the image height, far from the expected
        // row.
        int line = 0;
        while (line < image.height() && image.pixelColor(x, line) == background) ++line;
        // For a title font 17 pixels high the line is expected in row 8, and the tolerance of one
        // pixel accepts rows 7 to 9.
        EXPECT_NEAR(line, box->fontMetrics().height() / 2, 1) << id;
    }
    const QRect group = frame->form()->widgetFor(FrequencyGroup)->geometry();
    const QRect caption = frame->form()->widgetFor(CenterCaption)->geometry();
    EXPECT_GT(caption.top(), group.top() + frame->form()->fontMetrics().height() / 2);
}

// The unit captions are wide enough for the longest text each can show, in
// every unit the graph and the panel know ("Reference(dBuV/m)" was clipped).
TEST_F(Desktop, UnitCaptionsFitTheirLongestText) {
    LastSize last;
    placeLargeLayout(form, 978, 748, 0, last);
    for (int unit = 0; unit < 6; ++unit) {
        for (int conversion : {0, 1}) {
            const auto texts = unitTexts(unit, conversion);
            ASSERT_TRUE(texts);
            const std::pair<int, std::string_view> captions[] = {
                {ReferenceCaption, texts->referenceCaption},
                {Marker1LevelCaption, texts->markerLevel},
                {Marker2LevelCaption, texts->markerLevel},
                {GraphUnitLabel, texts->axis},
            };
            for (const auto& [id, text] : captions) {
                // The same label gets each text in turn. sizeHint is the width the current text
                // needs and width() the one the layout gave it, so comparing them finds a clipped
                // caption without looking at pixels.
                form.setText(id, std::string(text));
                auto* label = widget<QLabel>(id);
                ASSERT_NE(label, nullptr) << id;
                EXPECT_LE(label->sizeHint().width(), label->width()) << text;
            }
        }
    }
}

TEST_F(Desktop, FormSizeChangesGoToTheView) {
    frame->show();
    frame->resize(1000, 800);
    // The new sizes arrive as events, so these are handled before the record is read. Only the
    // last entry is compared because the show and the resize may each add one, and it has to be
    // the form's size, not the frame's with its menu and status bar.
    QCoreApplication::processEvents();
    ASSERT_FALSE(events.sizes.empty());
    EXPECT_EQ(events.sizes.back().first, frame->form()->width());
    EXPECT_EQ(events.sizes.back().second, frame->form()->height());
}

TEST(ColourConversion, RedIsTheLowByte) {
    // The last row has three different bytes, so a swap of two channels cannot go unnoticed:
    // 0x123456 is red 0x56, green 0x34 and blue 0x12.
    const std::pair<Colour, QColor> cases[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& [c, q] : cases) EXPECT_EQ(toQColor(c), q) << std::hex << c;
}

// Adds a shown plot with data whose values are easy to work out: plot 1 rises from -80 at point 0
// to -30 at point 1000, so the level at x is -80 + 0.05x. Cursor 1 starts at 200, where that gives
// -70, and `moves` collects what the cursor handler is told.
class GraphView : public Desktop {
protected:
    GraphView() {
        frame->show();
        form.setRect(Graph, {0, 0, 712, 658});
        graph.setRange(GraphControl::AxisX, 0, 1000);
        graph.setRange(GraphControl::AxisY, -80, 0);
        std::vector<double> y(1001);
        for (size_t i = 0; i < y.size(); ++i) y[i] = -80.0 + double(i) * 0.05;
        graph.setPlotData(1, y);
        graph.setCursorX(1, 200);
        graph.setCursorVisible(1, true);
        // Installed once the cursor stands at its start, so the set-up itself cannot add to
        // `moves`.
        graph.setCursorChangedHandler([this](int c, double x, double y, bool tracking) {
            moves.push_back({c, x, y, tracking});
        });
        plot = frame->form()->graphWidget();
        // QCustomPlot lays out its axes when it replots, so the conversions between pixels and
        // axis values that the tests use are right only after this.
        plot->replot();
    }
    // Sends the event straight to the plot, so its effect is there on return. `buttons` is the
    // state after the event, which is why a release passes NoButton. The height is fixed at 300
    // because the cursors dragged here are vertical lines and only x matters.
    void mouse(QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPointF pos(x, 300);
        QMouseEvent e(type, pos, plot->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &e);
    }
    struct Move {
        int cursor;
        double x, y;
        // True for reports during a drag and false for the final one at the release.
        bool tracking;
    };
    GraphWidget* plot = nullptr;
    std::vector<Move> moves;
};

TEST_F(GraphView, DraggedCursorReportsThePlotOneLevel) {
    const int start = plot->cursorPixel(1);
    const int target = int(plot->xAxis->coordToPixel(600));
    // Pressed two pixels beside the line on purpose: a grab need not hit it exactly. The next test
    // shows that 40 pixels away is too far.
    mouse(QEvent::MouseButtonPress, start + 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, target, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, target, Qt::NoButton);
    // Three mouse events give two reports, one for the move and one for the release; the press
    // only takes hold of the line.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_TRUE(moves[0].tracking);
    EXPECT_FALSE(moves[1].tracking);
    EXPECT_EQ(moves[1].cursor, 1);
    // The 1000 points lie on fewer than 712 pixels, so one pixel covers more than 1.4 points. The
    // target was cut to a whole pixel, which makes an exact 600 impossible to ask for.
    EXPECT_NEAR(moves[1].x, 600, 2);
    // Worked out from the reported x and not from 600, so pixel rounding plays no part and the
    // tolerance can be tiny. At x = 600 the level would be -50.
    EXPECT_NEAR(moves[1].y, -80.0 + moves[1].x * 0.05, 1e-9);
    EXPECT_DOUBLE_EQ(graph.cursorX(1), moves[1].x);
    // The line follows the model.
    EXPECT_NEAR(plot->cursorPixel(1), target, 1);
}

TEST_F(GraphView, HiddenOrDisabledCursorsCannotBeGrabbed) {
    const int start = plot->cursorPixel(1);
    graph.setCursorEnabled(1, false);
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, start + 100, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, start + 100, Qt::NoButton);
    // Enabled again before it is hidden, so that each of the two states is shown to block the grab
    // by itself.
    graph.setCursorEnabled(1, true);
    graph.setCursorVisible(1, false);
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, start + 100, Qt::NoButton);
    EXPECT_TRUE(moves.empty());
    EXPECT_DOUBLE_EQ(graph.cursorX(1), 200);
    // Far from any line nothing is grabbed either.
    graph.setCursorVisible(1, true);
    mouse(QEvent::MouseButtonPress, start + 40, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, start + 100, Qt::NoButton);
    EXPECT_TRUE(moves.empty());
}

TEST_F(GraphView, PlotsAxesAndColoursFollowTheModel) {
    graph.setPlotColour(2, 0x0000FF);
    graph.setPlotVisible(3, false);
    graph.setGridColour(GraphControl::AxisX, 0x00FF00);
    graph.setBackgroundColour(0x000000);
    graph.setRange(GraphControl::AxisY, -70, 10);
    graph.setMajorInterval(GraphControl::AxisY, 10);
    graph.setCursorColour(1, 0xFF0000);
    // The model counts plots from 1 and QCustomPlot counts graphs from 0, so plot 2 is graph(1)
    // and plot 3 is graph(2).
    EXPECT_EQ(plot->graph(1)->pen().color(), QColor(Qt::red));
    EXPECT_FALSE(plot->graph(2)->visible());
    EXPECT_EQ(plot->xAxis->grid()->pen().color(), QColor(Qt::green));
    EXPECT_EQ(plot->yAxis->range(), QCPRange(-70, 10));
    auto ticker = plot->yAxis->ticker().dynamicCast<QCPAxisTickerFixed>();
    ASSERT_TRUE(ticker);
    EXPECT_DOUBLE_EQ(ticker->tickStep(), 10);
    // A top edge off the tens: the grid still divides the screen from it.
    graph.setRange(GraphControl::AxisY, -72.5, 7.5);
    plot->replot();
    const QVector<double> ticks = plot->yAxis->tickVector();
    EXPECT_TRUE(ticks.contains(7.5) && ticks.contains(-2.5) && ticks.contains(-72.5))
        << ticks.size();
    EXPECT_FALSE(ticks.contains(0.0));
    EXPECT_EQ(plot->graph(0)->dataCount(), 1001);
    // Plot 1 has no colour of its own: bright enough on black.
    EXPECT_GT(plot->graph(0)->pen().color().lightness(), 128);
    // Tick labels stay readable on the dark background.
    EXPECT_GT(plot->xAxis->tickLabelColor().lightness(), 128);
}

// Each division of the X axis reads its frequency, not its display point.
TEST_F(GraphView, XTickLabelsReadTheModelsFrequencies) {
    graph.setMajorInterval(GraphControl::AxisX, 100);
    // Without frequency labels the tick in the middle of the range reads its display point, 500;
    // this is the baseline for the change below.
    plot->replot();
    EXPECT_TRUE(plot->xAxis->tickVectorLabels().contains("500"));
    // The first point is at 990 MHz and each further point adds 20 kHz, so point 500 is 990 MHz +
    // 10 MHz = 1 GHz and point 1000 is 1.01 GHz.
    graph.setXLabels({true, 990e6, 20e3, false});  // 20M span at 1 GHz
    plot->replot();
    const QVector<QString> labels = plot->xAxis->tickVectorLabels();
    EXPECT_TRUE(labels.contains("990M") && labels.contains("1G") && labels.contains("1.01G"))
        << labels.join(' ').toStdString();
}

TEST(QtSeams, FileFiltersInQtForm) {
    // Qt wants the patterns in brackets after the name and separated by spaces, where the program
    // uses semicolons. A name that already contains its pattern is left as it is, so the pattern
    // is not shown twice.
    EXPECT_EQ(qtFilter({"Data file", "*.dat"}), "Data file (*.dat)");
    EXPECT_EQ(qtFilter({"User data", "*.txt;*.csv"}), "User data (*.txt *.csv)");
    EXPECT_EQ(qtFilter({"Bitmap (*.bmp)", "*.bmp"}), "Bitmap (*.bmp)");
    // The program's own lists name a filter by its pattern: shown once.
    EXPECT_EQ(qtFilter({"*.dat", "*.dat"}), "*.dat");
    EXPECT_EQ(qtFilter({"*.bmp", "*.bmp"}), "*.bmp");
}

// The save chooser as a user meets it: the second filter chosen, a name typed
// without an extension, Enter. Gives the chosen path and the overwrite
// question, if one came (answered No: the chooser stays open, then Cancel).
struct ChooserOutcome {
    // Stays without a value when the chooser is cancelled, as happens after the question is
    // answered with No.
    std::optional<std::string> path;
    QString question;
};

ChooserOutcome saveWithSecondFilter(const std::string& folder, const QString& typed) {
    QtDialogs dialogs(nullptr);
    FileChooserRequest request;
    request.filters = {{"*.dat", "*.dat"}, {"*.csv", "*.csv"}};
    request.defaultExtension = "dat";
    ChooserOutcome outcome;
    // Queued before saveFile blocks, so it runs inside the chooser's own event loop once the
    // chooser is up. The locals captured by reference are still alive then, because saveFile has
    // not returned.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        // These are the object names Qt gives the parts of its own file dialog, so the lookup
        // depends on that dialog being used and not the platform's native one.
        auto* types = chooser->findChild<QComboBox*>("fileTypeCombo");
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(types && name);
        types->setFocus();
        // The filter is changed by a key press, as a user would do it, so the chooser handles it
        // as a real choice and takes the new extension from it.
        QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentIndex(), 1);
        name->setText(QString::fromStdString(folder + "/") + typed);
        // Queued before Enter is pressed: an overwrite question blocks inside that key press, so
        // its answer must already be waiting. `chooser` is captured by value because it is a local
        // of the outer lambda, which may have returned by the time this runs.
        QTimer::singleShot(0, [&, chooser] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                outcome.question = box->text();
                box->button(QMessageBox::No)->click();
                // Queued and not called directly, so that the chooser can first take in the No
                // answer before it is cancelled.
                QTimer::singleShot(0, chooser, &QDialog::reject);
            }
        });
        QTest::keyClick(name, Qt::Key_Return);
    });
    outcome.path = dialogs.saveFile(request);
    return outcome;
}

TEST(QtSeams, TheChosenFilterGivesTheExtensionTheOverwriteQuestionNames) {
    app();
    {
        test::TempFolder folder;
        folder.file("trace1.dat", "old");
        // Only trace1.dat exists while the csv filter is chosen. A question here would mean that
        // the default extension dat was applied in place of the chosen one.
        const ChooserOutcome o = saveWithSecondFilter(folder.path, "trace1");
        EXPECT_TRUE(o.question.isEmpty()) << o.question.toStdString();
        EXPECT_EQ(o.path, folder.name("trace1.csv"));
    }
    {
        test::TempFolder folder;
        folder.file("trace1.csv", "old");
        // Now the csv file exists, so the question has to come and name the file with its
        // extension, although only "trace1" was typed.
        const ChooserOutcome o = saveWithSecondFilter(folder.path, "trace1");
        EXPECT_TRUE(o.question.contains("trace1.csv")) << o.question.toStdString();
        EXPECT_EQ(o.path, std::nullopt);
    }
}

// A message names a file in the user's own letters: the program's texts are
// UTF-8 (outside text in them made printable), never read as Latin-1.
TEST(QtSeams, AMessageShowsAPathInItsOwnLetters) {
    app();
    QtDialogs dialogs;
    // The path is spelled out as UTF-8 bytes: C3 B6 is a single letter, which would appear as two
    // if each byte were read as a Latin-1 character.
    const std::string path = "/home/j\xC3\xB6rg/\xE6\xB8\xAC\xE5\xAE\x9A.dat";
    QString shown, caption;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The texts are copied while the box is open, since messageBox returns only after the
            // box has been closed.
            shown = box->text();
            caption = box->windowTitle();
            box->accept();
        }
    });
    dialogs.messageBox("Load went wrong.\n\n" + path + " is not a regular file.",
                       "Read error \xE2\x80\x94 RFV520", MessageIcon::Warning);
    EXPECT_TRUE(shown.contains(QString::fromUtf8("/home/j\u00f6rg/\u6e2c\u5b9a.dat")))
        << shown.toStdString();
    EXPECT_EQ(caption, QString::fromUtf8("Read error \u2014 RFV520"));
}

TEST(QtSeams, TimersRunByNumberUntilStopped) {
    app();
    std::vector<int> fired;
    QtTimers timers([&](int id) { fired.push_back(id); });
    // Timer 3 is due after 1 ms and timer 5 after 500 ms. No events are processed before the stop
    // below, so timer 5 cannot have fired by then.
    timers.start(3, 1);
    timers.start(5, 500);
    EXPECT_TRUE(timers.isRunning(5));
    timers.stop(5);
    EXPECT_FALSE(timers.isRunning(5));
    // Timers need a running event loop; this keeps it turning until the first one fires or two
    // seconds have passed.
    QTRY_VERIFY_WITH_TIMEOUT(!fired.empty(), 2000);
    EXPECT_EQ(fired.front(), 3);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 5), 0);
}

TEST_F(Desktop, TerminationSignalClosesTheWindowThroughItsClosePath) {
    int closes = 0;
    frame->setCloseHandler([&] { ++closes; });
    frame->show();
    // Must succeed before the signal is raised: without a handler in place SIGTERM would end the
    // whole test process.
    ASSERT_TRUE(closeOnTerminationSignals(*frame));
    std::raise(SIGTERM);
    // The signal only starts the close, which the window carries out later from the event loop, so
    // the test has to wait for it and cannot check at once.
    QTRY_COMPARE_WITH_TIMEOUT(closes, 1, 2000);
    EXPECT_FALSE(frame->isVisible());
}

// The wait window on screen: the progress form stays up without blocking and
// follows its owner; the auto-tune form blocks until Cancel.
class WaitDialogs : public ::testing::Test {
protected:
    WaitDialogs() {
        app();
        link.openPort();
    }
    // Scans the top-level widgets because showModeless and runModal are given only the WaitWindow
    // and the tests get no pointer to its dialog. `f` narrows the choice; null means that no
    // matching dialog is visible, which also serves to prove that one was closed.
    template <class F>
    static WaitWindowDialog* shownWaitDialog(F&& f) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<WaitWindowDialog*>(w); d && d->isVisible() && f(d)) return d;
        return nullptr;
    }
    test::MemorySerialPort port;
    test::FakeClock clock;
    AppOptions options;
    // Members are set up in the order of their declaration, so the port, clock and options this is
    // built from have to stand above it.
    SerialLink link{port, clock, options};
    QtDialogs dialogs;
};

TEST_F(WaitDialogs, ProgressFormFollowsItsOwnerUntilClosed) {
    int mode = 2;
    WaitWindow window(link, options, mode);
    dialogs.showModeless(window);
    WaitWindowDialog* d = shownWaitDialog([](auto*) { return true; });
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isModal());
    EXPECT_TRUE(d->progressBar()->isVisible());
    EXPECT_FALSE(d->cancelButton()->isVisible());

    window.setCaption("KVA Data Save");
    window.setProgressRange(0, 10);
    window.setProgressPosition(4);
    window.setMessage("Saving 4\r\nPlease wait...");
    EXPECT_EQ(d->windowTitle(), "KVA Data Save");
    EXPECT_EQ(d->progressBar()->maximum(), 10);
    EXPECT_EQ(d->progressBar()->value(), 4);
    // Messages carry Windows line ends; the label has to show them with a plain newline.
    EXPECT_EQ(d->messageLabel()->text(), "Saving 4\nPlease wait...");
    // The width before a long message arrives, so the widening checked below is an effect of the
    // message alone.
    EXPECT_EQ(d->width(), 300);

    // A long file name widens the window so that it shows whole; one longer
    // than the screen loses its middle on screen and is still heard whole.
    const QString path = "/home/someone/measurements/2026/site-north-east/antenna-3/mem00.dat";
    window.setMessage(path.toStdString());
    EXPECT_EQ(d->messageLabel()->text(), path);
    EXPECT_GE(d->width(), d->messageLabel()->fontMetrics().horizontalAdvance(path));
    const QString huge = "/home/" + QString(2000, 'x') + "/mem00.dat";
    window.setMessage(huge.toStdString());
    EXPECT_TRUE(d->messageLabel()->text().startsWith("/home/x"));
    EXPECT_TRUE(d->messageLabel()->text().endsWith("/mem00.dat"));
    EXPECT_LT(d->messageLabel()->text().size(), huge.size());
    EXPECT_LE(d->width(), d->screen()->availableGeometry().width());
    EXPECT_EQ(d->messageLabel()->accessibleName(), huge);

    dialogs.closeModeless(window);
    EXPECT_EQ(shownWaitDialog([](auto*) { return true; }), nullptr);
    // The WaitWindow outlives its dialog here, so closing must also end the link between them;
    // otherwise this message would go to a dialog that is gone.
    window.setMessage("after the close");  // reaches no dialog
}

// A transfer's progress form: its Cancel (the button, Escape, the close box)
// asks the transfer to stop and stays up, Cancel greyed, until its owner
// closes it. The file name in its message is shown as text, never as markup.
TEST_F(WaitDialogs, ATransfersCancelAsksItToStopAndTheWindowStays) {
    // Each way of cancelling runs on a window of its own in the loop below, because a single
    // request already greys the button and would hide what the next one does.
    const std::vector<std::function<void(WaitWindowDialog*)>> presses = {
        [](WaitWindowDialog* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); },
        [](WaitWindowDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](WaitWindowDialog* d) { d->close(); },
    };
    for (std::size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(i);
        int mode = 1;
        WaitWindow window(link, options, mode);
        window.setStoppable(true);
        dialogs.showModeless(window);
        window.setMessage("/data/<b>mem</b>05.dat");
        WaitWindowDialog* d = shownWaitDialog([](auto*) { return true; });
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->messageLabel()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(d->cancelButton()->isVisible());
        EXPECT_TRUE(d->cancelButton()->isEnabled());
        EXPECT_TRUE(d->stoppable());
        presses[i](d);
        EXPECT_TRUE(window.stopRequested());
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->cancelButton()->isEnabled());
        EXPECT_FALSE(d->stoppable());
        // A progress update after the request must not bring the button back to life, hence the
        // second check below.
        window.setProgressPosition(6);  // the memory in progress goes on
        EXPECT_FALSE(d->cancelButton()->isEnabled());
        // Only the owner takes the window down. It also has to be gone before the next pass, or
        // shownWaitDialog could find the old dialog.
        dialogs.closeModeless(window);
        EXPECT_EQ(shownWaitDialog([](auto*) { return true; }), nullptr);
    }
}

TEST_F(WaitDialogs, AutoTuneFormBlocksUntilCancel) {
    int mode = 0;
    WaitWindow window(link, options, mode);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        WaitWindowDialog* d = shownWaitDialog([](auto* d) { return d->isModal(); });
        // The dialog can be looked at only while runModal blocks, so its state is gathered into
        // one flag here and checked after the call returns.
        seen = d && d->cancelButton()->isVisible() && !d->progressBar()->isVisible() &&
               d->messageLabel()->text() == "Auto Tuning...\nPlease wait...";
        // This click is what lets runModal return.
        if (d) QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    dialogs.runModal(window);
    EXPECT_TRUE(seen);
    EXPECT_EQ(window.result(), WaitWindow::Result::Cancel);
    // The window works on the caller's own variable: Cancel turned it from 0 into 1.
    EXPECT_EQ(mode, 1);
}

}  // namespace
}  // namespace rfv
