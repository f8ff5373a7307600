#include "desktop/save_number_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tests/desktop/test_app.h"

namespace rfv {
namespace {

void pressOk(SaveNumberDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

void type(MemoryNumberBox* box, const QString& text) {
    box->findChild<QLineEdit*>()->setText(text);
}

TEST(SaveNumberDialogWindow, DeleteShowsBothNumbersAndTheParts) {
    test::testApp();
    Csavenumber rules(NumberDialogMode::Delete, 3, 5);
    SaveNumberDialog dialog(rules);
    EXPECT_EQ(dialog.windowTitle(), "Delete number select");
    EXPECT_EQ(dialog.startBox()->value(), 0);
    EXPECT_EQ(dialog.endBox()->value(), 99);
    EXPECT_TRUE(dialog.endBox()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.traceBox()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.traceBox()->isChecked());
    EXPECT_FALSE(dialog.paramBox()->isChecked());
    EXPECT_EQ(dialog.startBox()->accessibleName(), "Start number");
    EXPECT_EQ(dialog.endBox()->accessibleName(), "End number");
    EXPECT_EQ(dialog.paramBox()->accessibleName(), "Param");

    type(dialog.startBox(), "7");
    type(dialog.endBox(), "9");
    dialog.paramBox()->setChecked(true);
    pressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rules.startNumber(), 7);
    EXPECT_EQ(rules.endNumber(), 9);
    EXPECT_EQ(rules.choice(), 3);
}

TEST(SaveNumberDialogWindow, LoadHidesTheEndAndRefusesOneHundred) {
    test::testApp();
    Csavenumber rules(NumberDialogMode::Load, 3, 5);
    SaveNumberDialog dialog(rules);
    dialog.setShowsRefusal(false);
    EXPECT_EQ(dialog.windowTitle(), "Load number select");
    EXPECT_FALSE(dialog.endBox()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.traceBox()->isVisibleTo(&dialog));
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == "End number") {
            EXPECT_FALSE(label->isVisibleTo(&dialog));
        }
    }

    type(dialog.startBox(), "100");
    pressOk(dialog);
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";
    EXPECT_EQ(dialog.refusal(), "A setup of the range is not right.");
    type(dialog.startBox(), "42");
    pressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rules.startNumber(), 42);
}

// Every mode keeps the dialog's width (187 dialog units): the load, with one
// number only, has room for its caption.
TEST(SaveNumberDialogWindow, EveryModeIsAsWideAsTheDialog) {
    test::testApp();
    Csavenumber load(NumberDialogMode::Load, 3, 5), save(NumberDialogMode::Save, 3, 5);
    SaveNumberDialog loading(load), saving(save);
    loading.adjustSize();
    saving.adjustSize();
    const int width = loading.fontMetrics().averageCharWidth() * 187 / 4;
    EXPECT_GE(loading.width(), width);
    EXPECT_GE(saving.width(), width);
}

TEST(SaveNumberDialogWindow, TheButtonsStopAtNinetyNineWhileOneHundredMayBeTyped) {
    test::testApp();
    Csavenumber rules(NumberDialogMode::Save, 98, 99);
    SaveNumberDialog dialog(rules);
    EXPECT_EQ(dialog.windowTitle(), "Save number select");
    EXPECT_FALSE(dialog.traceBox()->isVisibleTo(&dialog));
    dialog.startBox()->stepUp();
    dialog.startBox()->stepUp();
    EXPECT_EQ(dialog.startBox()->value(), 99);
    dialog.startBox()->stepDown();
    EXPECT_EQ(dialog.startBox()->value(), 98);
    type(dialog.endBox(), "100");
    pressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rules.endNumber(), 100);
}

}  // namespace
}  // namespace rfv
