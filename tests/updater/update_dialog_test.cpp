// Dialog 101 on Qt: its texts, names and placement, OK running the update
// once and showing its failure, and every other way out running nothing.
#include "updater/update_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace rfv::updater {
namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
// static. The object is made on the first call and never deleted, which avoids tearing Qt down
// during static destruction.
QApplication& app() {
    static int argc = 1;
    static char name[] = "rfv520-updater-test";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

class DialogTest : public ::testing::Test {
protected:
    int updates = 0;
    std::optional<FailureMessage> failure;
    std::vector<FailureMessage> shown;
    // The first callback is the update: it counts its runs and returns the failure the test has
    // set, or none. The second replaces the message box and keeps what would have been shown, so
    // no second modal window blocks the test. The dialog is declared last because its callbacks
    // use the members above it.
    UpdateDialog dialog{[this] {
                            ++updates;
                            return failure;
                        },
                        [this](QWidget*, const FailureMessage& m) { shown.push_back(m); }};

    // Runs before the first fixture is built. The fixture holds a widget, and a widget cannot be
    // created before the QApplication.
    static void SetUpTestSuite() { app(); }
    QPushButton* button(const char* name) { return dialog.findChild<QPushButton*>(name); }
    QLabel* label(const char* name) { return dialog.findChild<QLabel*>(name); }

    // Runs the dialog modally and does `action` once it is up.
    int exec(std::function<void()> action) {
        // A zero timer fires only when an event loop runs, so the action waits until exec() has
        // started its own. Called directly, it would act on a dialog that is not yet up. The
        // action has to end the dialog, or exec() does not return.
        QTimer::singleShot(0, &dialog, std::move(action));
        return dialog.exec();
    }
};

TEST_F(DialogTest, ShowsTheTextsWithTheirNamesAndPlaces) {
    EXPECT_EQ(dialog.windowTitle(), "Update");
    QPushButton* ok = button("ok");
    QPushButton* cancel = button("cancel");
    ASSERT_TRUE(ok && cancel && label("question") && label("notice"));
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), QString::fromUtf8("ｷｬﾝｾﾙ"));
    EXPECT_EQ(label("question")->text(), QString::fromUtf8("インストールを続けますか？"));
    EXPECT_EQ(
        label("notice")->text(),
        QString::fromUtf8("ハンディ型スペクトラムアナライザ ＫＶＡ７１０／７３０ 用ＰＣソフト\n"
                          "RFV520 Ver2.10 をインストールします。"));

    for (QWidget* w :
         std::initializer_list<QWidget*>{ok, cancel, label("question"), label("notice")}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        const QString caption = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                         : qobject_cast<QPushButton*>(w)->text();
        // Checks what a screen reader is given: the name equals the visible caption, and the role
        // tells labels from buttons.
        EXPECT_EQ(a->text(QAccessible::Name), caption);
        EXPECT_EQ(a->role(),
                  qobject_cast<QLabel*>(w) ? QAccessible::StaticText : QAccessible::Button);
    }

    // The dialog-unit layout: the notice across the top, the question above
    // ｷｬﾝｾﾙ, OK right of it, all inside the dialog.
    const QRect notice = label("notice")->geometry();
    EXPECT_LT(notice.bottom(), label("question")->geometry().top());
    EXPECT_EQ(label("question")->geometry().left(), cancel->geometry().left());
    EXPECT_LT(cancel->geometry().right(), ok->geometry().left());
    EXPECT_EQ(cancel->geometry().size(), ok->geometry().size());
    EXPECT_TRUE(dialog.rect().contains(ok->geometry()));
    EXPECT_TRUE(dialog.rect().contains(notice));
}

TEST_F(DialogTest, CancelEscapeAndCloseRunNothing) {
    const std::vector<std::function<void(UpdateDialog&, QPushButton*)>> ways = {
        [](UpdateDialog&, QPushButton* cancel) { QTest::mouseClick(cancel, Qt::LeftButton); },
        [](UpdateDialog& d, QPushButton*) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](UpdateDialog& d, QPushButton*) { d.close(); },
    };
    // The same dialog is run three times in a row, so this also shows that it can be opened again
    // after a rejection, with updates still at 0.
    for (const auto& way : ways) {
        EXPECT_EQ(exec([&] { way(dialog, button("cancel")); }), QDialog::Rejected);
        EXPECT_EQ(updates, 0);
        EXPECT_FALSE(dialog.failed());
    }
}

TEST_F(DialogTest, OkRunsTheUpdateOnceAndEnds) {
    // Return is sent to the dialog, not to a button, so it reaches OK as the default button.
    EXPECT_EQ(exec([&] { QTest::keyClick(&dialog, Qt::Key_Return); }), QDialog::Accepted);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(dialog.failed());
}

TEST_F(DialogTest, AFailedUpdateIsShownAndMarksTheRunFailed) {
    failure = FailureMessage{"Write error",
                             "The installer file /tmp/x/RFV520.msi could not be "
                             "written: No space left on device"};
    // A failed update also ends with Accepted, because OK was pressed. The exit code alone cannot
    // tell the two outcomes apart; failed() does.
    EXPECT_EQ(exec([&] { QTest::mouseClick(button("ok"), Qt::LeftButton); }), QDialog::Accepted);
    EXPECT_EQ(updates, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Write error");
    EXPECT_TRUE(dialog.failed());
}

}  // namespace
}  // namespace rfv::updater
