// The window around the real main view: what the view puts into the models
// shows in the widgets, and the menu follows the view's handlers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "model/control_ids.h"
#include "app/menu_ids.h"
#include "desktop/form_widget.h"
#include "desktop/main_frame.h"
#include "desktop/view_events_adapter.h"
#include "tests/app/view_harness.h"
#include "tests/desktop/test_app.h"

namespace rfv {
namespace {

void ensureApp() {
    test::testApp();
}

struct WindowOnView : ::testing::Test {
    WindowOnView() {
        ensureApp();
        h.view.allControlsHandled = false;  // the view's own handler table
        frame = std::make_unique<CMainFrame>(h.ctx.form, h.ctx.graph, h.ctx.menu, events);
        frame->setCloseHandler([this] { h.view.destroy(); });
    }
    test::ViewHarness h;
    ViewEventsAdapter events{h.view};
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(WindowOnView, FirstUpdateShowsTheSettingsInTheWidgets) {
    frame->show();
    h.view.firstUpdate();
    auto* center = qobject_cast<QLineEdit*>(frame->form()->widgetFor(CenterEdit));
    auto* span = qobject_cast<QComboBox*>(frame->form()->widgetFor(SpanList));
    ASSERT_TRUE(center && span);
    EXPECT_EQ(center->text().toStdString(), h.ctx.form.text(CenterEdit));
    EXPECT_FALSE(center->text().isEmpty());
    EXPECT_EQ(span->currentIndex(), h.ctx.form.selected(SpanList));
    EXPECT_EQ(span->count(), h.ctx.form.itemCount(SpanList));
    EXPECT_EQ(frame->action(DetailedTrace)->isChecked(), h.ctx.menu.checked(DetailedTrace));
}

void showAll(QMenu* menu) {
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->menu()) showAll(a->menu());
}

TEST_F(WindowOnView, MenuItemsWithoutAHandlerAreDisabledWhenShown) {
    for (QAction* top : frame->menuBar()->actions()) showAll(top->menu());
    for (int id : {LoadKva, LoadPcParamOnly, SaveData, CaptureClipboard, AllReading, AllSetting,
                   Preset, HoldRun, MarkerDisplayNone, DetailedTrace, About})
        EXPECT_EQ(frame->action(id)->isEnabled(), h.view.menuEnabled(id)) << id;
    EXPECT_TRUE(frame->action(AllReading)->isEnabled());
    EXPECT_TRUE(frame->action(Exit)->isEnabled());
}

TEST_F(WindowOnView, ClosingTheWindowRunsTheViewsDestroyPath) {
    frame->show();
    h.view.firstUpdate();
    const int writesBefore = h.store.writes;
    frame->action(Exit)->trigger();
    EXPECT_EQ(h.store.writes, writesBefore + 1);
    EXPECT_FALSE(frame->isVisible());
}

}  // namespace
}  // namespace rfv
