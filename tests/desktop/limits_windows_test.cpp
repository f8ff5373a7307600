// The Limit Lines and the scan export dialogs on their rules, offscreen: what
// the user types, picks and presses reaches the rules, a refused OK keeps the
// dialog open, Import and Export go through the rules' files, and the
// controls are named after their captions and reached by the keyboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "desktop/limit_lines_window.h"
#include "desktop/scan_export_window.h"
#include "tests/desktop/test_app.h"
#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

using test::TempFolder;

// Goes through the button rather than accept(), so its connection is tested too. The dialog must
// have a button box with an OK button, as neither pointer is checked.
void pressOk(QDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Types into a cell as a user does: the cell's editor, then Enter.
void typeCell(QTableWidget* table, int row, int column, const QString& text) {
    // F2 opens the editor of the current cell, so the cell has to be made current first.
    table->setCurrentCell(row, column);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    // The one open: a closed editor lingers until the event loop deletes it.
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : table->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    // A failed ASSERT returns from this helper alone; the calling test runs on and fails at its
    // own checks.
    ASSERT_NE(editor, nullptr);
    // Selecting the old text makes the typed keys replace it instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits from the event loop.
    QCoreApplication::processEvents();
}

LimitSetup upperTable() {
    // The lower side is left at its default, which the window shows as no line.
    LimitSetup s;
    s.upper.source = LineSource::Table;
    s.upper.table = LimitLine({{470e6, -50}, {790e6, -40}});
    return s;
}

TEST(LimitLinesWindow, TheFormDrivesItsRules) {
    test::testApp();
    LimitLinesDialog rules(upperTable());
    LimitLinesWindow w(rules);
    w.setShowsMessages(false);
    w.show();
    const auto& upper = w.side(LimitSide::Upper);
    const auto& lower = w.side(LimitSide::Lower);
    EXPECT_EQ(w.windowTitle(), "Limit Lines");
    EXPECT_TRUE(upper.table->isChecked());
    EXPECT_TRUE(lower.none->isChecked());
    // An ASSERT, since item() returns null for a row that is not there and the next lines use its
    // result.
    ASSERT_EQ(upper.points->rowCount(), 2);
    EXPECT_EQ(upper.points->item(0, 0)->text(), "470.0000M");
    EXPECT_EQ(upper.points->item(1, 1)->text(), "-40.0");
    EXPECT_FALSE(lower.points->isEnabled()) << "no line: no table to edit";
    EXPECT_FALSE(upper.traceList->isEnabled());

    // A third point typed with a prefix, the first one removed by the keyboard.
    upper.add->click();
    // The new row is the third, index 2. Deleting row 0 afterwards leaves 790 MHz and 1.5 GHz,
    // which is the table expected in the result.
    typeCell(upper.points, 2, 0, "1.5G");
    typeCell(upper.points, 2, 1, "-30");
    upper.points->setCurrentCell(0, 0);
    QTest::keyClick(upper.points, Qt::Key_Delete);
    ASSERT_EQ(upper.points->rowCount(), 2);
    // The lower line follows stored trace 4, 6 dB down; log interpolation.
    lower.trace->click();
    EXPECT_TRUE(lower.traceList->isEnabled());
    // The list counts from 0 while the setup counts traces from 1, so index 3 comes out as trace
    // 4.
    lower.traceList->setCurrentIndex(3);
    lower.offset->setText("-6");
    w.logButton()->click();
    pressOk(w);
    EXPECT_EQ(w.result(), QDialog::Accepted) << w.lastMessage().toStdString();
    const LimitSetup& r = rules.result();
    EXPECT_EQ(r.upper.table, LimitLine({{790e6, -40}, {1.5e9, -30}}));
    EXPECT_EQ(r.lower.source, LineSource::Trace);
    EXPECT_EQ(r.lower.trace, 4);
    EXPECT_EQ(r.lower.offsetDb, -6);
    EXPECT_EQ(r.interpolation, Interpolation::LogFrequency);
}

TEST(LimitLinesWindow, ARefusedRowKeepsItOpen) {
    test::testApp();
    LimitLinesDialog rules(upperTable());
    LimitLinesWindow w(rules);
    w.setShowsMessages(false);
    w.show();
    // Writes to the item directly, without an editor. Index 1 is reported as row 2, and the comma
    // is refused rather than read as a decimal point or skipped.
    w.side(LimitSide::Upper).points->item(1, 0)->setText("1,5G");
    pressOk(w);
    // A dialog that has not been accepted also has a result other than Accepted, so the next line
    // checks that it is still open.
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lastMessage(), "Upper line, row 2: the frequency \"1,5G\" is not a number");
}

