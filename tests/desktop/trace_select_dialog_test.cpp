/*
 * Clicks the real Qt buttons of the trace selection dialog without calling show() or exec(), then
 * compares the widgets and the TraceSelection behind them. A click on Ok or Cancel goes through
 * the button box, so result() can be read right after it. testApp() has to run first in each test,
 * since Qt allows no widget before a QApplication exists.
 */
#include "desktop/trace_select_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include "tests/desktop/test_app.h"

namespace rfv {
namespace {

// button() returns null for a standard button the box was not given, so which has to be one the
// dialog offers.
void press(TraceSelectDialog& dialog, QDialogButtonBox::StandardButton which) {
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
}

// Flags are indexed by the trace number itself: viewed({2, 9}) sets f[2] and f[9]. The numbers are
// not range-checked.
TraceSelection::Flags viewed(std::initializer_list<int> traces) {
    TraceSelection::Flags f{};
    for (int k : traces) f[static_cast<std::size_t>(k)] = true;
    return f;
}

TEST(TraceSelectDialog, ShowsTheCopyAndLeavesTheChecksOnOk) {
    test::testApp();
    TraceSelection rules(2, viewed({1, 2}));
    TraceSelectDialog dialog(rules);
    EXPECT_EQ(dialog.windowTitle(), "Trace Select");
    for (int k = 1; k <= 10; ++k) {
        ASSERT_TRUE(dialog.traceButton(k) && dialog.viewBox(k));
        EXPECT_EQ(dialog.traceButton(k)->text(), QString("Trace%1").arg(k));
        EXPECT_EQ(dialog.traceButton(k)->accessibleName(), QString("Trace%1").arg(k));
        EXPECT_EQ(dialog.viewBox(k)->text(), "View");
        EXPECT_EQ(dialog.viewBox(k)->accessibleName(), QString("Trace%1 View").arg(k));
        EXPECT_EQ(dialog.traceButton(k)->isChecked(), k == 2);
        EXPECT_EQ(dialog.viewBox(k)->isChecked(), k <= 2);
    }
    EXPECT_EQ(dialog.traceButton(3)->objectName(), "radio1087");
    EXPECT_EQ(dialog.viewBox(3)->objectName(), "check1089");

    dialog.traceButton(9)->click();
    EXPECT_FALSE(dialog.traceButton(2)->isChecked()) << "one active trace";
    dialog.viewBox(1)->click();
    dialog.viewBox(9)->click();
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The test itself calls accept() once the dialog has closed, then reads the selection.
    rules.accept();
    EXPECT_EQ(rules.activeTrace(), 9);
    EXPECT_EQ(rules.viewed(), viewed({2, 9}));
}

TEST(TraceSelectDialog, CancelLeavesTheRulesAsTheyWere) {
    test::testApp();
    TraceSelection rules(1, viewed({1}));
    TraceSelectDialog dialog(rules);
    dialog.traceButton(4)->click();
    dialog.viewBox(5)->click();
    press(dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // These read the checks, not the accepted selection, so a click written straight into the
    // rules would show.
    EXPECT_EQ(rules.checkedTrace(), 1);
    EXPECT_FALSE(rules.viewChecked(5));
}

}  // namespace
}  // namespace rfv
