/*
 * Drives the memory number dialog in its Delete, Load and Save modes and reads the outcome from
 * the Csavenumber rules it was built on. Numbers are put in as typed text and OK is clicked for
 * real, so range checks and the question before a deletion run as they would for a user. That
 * question holds up the click until it is answered, so a timer started beforehand answers it from
 * inside the click.
 */
#include "desktop/save_number_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "tests/desktop/test_app.h"

namespace rfv {
namespace {

void pressOk(SaveNumberDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Writes into the box's inner line edit, as typing would, so the stop of the step buttons at 99
// does not apply and 100 can be entered.
void type(MemoryNumberBox* box, const QString& text) {
    box->findChild<QLineEdit*>()->setText(text);
}

// Presses OK and answers the question that comes (Enter takes its default);
// gives its text, or nothing when none came.
QString answerQuestion(SaveNumberDialog& dialog,
                       std::optional<QMessageBox::StandardButton> answer) {
    QString asked;
    // Gone with this call: no question came, the shot must not fire later.
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox* box = dialog.findChild<QMessageBox*>();
        // Without a question the text stays empty, and callers take that as "nothing was asked".
        if (!box) return;
        asked = box->text();
        EXPECT_EQ(box->windowTitle(), dialog.windowTitle());
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << "No by default";
        if (answer)
            box->button(*answer)->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    // Started before the click, since the text is returned right after it: the shot has to fire
    // while the question is waiting. A delay of 0 means the next turn of the event loop, which is
    // the question's own.
    watch.start(0);
    pressOk(dialog);
    return asked;
}

// Enter on the question (No) keeps everything: the dialog stays open.
TEST(SaveNumberDialogWindow, DeleteAsksBeforeErasingNoByDefault) {
    test::testApp();
    Csavenumber rules(NumberDialogMode::Delete, 0, 99);
    SaveNumberDialog dialog(rules);
    dialog.show();
    EXPECT_EQ(answerQuestion(dialog, std::nullopt), "Delete memories 0 to 99 from the instrument?");
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";
    EXPECT_TRUE(dialog.isVisible());
    // Equal start and end numbers change the wording to a single memory.
    type(dialog.startBox(), "5");
    type(dialog.endBox(), "5");
    EXPECT_EQ(answerQuestion(dialog, QMessageBox::Yes), "Delete memory 5 from the instrument?");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Nothing to erase, nothing to ask.
    Csavenumber none(NumberDialogMode::Delete, 0, 99), save(NumberDialogMode::Save, 0, 99);
    SaveNumberDialog noPart(none), saving(save);
    // Trace is the one part ticked at the start, so clearing it leaves nothing to delete. The Save
    // dialog beside it does not ask either.
    noPart.traceBox()->setChecked(false);
    for (SaveNumberDialog* d : {&noPart, &saving}) {
        EXPECT_EQ(answerQuestion(*d, QMessageBox::Yes), "");
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
}

TEST(SaveNumberDialogWindow, DeleteShowsBothNumbersAndTheParts) {
    test::testApp();
    Csavenumber rules(NumberDialogMode::Delete, 3, 5);
    SaveNumberDialog dialog(rules);
    EXPECT_EQ(dialog.windowTitle(), "Delete number select");
    // The 3 and 5 given to the rules do not show up: a deletion starts with the full range, 0 to
    // 99.
    EXPECT_EQ(dialog.startBox()->value(), 0);
    EXPECT_EQ(dialog.endBox()->value(), 99);
    // The dialog is never shown in this test, so isVisible() would be false for every control;
    // isVisibleTo() tells whether it would appear along with the dialog.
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
    EXPECT_EQ(answerQuestion(dialog, QMessageBox::Yes),
              "Delete memories 7 to 9 from the instrument?");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rules.startNumber(), 7);
    EXPECT_EQ(rules.endNumber(), 9);
    // Trace was ticked from the start and Param just above; the two together give 3.
    EXPECT_EQ(rules.choice(), 3);
}

TEST(SaveNumberDialogWindow, LoadHidesTheEndAndRefusesOneHundred) {
    test::testApp();
    Csavenumber rules(NumberDialogMode::Load, 3, 5);
    SaveNumberDialog dialog(rules);
    // With the refusal kept off the screen its text is read from refusal(), and no message box has
    // to be answered.
    dialog.setShowsRefusal(false);
    EXPECT_EQ(dialog.windowTitle(), "Load number select");
    EXPECT_FALSE(dialog.endBox()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.traceBox()->isVisibleTo(&dialog));
    // The caption of the hidden box must be hidden too, or it would stand alone.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == "End number") {
            EXPECT_FALSE(label->isVisibleTo(&dialog));
        }
    }

    // A load refuses 100 although the box takes it; the refusal leaves the dialog open, so a
    // second number can be tried in it.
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
    // A horizontal dialog unit is a quarter of the average character width: at 8 pixels a
    // character, 187 units are 8 * 187 / 4 = 374 pixels.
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
    // The first step goes from 98 to 99 and the second has no effect.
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