TEST(LimitLinesWindow, ImportAndExportGoThroughTheRulesFiles) {
    test::testApp();
    TempFolder folder;
    const std::string in = folder.file(
        "in.csv", "line,frequency_hz,level\r\nlower,100000000,-90\r\nlower,200000000,-80\r\n");
    LimitLinesDialog rules(upperTable());
    LimitLinesWindow w(rules);
    w.setShowsMessages(false);
    w.show();
    std::vector<FileChooserRequest> asked;
    // One answer for each chooser the test opens, in order: a name with the wrong ending, the file
    // to import, the file to export to. The chooser below takes them from the front, so another
    // request needs another answer here.
    std::vector<std::string> answers{folder.name("bad.txt"), in, folder.name("out.csv")};
    w.setFileChooser([&](const FileChooserRequest& r, bool) -> std::optional<std::string> {
        asked.push_back(r);
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    w.importButton()->click();
    EXPECT_EQ(w.lastMessage().toStdString(),
              folder.name("bad.txt") + ": a limit file ends in .csv or .json");
    EXPECT_TRUE(w.side(LimitSide::Upper).table->isChecked()) << "unchanged";

    // An import replaces both sides rather than merging: the file holds lower points alone, so the
    // upper table set up at the start goes to none.
    w.importButton()->click();
    EXPECT_TRUE(w.side(LimitSide::Upper).none->isChecked()) << "the file has no upper line";
    EXPECT_TRUE(w.side(LimitSide::Lower).table->isChecked());
    ASSERT_EQ(w.side(LimitSide::Lower).points->rowCount(), 2);
    EXPECT_EQ(w.side(LimitSide::Lower).points->item(0, 0)->text(), "100.0000M");

    // Changes the second point's level from -80 to -75.5. The export writes levels with one
    // decimal, so the untouched -90 comes out as -90.0.
    typeCell(w.side(LimitSide::Lower).points, 1, 1, "-75.5");
    w.exportButton()->click();
    EXPECT_EQ(TempFolder::read(folder.name("out.csv")),
              "line,frequency_hz,level\r\nlower,100000000,-90.0\r\nlower,200000000,-75.5\r\n")
        << "what is typed goes out, before OK";
    // Requests are kept in the order asked: 0 and 1 are the imports, 2 is the export, which must
    // ask before it overwrites a file.
    EXPECT_EQ(asked[0].filters[0], (FileFilter{"Limit lines (*.csv;*.json)", "*.csv;*.json"}));
    EXPECT_TRUE(asked[2].confirmOverwrite);
}

TEST(LimitLinesWindow, NamedAfterCaptionsAndReachedByTab) {
    test::testApp();
    LimitLinesDialog rules(upperTable());
    LimitLinesWindow w(rules);
    const auto& upper = w.side(LimitSide::Upper);
    EXPECT_EQ(upper.box->accessibleName(), "Upper line");
    EXPECT_EQ(upper.table->accessibleName(), "Table of points");
    EXPECT_EQ(upper.points->accessibleName(), "Upper line points");
    EXPECT_EQ(w.side(LimitSide::Lower).points->accessibleName(), "Lower line points");
    EXPECT_EQ(upper.offset->accessibleName(), "Offset (dB)");
    EXPECT_EQ(w.logButton()->accessibleName(), "Linear in log frequency");
    w.show();
    // Keyboard focus needs an active window; without one focusWidget() could be null in the loop
    // below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Tab from the upper line's radio reaches its table, and leaves it again.
    upper.table->setFocus();
    QWidget* reached = nullptr;
    // Other controls may lie between the radio button and the table, so up to four Tabs are
    // allowed. Each goes to the widget that has the focus by then.
    for (int i = 0; i < 4 && reached != upper.points; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = QApplication::focusWidget();
    }
    EXPECT_EQ(reached, upper.points);
    // A Qt table by default uses Tab to move between its cells, which would hold a keyboard user
    // inside it.
    QTest::keyClick(upper.points, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), upper.points) << "Tab leaves the table";
}

// Offers the live trace, Max Hold and one stored trace. What is left out matters as well: Min Hold
// has to appear disabled, and the trace list has to start at trace 3 instead of the first entry.
ScanExportDialog::Offer offer() {
    ScanExportDialog::Offer o;
    o.live = true;
    o.holds[static_cast<std::size_t>(HoldKind::Max)] = true;
    o.stored[2] = true;  // trace 3
    return o;
}

TEST(ScanExportWindow, TheFormDrivesItsRules) {
    test::testApp();
    ScanExportDialog rules(ScanFormat::WsmCsv, offer());
    // Three sweeps, the last 2.5 s after the first, so slider index 2 reads "Sweep 3" at
    // 12:00:02.500. The label shows the file's name without its folder.
    rules.setRecording("/data/night.rfvrec", {1714564800000, 1714564801000, 1714564802500});
    ScanExportWindow w(rules);
    w.setShowsRefusal(false);
    EXPECT_EQ(w.windowTitle(), "Export WSM CSV");
    EXPECT_TRUE(w.sourceButton(ScanSource::Live)->isChecked());
    EXPECT_FALSE(w.sourceButton(ScanSource::MinHold)->isEnabled());
    EXPECT_EQ(w.sourceButton(ScanSource::Recording)->accessibleName(), "Maximum over a recording");
    EXPECT_EQ(w.traceList()->currentText(), "Trace 3") << "the first that holds a trace";
    EXPECT_FALSE(w.firstSlider()->isEnabled());
    EXPECT_EQ(w.recordingLabel()->text(), "night.rfvrec");

    w.sourceButton(ScanSource::Recording)->click();
    EXPECT_TRUE(w.firstSlider()->isEnabled());
    w.firstSlider()->setValue(2);
    w.lastSlider()->setValue(1);
    EXPECT_EQ(w.firstLabel()->text(), "Sweep 3: 2024-05-01 12:00:02.500 UTC");
    // The slider's own value is a bare index; the description lets a screen reader speak the sweep
    // and its time.
    EXPECT_EQ(w.firstSlider()->accessibleDescription(), w.firstLabel()->text());
    pressOk(w);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.refusal(), "The range ends before it starts.");
    w.firstSlider()->setValue(0);
    pressOk(w);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(rules.source(), ScanSource::Recording);
    EXPECT_EQ(rules.first(), 0u);
    EXPECT_EQ(rules.last(), 1u);
    EXPECT_FALSE(rules.recordingAsked());
}

