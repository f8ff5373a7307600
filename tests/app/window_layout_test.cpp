// The view's size handler: when the form switches between its layouts, and
// what the small one refuses.
#include <gtest/gtest.h>

#include <map>

#include "app/menu_ids.h"
#include "model/control_ids.h"
#include "tests/app/transcript_view.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

struct LayoutView : ViewHarness {
    LayoutView() {
        port.attached = true;
        view.firstUpdate();
        view.onSize(1000, 720);
    }
    void endStartPhase() { view.onTimer(static_cast<int>(ViewTimer::Startup)); }
};

TEST(WindowLayout, TheStartPhaseKeepsLargeAndTheNextSizeDecides) {
    LayoutView h;
    h.view.onSize(500, 400);
    EXPECT_EQ(h.ctx.display.smallLayout, 0) << "still starting";
    EXPECT_TRUE(h.ctx.form.visible(CenterEdit));
    h.endStartPhase();
    h.view.onSize(500, 400);
    EXPECT_EQ(h.ctx.display.smallLayout, 1);
    EXPECT_FALSE(h.ctx.form.visible(CenterEdit));
    EXPECT_EQ(h.ctx.form.rect(Graph), (Rect{0, 0, 330, 400}));
    EXPECT_EQ(h.ctx.form.text(CenterCaption), "CENTER");

    h.view.onSize(966, 690);
    EXPECT_EQ(h.ctx.display.smallLayout, 0);
    EXPECT_TRUE(h.ctx.form.visible(CenterEdit));
    EXPECT_EQ(h.ctx.form.text(CenterCaption), "Center(Hz)");
    EXPECT_EQ(h.ctx.form.text(GraphUnitLabel), "dBm") << "the trace units shown again";
    EXPECT_EQ(h.ctx.form.rect(Graph), (Rect{0, 0, 700, 600}));
    EXPECT_EQ(h.ctx.form.rect(CenterEdit), (Rect{747, 84, 79, 19}));
}

TEST(WindowLayout, TheSummaryShowsTheSoftwareAmplifier) {
    LayoutView h;
    h.endStartPhase();
    h.ctx.settings.referenceLevel = -45;
    h.ctx.settings.referenceOffset = 0;
    h.view.onSize(1200, 689);
    ASSERT_EQ(h.ctx.display.smallLayout, 1);
    EXPECT_EQ(h.ctx.form.text(AttenuatorCaption), "ATTENUATOR");
    EXPECT_EQ(h.ctx.form.text(Marker1FrequencyCaption), "S/W AMP");
    EXPECT_EQ(h.ctx.form.text(NumberCaption), "-45dBm");
    // Written once: it does not follow later changes while small.
    h.ctx.settings.referenceLevel = 0;
    h.view.onSize(1100, 600);
    EXPECT_EQ(h.ctx.form.text(Marker1FrequencyCaption), "S/W AMP");
}

// The dialogs a command may have opened, all of them.
std::size_t dialogsShown(const RecordingDialogs& d) {
    return d.openRequests.size() + d.saveRequests.size() + d.conversionsShown.size() +
           d.numberDialogsShown.size() + d.functionsShown.size() + d.traceSelectionsShown.size() +
           d.printed.size() + d.aboutShown.size() + d.helpShown.size() + d.progressWindows.size() +
           static_cast<std::size_t>(d.waitWindowsShown + d.hardCopiesShown + d.setupSheetsShown +
                                    d.colourEditorsShown);
}

// Every command a small window refuses, from the menu or the button, says so
// in the one message and does nothing else: nothing on the wire, no dialog,
// no setting, control or acquisition state changed. Each has what it needs to
// act (an answer for its dialog, Run, a marker off the center) were it taken.
TEST(WindowLayout, ASmallWindowRefusesItsCommandsWithTheMessageAndNothingElse) {
    const struct {
        const char* name;
        int id;
        bool button;
    } refused[] = {
        {"Load KVA", LoadKva, false},
        {"Load KVA Trace Only", LoadKvaTraceOnly, false},
        {"Load KVA Param Only", LoadKvaParamOnly, false},
        {"Load PC", LoadPc, false},
        {"Load PC Trace Only", LoadPcTraceOnly, false},
        {"Load PC Param Only", LoadPcParamOnly, false},
        {"Trace Select", TraceSelect, false},
        {"All Reading", AllReading, false},
        {"All Setting", AllSetting, false},
        {"Conversion", Conversion, false},
        {"Preset", Preset, false},
        {"Auto Tune", AutoTune, false},
        {"Hold/Run", HoldRun, false},
        {"Measuring Function", MeasuringFunction, false},
        {"Marker to CF", MarkerToCf, false},
        {"the Measuring Function button", MeasuringFunctionButton, true},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        TranscriptView w;
        w.view.onSize(900, 650);
        ASSERT_EQ(w.ctx.display.smallLayout, 1);
        w.ctx.linkState.running = 1;
        w.ctx.graph.setCursorX(1, 600);
        RecordingDialogs& d = w.dialogs;
        d.openAnswers = {"/nowhere/trace.dat"};
        d.numberAnswers = {{NumberDialogAttempt{"5", "", true, true}}};
        d.conversionAnswers = {true};
        d.functionAnswers = {CpBandRadio};
        d.traceSelectAnswers = {TraceChecks{2, {}}};
        w.wire();
        const std::size_t messages = d.messages.size();
        const AnalyzerSettings settings = w.ctx.settings;
        const std::map<int, ControlState> controls = w.ctx.form.controls();

        if (r.button)
            w.view.onClicked(r.id);
        else
            w.view.onMenu(r.id);

        EXPECT_EQ(w.wire(), Lines{});
        const std::vector<ShownMessage> shown(d.messages.begin() + long(messages),
                                              d.messages.end());
        EXPECT_EQ(shown,
                  (std::vector<ShownMessage>{{"When a window is small it is not able to use it.",
                                              "", MessageIcon::Warning}}));
        EXPECT_EQ(dialogsShown(d), 0u);
        EXPECT_TRUE(w.ctx.settings == settings);
        EXPECT_TRUE(w.ctx.form.controls() == controls);
        EXPECT_EQ(w.ctx.linkState.running, 1);
    }

    // Others go on while small; back in the large layout the same are taken.
    TranscriptView w;
    w.view.onSize(900, 650);
    w.view.onMenu(About);
    EXPECT_EQ(w.dialogs.aboutShown.size(), 1u);
    EXPECT_TRUE(w.dialogs.messages.empty());
    w.view.onSize(1000, 720);
    w.wire();
    w.view.onMenu(Preset);
    EXPECT_EQ(w.wire(), Lines{"PRESET"});
    EXPECT_TRUE(w.dialogs.messages.empty());
}

// At every size below the large layout's, whatever showed meanwhile, only
// the summary stands beside the graph.
TEST(WindowLayout, EverySmallSizeHidesWhatShowedMeanwhile) {
    LayoutView h;
    h.endStartPhase();
    h.view.onSize(900, 650);
    ASSERT_EQ(h.ctx.display.smallLayout, 1);
    h.ctx.form.setVisible(PeakButton, true);
    h.ctx.form.setVisible(CenterEdit, true);
    h.view.onSize(800, 600);
    EXPECT_FALSE(h.ctx.form.visible(PeakButton));
    EXPECT_FALSE(h.ctx.form.visible(CenterEdit));
    EXPECT_TRUE(h.ctx.form.visible(CenterCaption)) << "a summary caption";
}

}  // namespace
