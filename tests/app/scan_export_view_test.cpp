// File > Export: the sweep the export dialog chooses (the live trace, a hold,
// a stored trace, the maximum over a range of a recording) written as MHz CSV
// or WSM CSV, levels in dBm; what cannot be written is refused with the
// dialog shown again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "app/history_part.h"
#include "app/menu_ids.h"
#include "history/recording.h"
#include "model/control_ids.h"
#include "model/word_list.h"
#include "tests/support/temp_folder.h"
#include "wire_view.h"

using namespace rfv;
using namespace rfv::test;

namespace {

constexpr int kNormal = 0;                    // 251 points, 80 kHz apart from 990 MHz
constexpr std::int64_t kUtc = 1714566896000;  // 2024-05-01 12:34:56 UTC

// The WSM header's local time is UTC here.
struct UtcZone {
    UtcZone() {
        const char* tz = std::getenv("TZ");
        if (tz) saved = tz;
        had = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        if (had)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string saved;
    bool had = false;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

SweepShape normalShape(int span) {
    SweepShape s;
    s.centerHz = 1e9;
    s.span = span;
    s.hzPerPoint = 20e3;
    s.points = 251;
    s.scale = 1;
    s.topLevel = 10;
    return s;
}

// The sweeps of a recording, 100 ms apart from kUtc.
void record(const std::string& path, const std::vector<SweepShape>& shapes,
            const std::vector<std::vector<float>>& sweeps) {
    RecordingWriter w;
    ASSERT_TRUE(w.open(path));
    for (std::size_t n = 0; n < sweeps.size(); ++n)
        ASSERT_TRUE(w.add({n + 1, kUtc + std::int64_t(n) * 100, 1, &shapes[n], sweeps[n]},
                          std::int64_t(n) * 100));
    ASSERT_TRUE(w.close());
}

struct Export : WireView {
    Export() {
        ctx.utcNowMs = [] { return kUtc; };
    }
    // Export > `menu`, the dialog's `choose`, OK; the file is written to
    // `file` in the test's folder; its text.
    std::string run(int menu, std::function<void(ScanExportDialog&)> choose,
                    const std::string& file = "scan.csv") {
        dialogs.scanExportAnswers.push_back([choose](ScanExportDialog& d) {
            choose(d);
            return !d.confirm().has_value();
        });
        dialogs.saveAnswers = {folder.name(file)};
        view.onMenu(menu);
        return TempFolder::read(folder.name(file));
    }
    TempFolder folder;
    UtcZone utc;
};

}  // namespace

// Each source gives its sweep: the point count, the ends and the one point
// that tells it apart. A count c is 10 - 0.4 * (200 - c) dBm.
TEST(ScanExport, EachSourceWritesItsSweep) {
    Export v;
    v.view.onMenu(MaxHold);
    v.sweep(kNormal, {{0, 150}});
    v.sweep(kNormal, {{125, 200}});  // the live trace: +10 dBm at 1 GHz
    v.ctx.traces.traceKind[3] = kNormal;
    v.ctx.traces.tracePoints[3].fill(100);
    v.ctx.traces.tracePoints[3][250] = 150;
    const std::string path = v.folder.name("scan.rfvrec");
    std::vector<float> loud(251, -70.0f), a(251, -60.0f), b(251, -65.0f);
    loud[10] = 0.0f;  // sweep 1, outside the range
    a[20] = NAN;      // not delivered in sweep 2: sweep 3's level stands
    b[20] = -40.0f;
    a[30] = b[30] = NAN;  // delivered by neither: left out
    b[240] = -20.5f;
    const SweepShape shape = normalShape(v.ctx.settings.span);
    record(path, {shape, shape, shape}, {loud, a, b});

    struct Case {
        const char* name;
        std::function<void(ScanExportDialog&)> choose;
        std::size_t lines;
        std::vector<std::pair<std::size_t, const char*>> at;
        bool opensRecording = false;
    };
    const Case cases[] = {
        {"live",
         [](ScanExportDialog& d) { d.chooseSource(ScanSource::Live); },
         251,
         {{0, "990.000000,-66.00"}, {125, "1000.000000,10.00"}, {250, "1010.000000,-66.00"}}},
        {"max hold",
         [](ScanExportDialog& d) { d.chooseSource(ScanSource::MaxHold); },
         251,
         {{0, "990.000000,-10.00"}, {125, "1000.000000,10.00"}}},
        {"stored trace",
         [](ScanExportDialog& d) {
             d.chooseSource(ScanSource::StoredTrace);
             d.selectStoredTrace(3);
         },
         251,
         {{0, "990.000000,-30.00"}, {250, "1010.000000,-10.00"}}},
        {"recording range",
         [](ScanExportDialog& d) {
             d.chooseSource(ScanSource::Recording);
             d.setFirst(1);
             d.setLast(2);
         },
         250,
         {{0, "990.000000,-60.00"},
          {10, "990.800000,-60.00"},
          {20, "991.600000,-40.00"},
          {30, "992.480000,-60.00"},  // point 30 is left out
          {239, "1009.200000,-20.50"},
          {249, "1010.000000,-60.00"}},
         true},
    };
    for (const Case& c : cases) {
        if (c.opensRecording) {
            // "Open Recording..." in the dialog, the file, and the dialog again.
            v.dialogs.openAnswers = {path};
            v.dialogs.scanExportAnswers.push_back([](ScanExportDialog& d) {
                d.askForRecording();
                return true;
            });
        }
        const auto l = lines(v.run(ExportMhzCsv, c.choose, std::string(c.name) + ".csv"));
        ASSERT_EQ(l.size(), c.lines) << c.name;
        for (const auto& [i, text] : c.at) EXPECT_EQ(l[i], text) << c.name << " line " << i;
    }
    for (const ShownMessage& m : v.dialogs.messages) ADD_FAILURE() << m.text;

    // The sweeps go on under the dialog: a hold it offered may be gone at OK.
    v.dialogs.scanExportAnswers.push_back([&v](ScanExportDialog& d) {
        d.chooseSource(ScanSource::MaxHold);
        v.view.onMenu(RestartHolds);  // as a sweep of other settings would
        return true;
    });
    v.view.onMenu(ExportMhzCsv);
    ASSERT_EQ(v.dialogs.messages.size(), 1u);
    EXPECT_EQ(v.dialogs.messages[0].text, "Max Hold holds no sweep yet.");
    EXPECT_FALSE(v.dialogs.scanExportsShown.back().sourceEnabled(ScanSource::MaxHold))
        << "shown again as it is now";
}

// WSM CSV: the header names the instrument and the sweep's time in the
// user's calendar; a sweep shown in dBuV goes out in dBm.
TEST(ScanExport, WsmCsvOfALiveSweepInDbuv) {
    Export v;
    v.select(UnitList, 1);
    v.sweep(kNormal, {{125, 200}});
    const std::string text = v.run(ExportWsmCsv, [](ScanExportDialog&) {});
    const auto l = lines(text);
    ASSERT_EQ(l.size(), 255u);
    EXPECT_EQ(l[0], "Receiver;KVA710");
    EXPECT_EQ(l[1], "Date/Time;2024-05-01 12:34:56");
    EXPECT_EQ(l[2], "RFUnit;dBm");
    EXPECT_EQ(l[3], "Frequency Range [kHz];990000.000;1010000.000");
    EXPECT_EQ(l[4 + 125], "1000000.000;;10.00");
    EXPECT_EQ(text.substr(0, 17), "Receiver;KVA710\r\n");
    const FileChooserRequest& request = v.dialogs.saveRequests.back();
    EXPECT_EQ(request.initialName, "rfv520-20240501-123456-wsm.csv");
    EXPECT_EQ(v.dialogs.scanExportsShown.back().caption(), "Export WSM CSV");
}

// What cannot be written says why, and the dialog comes again as the user
// left it; Cancel there, or in the file chooser, writes nothing.
TEST(ScanExport, RefusalsShowTheDialogAgain) {
    Export v;
    v.ctx.settings.measurementMode = MeasEf;
    v.sweep(acquiredTraceKind(v.ctx.settings, true), {{300, 200}});
    const std::string mixed = v.folder.name("mixed.rfvrec");
    SweepShape other = normalShape(v.ctx.settings.span);
    other.centerHz = 2e9;
    const std::vector<float> flat(251, -60.0f);
    record(mixed, {normalShape(v.ctx.settings.span), other}, {flat, flat});

    v.dialogs.scanExportAnswers.push_back([](ScanExportDialog& d) {
        EXPECT_EQ(d.source(), ScanSource::Live) << "the first source with a sweep";
        EXPECT_FALSE(d.sourceEnabled(ScanSource::MaxHold));
        return true;
    });
    v.dialogs.scanExportAnswers.push_back([](ScanExportDialog& d) {
        d.askForRecording();
        return true;
    });
    v.dialogs.openAnswers = {mixed};
    v.dialogs.scanExportAnswers.push_back([](ScanExportDialog& d) {
        EXPECT_EQ(d.source(), ScanSource::Recording) << "the recording just opened";
        EXPECT_EQ(d.recordingName(), "mixed.rfvrec");
        EXPECT_EQ(d.lastText(), "Sweep 2: 2024-05-01 12:34:56.100 UTC");
        return true;
    });
    v.dialogs.scanExportAnswers.push_back(nullptr);  // Cancel
    v.view.onMenu(ExportMhzCsv);
    ASSERT_EQ(v.dialogs.messages.size(), 2u);
    EXPECT_EQ(v.dialogs.messages[0].text,
              "The live trace cannot be exported: the sweep is in dBuV/m, which cannot be taken "
              "into dBm.");
    EXPECT_EQ(v.dialogs.messages[1].text,
              "The range mixes sweeps taken with different settings: sweep 2 (2024-05-01 "
              "12:34:56.100 UTC) was not taken as sweep 1 (2024-05-01 12:34:56.000 UTC) was. "
              "Choose a range within one segment.");
    EXPECT_EQ(v.dialogs.scanExportsShown.size(), 4u);
    EXPECT_TRUE(v.dialogs.saveRequests.empty()) << "no file is asked for";

    // The next export offers the recording again, at the range it had.
    v.dialogs.scanExportAnswers.push_back([](ScanExportDialog& d) {
        EXPECT_EQ(d.source(), ScanSource::Recording);
        d.setLast(0);
        return true;
    });
    v.dialogs.saveAnswers = {std::nullopt};
    v.view.onMenu(ExportMhzCsv);
    EXPECT_EQ(v.dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(v.folder.names().size() == 1u) << "only the recording: nothing written";
}
