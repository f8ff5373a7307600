// The window around the real main view: what the view puts into the models
// shows in the widgets, and the menu follows the view's handlers.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include "model/control_ids.h"
#include "app/limit_lines_part.h"
#include "app/menu_ids.h"
#include "desktop/form_widget.h"
#include "desktop/graph_widget.h"
#include "desktop/main_frame.h"
#include "desktop/view_events_adapter.h"
#include "display/graph_geometry.h"
#include "model/number_text.h"
#include "tests/app/view_harness.h"
#include "tests/app/wire_view.h"
#include "tests/desktop/test_app.h"

namespace rfv {
namespace {

// Qt needs its application object before the first widget is constructed, so a test must come
// through here before it builds a CMainFrame.
void ensureApp() {
    test::testApp();
}

// Member order matters here: the frame is declared last, so it is destroyed first, while the
// adapter and the models it was given still exist.
struct WindowOnView : ::testing::Test {
    WindowOnView() {
        ensureApp();
        h.view.allControlsHandled = false;  // the view's own handler table
        // Built in the constructor body and held by pointer, because members are initialised
        // before the body runs and ensureApp() has to come first.
        frame = std::make_unique<CMainFrame>(h.ctx.form, h.ctx.graph, h.ctx.menu, events);
        frame->setCloseHandler([this] { h.view.destroy(); });
    }
    test::ViewHarness h;
    ViewEventsAdapter events{h.view};
    std::unique_ptr<CMainFrame> frame;
};

// The frame exists before firstUpdate(), so the values have to reach widgets that are already
// built. Most checks compare a widget with its model; the isEmpty() check keeps two blank texts
// from passing as equal.
TEST_F(WindowOnView, FirstUpdateShowsTheSettingsInTheWidgets) {
    frame->show();
    h.view.firstUpdate();
    auto* center = qobject_cast<QLineEdit*>(frame->form()->widgetFor(CenterEdit));
    auto* span = qobject_cast<QComboBox*>(frame->form()->widgetFor(SpanList));
    // qobject_cast gives null for a missing widget or one of another class, so the test stops here
    // before the pointers are used.
    ASSERT_TRUE(center && span);
    EXPECT_EQ(center->text().toStdString(), h.ctx.form.text(CenterEdit));
    EXPECT_FALSE(center->text().isEmpty());
    EXPECT_EQ(span->currentIndex(), h.ctx.form.selected(SpanList));
    EXPECT_EQ(span->count(), h.ctx.form.itemCount(SpanList));
    EXPECT_EQ(frame->action(DetailedTrace)->isChecked(), h.ctx.menu.checked(DetailedTrace));
}

void showAll(QMenu* menu) {
    // Emits the signal without opening a popup, so whatever is connected to it runs as on a real
    // opening. The actions are read afterwards, so items added by a slot are visited too.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->menu()) showAll(a->menu());
}

TEST_F(WindowOnView, MenuItemsWithoutAHandlerAreDisabledWhenShown) {
    for (QAction* top : frame->menuBar()->actions()) showAll(top->menu());
    for (int id : {LoadKva, LoadPcParamOnly, SaveData, CaptureClipboard, AllReading, AllSetting,
                   Preset, HoldRun, MarkerDisplayNone, DetailedTrace, About})
        EXPECT_EQ(frame->action(id)->isEnabled(), h.view.menuEnabled(id)) << id;
    // The loop above only asks that frame and view agree, which would hold if everything were
    // disabled. These two need a definite yes.
    EXPECT_TRUE(frame->action(AllReading)->isEnabled());
    EXPECT_TRUE(frame->action(Exit)->isEnabled());
}

TEST_F(WindowOnView, ClosingTheWindowRunsTheViewsDestroyPath) {
    frame->show();
    h.view.firstUpdate();
    // Counted after firstUpdate(), so only a write caused by closing makes up the expected one
    // more.
    const int writesBefore = h.store.writes;
    frame->action(Exit)->trigger();
    EXPECT_EQ(h.store.writes, writesBefore + 1);
    EXPECT_FALSE(frame->isVisible());
}

// The menu item a screen reader finds by its name under the menu's name,
// pressed as it presses it.
bool pressByName(QMenuBar* bar, const QStringList& path) {
    // Walks one name per level: for File(F), Export(T), MHz CSV... it enters two popups and
    // presses the third item. The first child with a matching name wins. False means a name was
    // not found or nothing was pressed.
    QAccessibleInterface* at = QAccessible::queryAccessibleInterface(bar);
    for (const QString& name : path) {
        QAccessibleInterface* found = nullptr;
        for (int i = 0; at && i < at->childCount() && !found; ++i) {
            QAccessibleInterface* c = at->child(i);
            if (c && c->text(QAccessible::Name) == name) found = c;
        }
        if (!found) return false;
        // The last step is recognised by its name, not its position, so a path should not use its
        // last name earlier on.
        if (found->role() == QAccessible::MenuItem && name == path.back()) {
            found->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return true;
        }
        // Into the popup the item opens.
        auto* action = qobject_cast<QAction*>(found->object());
        QMenu* menu = action ? action->menu() : nullptr;
        if (!menu) return false;
        // Comes before the children are looked up, so that the popup is searched in the state it
        // has when shown.
        emit menu->aboutToShow();
        at = QAccessible::queryAccessibleInterface(menu);
    }
    // Reached with an empty path, or when the last name opened a popup instead of being a plain
    // item.
    return false;
}

// The limit lines' and the exports' menu items, found by their names, do
// what they say.
TEST_F(WindowOnView, LimitAndExportItemsFoundByTheirNames) {
    h.view.firstUpdate();
    QMenuBar* bar = frame->menuBar();
    ASSERT_TRUE(pressByName(bar, {"View(V)", "Limit Lines(L)..."}));
    EXPECT_EQ(h.dialogs.limitLinesShown, 1);
    ASSERT_TRUE(pressByName(bar, {"File(F)", "Export(T)", "MHz CSV..."}));
    ASSERT_TRUE(pressByName(bar, {"File(F)", "Export(T)", "WSM CSV..."}));
    // Asserted before the elements are indexed; their order is the order of the two presses.
    ASSERT_EQ(h.dialogs.scanExportsShown.size(), 2u);
    EXPECT_EQ(h.dialogs.scanExportsShown[0].format(), ScanFormat::MhzCsv);
    EXPECT_EQ(h.dialogs.scanExportsShown[1].format(), ScanFormat::WsmCsv);

    // Marker to Worst: marker 1 to the worst point of the sweep shown.
    LimitSetup lines;
    lines.upper.source = LineSource::Table;
    // The upper line is flat at -20 from 990 to 1010 MHz. Every point lies at -60, 40 below it,
    // except point 700 at 0, which is 20 above, so the marker must land on 700.
    lines.upper.table = LimitLine({{990e6, -20}, {1010e6, -20}});
    h.view.limitLines().setSetup(lines);
    SweepShape shape;
    shape.centerHz = 1e9;
    shape.hzPerPoint = hzPerPoint(h.ctx.options.model, h.ctx.settings.span);
    shape.points = 1001;
    // One level for each of the shape's 1001 points.
    std::vector<float> levels(1001, -60.0f);
    levels[700] = 0.0f;
    h.view.limitLines().sweepShown({1, 0, 1, &shape, levels}, false);
    ASSERT_TRUE(pressByName(bar, {"View(V)", "Marker to Worst(T)"}));
    EXPECT_DOUBLE_EQ(h.ctx.graph.cursorX(1), 700);
}

void mouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button,
           Qt::MouseButtons held) {
    // As Qt defines it, button is the one that changed and held is the state after the event: a
    // press passes left and left, a move none and left, a release left and none. sendEvent()
    // delivers before returning, so a check may follow directly.
    const QPointF at(x, y);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Marker 1 dragged with the mouse rides the live trace, and its readouts
// follow while the button is still down.
TEST(MarkerDrag, DraggingMarker1RewritesItsReadouts) {
    ensureApp();
    test::WireView w;
    w.trace(1, {{300, 200}, {600, 150}});  // 1001 points, 20 kHz a point from 990 MHz
    ViewEventsAdapter events{w.view};
    CMainFrame frame(w.ctx.form, w.ctx.graph, w.ctx.menu, events);
    frame.resize(1100, 800);
    frame.show();
    // The pixel positions below depend on the graph's laid-out size, so the window has to be on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    GraphWidget* graph = frame.form()->graphWidget();
    ASSERT_NE(graph, nullptr);
    w.ctx.graph.setCursorX(1, 100);
    w.ctx.graph.setCursorX(2, 900);
    w.view.refreshMarkerReadouts();
    // Point 100 at 20 kHz a point is 2 MHz above the 990 MHz start, hence 992.
    ASSERT_EQ(w.text(Marker1FrequencyEdit), "992.0000M");
    auto* edit = qobject_cast<QLineEdit*>(frame.form()->widgetFor(Marker1FrequencyEdit));
    ASSERT_NE(edit, nullptr);

    const int y = graph->height() / 2;
    const int from = graph->cursorPixel(1);
    const int to = int(graph->xAxis->coordToPixel(600));
    // Makes sure the press will grab marker 1 at this pixel and not another marker.
    ASSERT_EQ(graph->cursorAt(from), 1);
    mouse(graph, QEvent::MouseButtonPress, from, y, Qt::LeftButton, Qt::LeftButton);
    // Halfway between points 100 and 600 is about point 350, far enough for the readout to change
    // before the button is released.
    mouse(graph, QEvent::MouseMove, (from + to) / 2, y, Qt::NoButton, Qt::LeftButton);
    EXPECT_NE(w.text(Marker1FrequencyEdit), "992.0000M") << "while dragging";
    mouse(graph, QEvent::MouseMove, to, y, Qt::NoButton, Qt::LeftButton);
    mouse(graph, QEvent::MouseButtonRelease, to, y, Qt::LeftButton, Qt::NoButton);

    const double x = w.cursor(1);
    // The target was cut to a whole pixel, which need not fall exactly on point 600, hence the
    // tolerance.
    EXPECT_NEAR(x, 600, 2);
    EXPECT_DOUBLE_EQ(w.cursor(2), 900) << "only the grabbed marker moves";
    const GraphGeometry g = graphGeometry(w.ctx.settings, w.ctx.options.model, w.ctx.display.zoom);
    // The expected texts are worked out from the position actually reached, so pixel rounding
    // cannot upset them. At exactly 600 the frequency would be 990 + 12 = 1002 MHz.
    EXPECT_EQ(w.text(Marker1FrequencyEdit), frequencyText(g.frequencyAt(x)));
    EXPECT_EQ(edit->text().toStdString(), w.text(Marker1FrequencyEdit));
    EXPECT_EQ(w.text(Marker1LevelEdit), formatEngineering(w.ctx.graph.levelAt(x), 1, 0).text);
    EXPECT_EQ(w.wire(), "") << "a dragged marker is the PC's alone";
}

}  // namespace
}  // namespace rfv
