// Save(&S)... and Load PC through the view: the files written and read, what
// the form shows and which settings go to the instrument afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/menu_ids.h"
#include "files/trace_file.h"
#include "link/command_id.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "tests/support/temp_folder.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// The settings a load sends, in order.
const std::vector<int> kLoadCommands{
    cmd::SetCenterFrequency, cmd::SetSpan,      cmd::SetReferenceLevel,
    cmd::SetReferenceUnit,   cmd::SetRbw,       cmd::SetVbw,
    cmd::SetScale,           cmd::SetSweepTime, cmd::SetDetection};

struct FilesView : ViewHarness {
    FilesView() { view.presetSettings(); }

    void save(const std::string& path) {
        dialogs.saveAnswers = {path};
        view.onMenu(SaveData);
    }
    // Nothing: the user cancels the file chooser.
    void load(int command, std::optional<std::string> path) {
        dialogs.openAnswers = {std::move(path)};
        sender.sent.clear();
        view.onMenu(command);
    }
    std::vector<std::string> csvLines(const std::string& path) const {
        std::vector<std::string> out;
        const std::string text = TempFolder::read(path);
        for (std::size_t p = 0; p < text.size();) {
            const std::size_t e = text.find("\r\n", p);
            out.push_back(text.substr(p, e - p));
            p = e == std::string::npos ? text.size() : e + 2;
        }
        return out;
    }
    // A .dat file of a record.
    std::string datFile(const std::string& name, const TraceRecord& r) const {
        const TraceRecord::Image image = r.toBytes();
        return folder.file(name, std::string(image.begin(), image.end()));
    }
    std::uint8_t* livePoints() { return ctx.liveTrace.recordPoints.data(); }
    int& activeKind() { return ctx.traces.traceKind[1]; }

    TempFolder folder;
};

void setMeasuredSettings(AnalyzerSettings& s) {
    s.centerFrequency = 2.4e9;
    s.span = 9;
    s.rbw = 4;
    s.vbw = 5;
    s.sweepTime = 5;
    s.detection = 1;
    s.scale = 0;
    s.referenceLevel = -10;
}

void expectMeasuredSettings(const AnalyzerSettings& s) {
    EXPECT_EQ(s.centerFrequency, 2.4e9);
    EXPECT_EQ(s.span, 9);
    EXPECT_EQ(s.rbw, 4);
    EXPECT_EQ(s.vbw, 5);
    EXPECT_EQ(s.sweepTime, 5);
    EXPECT_EQ(s.detection, 1);
    EXPECT_EQ(s.scale, 0);
    EXPECT_EQ(s.referenceLevel, -10);
}

