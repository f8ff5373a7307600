/*
 * Clicks the dialog's real buttons and compares the result with MeasuringFunctionChoice, the rules
 * object each dialog is built on. One test walks the radios the rules list and checks each widget
 * against its entry; the other shows that a checked radio reaches the rules through OK but not
 * through Cancel. The rules are declared before the dialogs and outlive them, so they can be asked
 * again after a dialog has closed.
 */
#include "desktop/measuring_function_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "model/word_list.h"
#include "tests/desktop/test_app.h"

namespace rfv {
namespace {

void press(MeasuringFunctionDialog& dialog, QDialogButtonBox::StandardButton which) {
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
}

TEST(MeasuringFunctionDialog, ShowsEveryRadioWithItsGroupAndName) {
    test::testApp();
    MeasuringFunctionChoice rules({MeasAcp, 0, 1}, 0, 0);  // ZERO span on KVA710
    MeasuringFunctionDialog dialog(rules);
    EXPECT_EQ(dialog.windowTitle(), "Measuring Function");
    for (const auto& r : MeasuringFunctionChoice::radios()) {
        QRadioButton* b = dialog.radio(r.id);
        ASSERT_NE(b, nullptr) << r.id;
        EXPECT_EQ(b->text().toStdString(), r.text);
        EXPECT_EQ(b->isEnabled(), rules.enabled(r.id)) << r.id;
        EXPECT_EQ(b->isChecked(), rules.checked(r.id)) << r.id;
        // A radio whose parent is not a group box skips the title check.
        if (auto* box = qobject_cast<QGroupBox*>(b->parentWidget())) {
            EXPECT_EQ(box->title().toStdString(), r.group) << r.id;
        }
    }
    EXPECT_TRUE(dialog.radio(AcpBandRadio)->isChecked());
    EXPECT_FALSE(dialog.radio(CpBandRadio)->isEnabled());
    // Radios of the same text tell their group by name.
    EXPECT_EQ(dialog.radio(CpTotalRadio)->accessibleName(), "Channel Power Total");
    EXPECT_EQ(dialog.radio(MfUserRadio)->accessibleName(), "M/F Probe USER");
    EXPECT_EQ(dialog.radio(MeasOffRadio)->accessibleName(), "Meas OFF");
}

TEST(MeasuringFunctionDialog, OkLeavesTheCheckInTheRulesCancelDoesNot) {
    test::testApp();
    MeasuringFunctionChoice rules({MeasOff}, 7, 1);
    {
        MeasuringFunctionDialog dialog(rules);
        dialog.radio(Ea16Radio)->click();
        EXPECT_FALSE(dialog.radio(MeasOffRadio)->isChecked()) << "one group across the boxes";
        press(dialog, QDialogButtonBox::Cancel);
    }
    // Even when closed with true the rules give no choice, so the click before Cancel left nothing
    // behind.
    EXPECT_FALSE(rules.close(true));
    MeasuringFunctionDialog dialog(rules);
    dialog.radio(Ea16Radio)->click();
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The same click followed by OK does reach the rules.
    EXPECT_EQ(rules.close(true)->efAntenna, 6);
}

}  // namespace
}  // namespace rfv
