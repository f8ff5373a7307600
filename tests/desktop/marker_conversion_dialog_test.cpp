#include "desktop/marker_conversion_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>

#include "tests/desktop/test_app.h"

namespace rfv {
namespace {

QApplication& app() {
    return test::testApp();
}

void press(MarkerConversionDialog& dialog, QDialogButtonBox::StandardButton which) {
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
}

TEST(MarkerConversionDialog, ShowsTheRulesAndLeavesTheCheckOnOk) {
    app();
    MarkerConversion rules(0, 4, 0);  // dBuV/m shown, logarithmic
    MarkerConversionDialog dialog(rules);
    EXPECT_EQ(dialog.windowTitle(), "Marker Conversion");
    EXPECT_EQ(dialog.logarithmicButton()->text(), "dBuV/m");
    EXPECT_EQ(dialog.linearButton()->text(), "V/m");
    EXPECT_TRUE(dialog.logarithmicButton()->isChecked());
    EXPECT_FALSE(dialog.linearButton()->isChecked());

    dialog.linearButton()->click();
    EXPECT_FALSE(dialog.logarithmicButton()->isChecked()) << "the radios exclude each other";
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(rules.linearChecked());
    const ConversionChoice choice = rules.close(true);
    EXPECT_TRUE(choice.change);
    EXPECT_EQ(choice.conversion, 1);
}

TEST(MarkerConversionDialog, CancelLeavesTheRulesAsTheyWere) {
    app();
    MarkerConversion rules(1, 0, 1);  // uV shown
    MarkerConversionDialog dialog(rules);
    EXPECT_EQ(dialog.logarithmicButton()->text(), "dBuV");
    EXPECT_EQ(dialog.linearButton()->text(), "uV");
    EXPECT_TRUE(dialog.linearButton()->isChecked());

    dialog.logarithmicButton()->click();
    press(dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(rules.linearChecked());
}

// Two short radios would make the window narrower than its caption, which the
// window manager then cuts ("Marke...ersion").
TEST(MarkerConversionDialog, IsWideEnoughForItsCaption) {
    app();
    MarkerConversion rules(0, 0, 0);
    MarkerConversionDialog dialog(rules);
    dialog.adjustSize();
    QFont bold = dialog.font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    // The caption, and the title bar's icon and three buttons (a line and a
    // half wide each) with the frame's margins.
    EXPECT_GE(dialog.width(), title.horizontalAdvance("Marker Conversion") + 6 * title.height());
}

}  // namespace
}  // namespace rfv