TEST(ScanExportWindow, OpenRecordingClosesItForTheFileChooser) {
    test::testApp();
    ScanExportDialog rules(ScanFormat::MhzCsv, offer());
    ScanExportWindow w(rules);
    w.show();
    EXPECT_FALSE(w.openRecordingButton()->isEnabled()) << "only for the recording";
    w.sourceButton(ScanSource::StoredTrace)->click();
    // Picked before the source changes to the recording, to show that the choice outlives the
    // switch: index 5 is still trace 6 at the end.
    w.traceList()->setCurrentIndex(5);
    w.sourceButton(ScanSource::Recording)->click();
    EXPECT_EQ(w.recordingLabel()->text(), "No recording open");
    // Without a recording the range has no times: no empty label is left for
    // a screen reader, which would name it after its group ("Source").
    for (QLabel* label : w.findChildren<QLabel*>()) {
        // Hidden labels are skipped, since a screen reader does not come to them.
        if (!label->isVisible()) continue;
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).toStdString(),
            label->text().toStdString());
    }
    // Closes the dialog as accepted although no recording is open. recordingAsked() tells this
    // apart from a plain OK, after which it is false.
    w.openRecordingButton()->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(rules.recordingAsked());
    EXPECT_EQ(rules.source(), ScanSource::Recording);
    EXPECT_EQ(rules.storedTrace(), 6) << "the rest of the choice is kept";
}

}  // namespace
}  // namespace rfv