TEST(SaveAndLoadPc, ADatFileRestoresTraceKindSettingsAndReference) {
    FilesView h;
    setMeasuredSettings(h.ctx.settings);
    h.ctx.options.detailedTrace = 1;
    h.activeKind() = 1;
    for (int i = 0; i < 1001; ++i) h.livePoints()[i] = static_cast<std::uint8_t>(i % 200);
    const std::string path = h.folder.name("trace.dat");
    h.save(path);
    ASSERT_TRUE(h.dialogs.messages.empty());
    ASSERT_EQ(h.dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(h.dialogs.saveRequests[0].defaultExtension, "dat");
    EXPECT_TRUE(h.dialogs.saveRequests[0].confirmOverwrite);
    EXPECT_EQ(h.dialogs.saveRequests[0].filters,
              (std::vector<FileFilter>{{"*.dat", "*.dat"}, {"*.csv", "*.csv"}}));
    EXPECT_EQ(TempFolder::read(path).size(), 1104u);
    EXPECT_TRUE(h.sender.sent.empty()) << "a save sends nothing";

    // Everything else changes; the file brings it back.
    AnalyzerSettings& s = h.ctx.settings;
    presetAnalyzerSettings(s);
    h.ctx.liveTrace.recordPoints.fill(0);
    h.ctx.traces.tracePoints[1].fill(0);
    h.activeKind() = 2;
    h.load(LoadPc, path);
    EXPECT_TRUE(h.dialogs.messages.empty());
    EXPECT_EQ(h.activeKind(), 1);
    for (int i : {0, 199, 200, 1000}) EXPECT_EQ(h.ctx.traces.tracePoints[1][i], i % 200) << i;
    expectMeasuredSettings(s);
    EXPECT_EQ(h.sender.sent, kLoadCommands);
    EXPECT_EQ(h.ctx.form.text(CenterEdit), "2.4000G");
    EXPECT_EQ(h.ctx.form.text(ReferenceEdit), "-10");
    EXPECT_EQ(h.ctx.form.text(AttenuatorEdit), "5");
    EXPECT_EQ(h.selectedItem(SpanList), "100M");
    EXPECT_EQ(h.selectedItem(SweepTimeList), "3s");
    EXPECT_EQ(h.selectedItem(ScaleList), "2dB/div");
    EXPECT_EQ(h.ctx.form.checked(RbwAutoCheck), 0);
    EXPECT_EQ(h.ctx.form.checked(SweepAutoCheck), 0);
    // The live trace is redrawn from the file: plot 1 shows the points.
    EXPECT_EQ(h.ctx.graph.plot(1).y.size(), 1001u);
}

TEST(SaveAndLoadPc, TheFileAndNotTheLiveRecordGetsTheSettingsReference) {
    FilesView h;
    // A capture in dBuV: the record carries the reference in dBuV.
    h.ctx.settings.referenceLevel = 10;
    h.ctx.settings.referenceUnit = 1;
    h.ctx.liveTrace.recordReference = 117;
    setUnitOfRecord(h.ctx.liveTrace, 1);
    h.ctx.liveTrace.recordSpan = 7;
    h.ctx.liveTrace.recordPoints.fill(200);
    h.activeKind() = 0;
    h.save(h.folder.name("a.dat"));
    EXPECT_EQ(h.ctx.liveTrace.recordReference, 117);
    h.save(h.folder.name("a.csv"));
    const std::vector<std::string> lines = h.csvLines(h.folder.name("a.csv"));
    ASSERT_EQ(lines.size(), 252u);
    EXPECT_EQ(lines[0], "Frequency,Reference level(DBUV)");
    EXPECT_EQ(lines[1], "990.0000M,117.00");
}

TEST(SaveAndLoadPc, EndingsDecideBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        bool written;
    };
    const Case cases[] = {
        {"t.dat", true}, {"t.csv", true}, {"T.DAT", false}, {"t.Csv", false}, {"t.txt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilesView h;
        h.save(h.folder.name(c.name));
        EXPECT_EQ(h.folder.entries(), c.written ? 1u : 0u);
        if (c.written) {
            EXPECT_TRUE(h.dialogs.messages.empty());
            continue;
        }
        ASSERT_EQ(h.dialogs.messages.size(), 1u);
        EXPECT_EQ(h.dialogs.messages[0].icon, MessageIcon::Warning);
    }
    // An existing file under an unknown ending is left as it was.
    FilesView h;
    const std::string kept = h.folder.file("T.DAT", "the user's own");
    h.save(kept);
    EXPECT_EQ(TempFolder::read(kept), "the user's own");
}

TEST(SaveAndLoadPc, AFailedWriteSaysSo) {
    FilesView h;
    h.save(h.folder.name("missing/t.dat"));
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0],
              (ShownMessage{"Save went wrong.", "Write error", MessageIcon::Warning}));
}

TEST(SaveAndLoadPc, DatInCapitalsLoads) {
    FilesView h;
    TraceRecord r;
    r.recordFormat = 2;
    r.recordKind = 0;
    r.recordCenter = 1.5e9;
    r.recordSpan = 7;
    r.recordPoints.fill(150);
    h.load(LoadPc, h.datFile("OLD.DAT", r));
    EXPECT_TRUE(h.dialogs.messages.empty());
    EXPECT_EQ(h.ctx.settings.centerFrequency, 1.5e9);
    EXPECT_EQ(h.ctx.traces.tracePoints[1][250], 150);
}

