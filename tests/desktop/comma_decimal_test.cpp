// The texts of the wire, the files and the edits keep their '.' whatever the
// user's locale. The application object takes the locale from the
// environment, as the program's does; run with LC_ALL=de_DE.UTF-8 (ctest's
// test_end_to_end_comma_decimal) these tests meet a comma-decimal locale.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/form_catalogue.h"
#include "desktop/form_widget.h"
#include "desktop/graph_widget.h"
#include "desktop/program.h"
#include "display/graph_control.h"
#include "files/trace_file.h"
#include "measure/entry_edit.h"
#include "measure/small_layout.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "model/number_text.h"
#include "model/settings_file.h"
#include "tests/desktop/e2e_support.h"

namespace rfv {
namespace {

using namespace test;

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Without the locale installed the entry would pass without meeting it.
TEST(CommaDecimalLocale, IsInForceWhereTheEnvironmentNamesIt) {
    testApp();
    const char* asked = std::getenv("LC_ALL");
    if (!asked || std::string(asked) != kCommaLocale)
        GTEST_SKIP() << "in the environment's own locale";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",")
        << kCommaLocale << " is not installed (scripts/test generates it)";
}

TEST(CommaDecimalLocale, NumberTexts) {
    testApp();
    EXPECT_EQ(formatFixed(-12.3, 1), "-12.3");
    EXPECT_EQ(formatFixed(1e9, 0), "1000000000");
    EXPECT_EQ(oneDecimalText(99.0), "99.0");
    EXPECT_EQ(parseNumber("5.7").value, 5.7);
    EXPECT_EQ(xTickLabel({}, 2.5, 1), "2.5");

    TraceRecord r;
    r.recordReference = -10;
    r.recordSpan = 7;
    r.recordPoints.fill(188);  // 12 counts below the top at 10 dB/div: 4.8 dB
    AnalyzerSettings s;
    presetAnalyzerSettings(s);
    const std::string csv = traceCsv(r, 0, s, kModelKva710);
    EXPECT_NE(csv.find("\r\n990.0000M,-14.80\r\n"), std::string::npos) << csv.substr(0, 80);

    FormModel form;
    buildMainForm(form);
    s.referenceOffset = -12.3;
    enterSmallLayout(form, s, kModelKva710, {10, 25});
    EXPECT_EQ(form.text(MarkerModeCaption), "-12.3dB");
}

// The graph component labels the level axis: with a '.', as the frequencies
// beside it, not a comma.
TEST(CommaDecimalLocale, TheGraphsLevelLabels) {
    testApp();
    GraphControl graph;
    graph.setRange(GraphControl::AxisY, -84.3, 15.7);  // a 5.7 dB offset
    graph.setMajorInterval(GraphControl::AxisY, 10);
    GraphWidget widget(graph);
    widget.resize(400, 300);
    widget.replot();
    const QString labels = widget.yAxis->tickVectorLabels().join(' ');
    EXPECT_TRUE(labels.contains("15.7")) << labels.toStdString();
    EXPECT_FALSE(labels.contains(',')) << labels.toStdString();
}

TEST(CommaDecimalLocale, SettingsRoundTrip) {
    testApp();
    AnalyzerSettings s;
    AppOptions o;
    presetAnalyzerSettings(s);
    presetAppOptions(o);
    s.referenceOffset = -12.3;
    s.obwRatio = 95.5;
    s.obwDown = 3.5;
    s.centerFrequency = 1.5e9;
    const std::string text = writeSettingsText(s, o);
    for (const char* line : {"Reference offset : -12.3\r\n", "OBW ratio : 95.5\r\n",
                             "OBW down : 3.5\r\n", "Center frequency : 1500000000\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    AnalyzerSettings back;
    AppOptions backOptions;
    presetAnalyzerSettings(back);
    presetAppOptions(backOptions);
    readSettingsText(text, back, backOptions, {});
    EXPECT_EQ(back.referenceOffset, -12.3);
    EXPECT_EQ(back.obwRatio, 95.5);
    EXPECT_EQ(back.obwDown, 3.5);
    EXPECT_EQ(back.centerFrequency, 1.5e9);
}

// What the user types and reads in the offset and N% Ratio edits, what goes
// to the instrument for it, what the settings file keeps, and what the next
// start reads from it.
TEST_F(EndToEnd, NumbersKeepTheirPointInTheEditsOnTheWireAndInTheSettings) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    std::size_t before = 0;
    {
        Program program({folder, sim->link(), -1});
        program.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
        FormWidget& form = *program.frame().form();
        const FormModel& shown = program.window().form();
        before = receivedLines(readFile(transcript)).size();

        auto* offset = qobject_cast<QLineEdit*>(form.widgetFor(OffsetEdit));
        ASSERT_TRUE(offset && offset->isEnabled());
        offset->setFocus();
        offset->selectAll();
        QTest::keyClicks(offset, "5.7");
        QTest::keyClick(offset, Qt::Key_Return);
        program.onCore([](ViewContext&) {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return offset->text() == "5.7"; }, 5000))
            << offset->text().toStdString();
        // Enter on what the edit shows sends the same again.
        offset->end(false);
        QTest::keyClick(offset, Qt::Key_Return);
        program.onCore([](ViewContext&) {});

        // N% Ratio through the Measuring Function dialog.
        FunctionChooser answer(ObwRatioRadio);
        QTest::mouseClick(form.widgetFor(MeasuringFunctionButton), Qt::LeftButton);
        auto* ratio = qobject_cast<QLineEdit*>(form.widgetFor(RatioEdit));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ratio->isEnabled(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.text(RatioEdit) == "99.0"; }, 5000))
            << shown.text(RatioEdit);
        ratio->setFocus();
        ratio->end(false);
        QTest::keyClick(ratio, Qt::Key_Return);  // as shown
        program.onCore([](ViewContext&) {});
        ratio->clear();
        QTest::keyClick(ratio, Qt::Key_Return);  // empty: the value again
        program.onCore([](ViewContext&) {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.text(RatioEdit) == "99.0"; }, 5000))
            << shown.text(RatioEdit);
        program.frame().close();
    }

    const std::vector<std::string> all = receivedLines(readFile(transcript));
    std::vector<std::string> sent;
    for (auto it = all.begin() + static_cast<long>(before); it != all.end(); ++it)
        if ((it->rfind("OFFSET", 0) == 0 || it->rfind("OBWRATIO", 0) == 0) && it->back() != '?')
            sent.push_back(*it);
    EXPECT_EQ(sent, (std::vector<std::string>{"OFFSET5.7", "OFFSET5.7", "OBWRATIO99.0000",
                                              "OBWRATIO99.0000"}))
        << readFile(transcript);

    const std::string ini = readFile(folder + "/RFV520.ini");
    EXPECT_NE(ini.find("\r\nReference offset : 5.7\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\nOBW ratio : 99.0\r\n"), std::string::npos) << ini;

    // The next start, with no instrument to overrule the file.
    MessageCloser closer;
    Program again({folder, folder + "/no-such-device", -1});
    again.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.started(); }, 20000));
    EXPECT_EQ(again.onCore([](ViewContext& c) { return c.settings.referenceOffset; }), 5.7);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return again.window().form().text(OffsetEdit) == "5.7"; }, 5000))
        << again.window().form().text(OffsetEdit);
    again.frame().close();
}

}  // namespace
}  // namespace rfv