TEST(SaveAndLoadPc, AnUnreadableOrShortFileChangesNothing) {
    struct Case {
        const char* name;
        std::string content;
        bool create;
    };
    const Case cases[] = {
        {"missing.dat", "", false},
        {"empty.dat", "", true},
        {"short.dat", std::string(47, '\0'), true},
        {"points.dat", std::string(48 + 100, '\0'), true},  // kind 0 needs 251 points
        {"trace.bin", std::string(1104, '\0'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilesView h;
        setMeasuredSettings(h.ctx.settings);
        h.ctx.liveTrace.recordPoints.fill(33);
        h.ctx.traces.tracePoints[1].fill(44);
        h.activeKind() = 1;
        const AnalyzerSettings before = h.ctx.settings;
        const TraceRecord record = h.ctx.liveTrace;
        const std::string path =
            c.create ? h.folder.file(c.name, c.content) : h.folder.name(c.name);
        h.load(LoadPc, path);
        ASSERT_EQ(h.dialogs.messages.size(), 1u);
        EXPECT_EQ(h.dialogs.messages[0],
                  (ShownMessage{"Load went wrong.", "Read error", MessageIcon::Warning}));
        EXPECT_EQ(h.ctx.liveTrace, record);
        EXPECT_EQ(h.ctx.traces.tracePoints[1][0], 44);
        EXPECT_EQ(h.activeKind(), 1);
        EXPECT_EQ(h.ctx.settings.centerFrequency, before.centerFrequency);
        EXPECT_EQ(h.ctx.settings.span, before.span);
        EXPECT_TRUE(h.sender.sent.empty());
    }
}

TEST(SaveAndLoadPc, TheOlderLayoutTakesItsUnitFromTheKind) {
    FilesView h;
    TraceRecord r;
    r.recordFormat = 0;
    r.recordKind = 33;  // dBuV, detailed
    r.recordReference = -20;
    setModelOfRecord(r, kModelKva710E);
    r.recordSpan = 7;
    r.recordCenter = 1e9;
    h.load(LoadPc, h.datFile("old.dat", r));
    EXPECT_EQ(h.ctx.liveTrace.recordFormat, 2);
    EXPECT_EQ(modelOfRecord(h.ctx.liveTrace), 0);
    EXPECT_EQ(unitOfRecord(h.ctx.liveTrace), 1);
    EXPECT_EQ(h.ctx.settings.referenceUnit, 1);
    EXPECT_EQ(h.ctx.settings.referenceLevel, -20);
    EXPECT_EQ(h.ctx.form.text(ReferenceEdit), "87");
}

TEST(SaveAndLoadPc, TheReferenceIsShownInTheUnitTheLoadSets) {
    // A dBm file loaded while dBuV is in force: shown and kept in dBm.
    FilesView h;
    h.ctx.settings.referenceUnit = 1;
    TraceRecord r;
    r.recordFormat = 2;
    r.recordKind = 0;
    r.recordReference = -30;
    r.recordSpan = 7;
    r.recordCenter = 1e9;
    h.load(LoadPcParamOnly, h.datFile("dbm.dat", r));
    EXPECT_EQ(h.ctx.settings.referenceUnit, 0);
    EXPECT_EQ(h.ctx.form.text(ReferenceEdit), "-30");
    EXPECT_EQ(h.ctx.liveTrace.recordReference, -30);

    // A field-strength record keeps the level it shows in its own unit.
    r.recordKind = 28;
    r.recordReference = 95;
    h.ctx.settings.referenceLevel = 0;
    h.load(LoadPc, h.datFile("ef.dat", r));
    EXPECT_EQ(h.ctx.settings.referenceLevel, 0);
    EXPECT_EQ(h.ctx.form.text(ReferenceEdit), "95");
}

TEST(SaveAndLoadPc, EachLoadCommandTakesItsShare) {
    FilesView h;
    TraceRecord r;
    r.recordFormat = 2;
    r.recordKind = 0;
    r.recordCenter = 1.2e9;
    r.recordSpan = 8;
    r.recordReference = -5;
    r.recordPoints.fill(120);
    const std::string path = h.datFile("t.dat", r);
    const std::vector<double> plotBefore = h.ctx.graph.plot(2).y;

    // Settings only: the points are copied all the same, but nothing is redrawn.
    h.load(LoadPcParamOnly, path);
    EXPECT_EQ(h.ctx.traces.tracePoints[1][100], 120);
    EXPECT_EQ(h.activeKind(), 0);
    EXPECT_EQ(h.ctx.settings.centerFrequency, 1.2e9);
    EXPECT_EQ(h.ctx.graph.plot(2).y, plotBefore);
    EXPECT_EQ(h.sender.sent, kLoadCommands);

    // Trace only: the settings stay and are sent again as they are.
    h.ctx.settings.centerFrequency = 9e8;
    h.ctx.settings.referenceLevel = 3;
    h.load(LoadPcTraceOnly, path);
    EXPECT_EQ(h.ctx.settings.centerFrequency, 9e8);
    EXPECT_EQ(h.ctx.settings.referenceLevel, 3);
    EXPECT_EQ(h.sender.sent, kLoadCommands);
    EXPECT_NE(h.ctx.graph.plot(2).y, plotBefore) << "the stored trace is redrawn";
}

TEST(SaveAndLoadPc, LoadingHoldsAcquisitionAfterEndingTheCapture) {
    FilesView h;
    h.ctx.link.openPort();
    h.ctx.linkState.running = 1;
    h.ctx.form.setChecked(HoldRunCheck, 1);
    h.ctx.form.setText(HoldRunCheck, "Run");
    h.load(LoadPc, std::nullopt);
    // The blank line that ends the outstanding capture went out before Hold.
    EXPECT_EQ(h.port.written.substr(0, 2), "\r\n");
    EXPECT_EQ(h.ctx.linkState.running, 0);
    EXPECT_EQ(h.ctx.form.checked(HoldRunCheck), 0);
    EXPECT_EQ(h.ctx.form.text(HoldRunCheck), "Hold");
    EXPECT_EQ(h.view.captureResumes, 0);
    EXPECT_EQ(h.dialogs.openRequests.back().filters,
              (std::vector<FileFilter>{{"*.dat", "*.dat"}}));
}

TEST(SaveAndLoadPc, AFailedCenterFrequencyStopsTheSettingsAndSaysSo) {
    FilesView h;
    h.sender.script[cmd::SetCenterFrequency] = [](ViewContext&) { return 0; };
    TraceRecord r;
    r.recordFormat = 2;
    r.recordKind = 0;
    r.recordCenter = 1.1e9;
    r.recordSpan = 7;
    h.load(LoadPc, h.datFile("t.dat", r));
    EXPECT_EQ(h.sender.sent, (std::vector<int>{cmd::SetCenterFrequency}));
    EXPECT_EQ(h.sender.connectionErrors, 1);
    EXPECT_EQ(h.ctx.settings.centerFrequency, 1.1e9) << "the PC side is updated all the same";
}

TEST(SaveAndLoadPc, FieldsOutsideTheirListsFallBackOnEveryLoad) {
    for (int command : {LoadPc, LoadPcTraceOnly, LoadPcParamOnly}) {
        SCOPED_TRACE(command);
        FilesView h;
        setMeasuredSettings(h.ctx.settings);
        h.activeKind() = 1;
        TraceRecord r;
        r.recordFormat = 2;
        r.recordCenter = std::numeric_limits<double>::infinity();
        r.recordSpan = 99;
        r.recordRbw = -4;
        r.recordVbw = 10;
        r.recordSweepTime = 8;
        r.recordDetection = 77;
        r.recordScale = 5;
        r.recordKind = 1000;
        r.recordReference = std::numeric_limits<std::int32_t>::min();
        r.recordUnitModel = 0xFFFFFFFFu;
        h.load(command, h.datFile("bad.dat", r));
        const AnalyzerSettings& s = h.ctx.settings;
        expectMeasuredSettings(s);
        EXPECT_EQ(h.activeKind(), 1);
        EXPECT_EQ(h.sender.sent, kLoadCommands);
        if (command != LoadPcTraceOnly) {
            EXPECT_EQ(h.ctx.form.text(CenterEdit), "2.4000G");
        }
    }
}

TEST(SaveAndLoadPc, TheFullSpanOfAKva730TakesTenMillisecondsAway) {
    FilesView h;
    h.ctx.options.model = kModelKva730;
    h.view.applyModelLists();
    h.ctx.settings.sweepTime = 0;
    TraceRecord r;
    r.recordFormat = 3;
    setModelOfRecord(r, kModelKva730);
    r.recordKind = 0;
    r.recordCenter = 4.25e9;
    r.recordSpan = 15;  // FULL
    r.recordSweepTime = 0;
    h.load(LoadPc, h.datFile("full.dat", r));
    EXPECT_EQ(h.selectedItem(SpanList), "FULL");
    EXPECT_EQ(h.ctx.form.findItem(SweepTimeList, "10ms"), -1);
    EXPECT_EQ(h.ctx.settings.sweepTime, 1);
    EXPECT_EQ(h.selectedItem(SweepTimeList), "30ms");
    EXPECT_FALSE(h.ctx.form.enabled(CenterEdit));

    r.recordSpan = 7;
    r.recordCenter = 1e9;
    h.load(LoadPc, h.datFile("20m.dat", r));
    EXPECT_EQ(h.ctx.form.item(SweepTimeList, 0), "10ms");
    EXPECT_TRUE(h.ctx.form.enabled(CenterEdit));
}

}  // namespace
