// The thread bridge alone: its two ends and a main view on the test's thread,
// the two mailboxes run by hand, so each test says which end goes next and
// when. No simulator, no clock, nothing shown: the window's dialogs and main
// window are recording ones.
#include "desktop/thread_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "display/marker_conversion.h"
#include "measure/form_layout.h"
#include "measure/small_layout.h"
#include "model/control_ids.h"
#include "tests/app/view_harness.h"
#include "tests/desktop/test_app.h"

namespace rfv {
namespace {

using namespace test;

constexpr int kStartup = static_cast<int>(ViewTimer::Startup);

class Bridge : public ::testing::Test {
protected:
    Bridge() {
        window.dialogs().showThrough(shown, shownWindow);
        core.dialogs().waitThrough(wait);
        wait.step = [this] { return bothEnds(); };
        // Every command is answered; All Setting at start, so the exchange
        // is a few lines.
        port.attached = true;
        port.replyToOthers = "OK\r\n";
        store.onRead = [](AnalyzerSettings&, AppOptions& o) { o.startSetup = 1; };
        // As the program starts: the start form, its copies, then the line.
        view.showStartForm();
        window.takeModels(ctx.form, ctx.graph, ctx.menu, ctx.status);
        core.attach(view);
        toCore([](CRFV520View& v) { v.connectAtStart(); });
        settle();
        core.timer(kStartup);
        settle();
        port.written.clear();
    }
    ~Bridge() override { core.detach(); }

    bool runWindow() { return drained(windowBox); }
    bool runCore() { return drained(coreBox); }
    // One closure of the window's end; false when none waited.
    bool runWindowOne() { return windowBox.runOne(); }
    // Both run, whatever the first did.
    bool bothEnds() {
        const bool window = runWindow();
        const bool core = runCore();
        return window || core;
    }
    // Both ends in turn until neither has anything left.
    void settle() {
        while (bothEnds()) {
        }
    }
    // A handler of the view, queued on the core as the window's events are.
    void toCore(std::function<void(CRFV520View&)> f) {
        window.toCore([f = std::move(f)](CoreEnd& c) {
            c.events().enqueue([&c, f] { c.events().handle(f); });
        });
    }

    // The core waits for the window by running the step until the answer is
    // there; a step that finds nothing to run means it never comes.
    struct HandWait final : NestedWait {
        void waitFor(const std::function<bool()>& done) override {
            while (!done())
                if (!step()) {
                    ADD_FAILURE() << "the core waits for what no end will bring";
                    return;
                }
        }
        void wake() override {}
        std::function<bool()> step;
    };

    static bool drained(Mailbox& box) {
        const bool any = !box.idle();
        box.drain();
        return any;
    }

    struct App {
        App() { testApp(); }  // the window's Qt seams are made, never shown
    } app;
    Mailbox windowBox{Mailbox::Wake::ByHand};
    Mailbox coreBox{Mailbox::Wake::ByHand};
    WindowEnd window{coreBox, core};
    CoreEnd core{windowBox, coreBox, window};
    HandWait wait;
    RecordingDialogs shown;
    RecordingMainWindow shownWindow;
    ProbePort port;
    FakeClock clock;
    ManualTimers timers;
    MemoryStore store;
    CRFV520View view{
        ViewSeams{port, clock, core.dialogs(), timers, core.dialogs(), core.dialogs(), store}};
    ViewContext& ctx = view.context();
};

// A copy of the core that left before the user's write arrived is older than
// the screen: the window keeps what the user wrote until the core has taken
// every write, then shows the core's state again.
TEST_F(Bridge, ALateCopyOfTheCoreGivesWayToTheWritesStillOnTheirWay) {
    window.form().userText(CenterEdit, "1");
    window.form().userText(CenterEdit, "1.5G");
    ctx.form.setText(CenterEdit, "2.0000G");  // as a refresh on the core would
    runWindow();
    EXPECT_EQ(window.form().text(CenterEdit), "1.5G");

    runCore();  // both writes recorded, each acknowledged
    EXPECT_EQ(ctx.form.text(CenterEdit), "1.5G");
    ASSERT_TRUE(runWindowOne());
    EXPECT_EQ(window.form().text(CenterEdit), "1.5G") << "the first write's state is old too";
    ASSERT_TRUE(runWindowOne());
    EXPECT_EQ(*window.form().find(CenterEdit), *ctx.form.find(CenterEdit));
    settle();
    ctx.form.setText(CenterEdit, "1.5000G");
    settle();
    EXPECT_EQ(window.form().text(CenterEdit), "1.5000G") << "acknowledged: copies show again";

    // A dragged cursor likewise.
    window.graph().userDragCursor(1, 300, false);
    ctx.graph.setCursorX(1, 700);
    runWindow();
    EXPECT_DOUBLE_EQ(window.graph().cursor(1).x, 300);
    settle();
    EXPECT_DOUBLE_EQ(ctx.graph.cursor(1).x, 300);
    EXPECT_EQ(window.graph().cursor(1), ctx.graph.cursor(1));
}

// A dialog of the core is shown by the window on a copy of its rules; they
// come back as the user left them, and what was passed read-only stays. The
// window's events that come meanwhile wait for the answer.
TEST_F(Bridge, ADialogIsAnsweredOnACopyAndItsRulesComeBackAsTheUserLeftThem) {
    std::vector<std::string> order;
    bool clicked = false;
    wait.step = [&] {
        if (!clicked) {
            clicked = true;
            toCore([&order](CRFV520View&) { order.push_back("event"); });
        }
        return bothEnds();
    };
    MarkerConversion dialog(0, 0, 0);
    shown.conversionAnswers = {true};
    EXPECT_TRUE(core.dialogs().markerConversion(dialog));
    order.push_back("answer");
    ASSERT_EQ(shown.conversionsShown.size(), 1u);
    EXPECT_FALSE(shown.conversionsShown[0].linearChecked) << "shown as the core had it";
    EXPECT_TRUE(dialog.linearChecked()) << "the user's choice came back";
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"answer", "event"}));

    wait.step = [this] { return bothEnds(); };
    FileChooserRequest request;
    request.defaultExtension = "dat";
    shown.openAnswers = {"/data/trace1.dat"};
    EXPECT_EQ(core.dialogs().openFile(request), "/data/trace1.dat");
    ASSERT_EQ(shown.openRequests.size(), 1u);
    EXPECT_EQ(shown.openRequests[0].defaultExtension, "dat");
    EXPECT_EQ(request.defaultExtension, "dat");
}

// The limit lines and export dialogs cross the same way: what the user typed
// or chose comes back in the rules.
TEST_F(Bridge, TheLimitAndExportDialogsComeBackAsTheUserLeftThem) {
    wait.step = [this] { return bothEnds(); };
    LimitLinesDialog lines{LimitSetup{}};
    shown.limitLinesAnswers.push_back([](LimitLinesDialog& d) {
        d.side(LimitSide::Upper).source = LineSource::Table;
        d.side(LimitSide::Upper).rows = {{"470M", "-50"}};
        return !d.confirm();
    });
    EXPECT_TRUE(core.dialogs().limitLines(lines));
    EXPECT_EQ(lines.result().upper.table, LimitLine({{470e6, -50}}));

    ScanExportDialog scan(ScanFormat::WsmCsv, {});
    shown.scanExportAnswers.push_back([](ScanExportDialog& d) {
        d.askForRecording();
        return true;
    });
    EXPECT_TRUE(core.dialogs().scanExport(scan));
    EXPECT_TRUE(scan.recordingAsked());
    EXPECT_EQ(shown.scanExportsShown.at(0).format(), ScanFormat::WsmCsv);
}

// The window closes while the core's question is on its way: nothing is
// shown, the core hears Cancel and asks nothing more. An answer the user gave
// before the close still counts.
TEST_F(Bridge, WhileClosingTheQuestionEndsAsCancelAndNoMoreIsAsked) {
    wait.step = [this] {
        window.close();
        return bothEnds();
    };
    MarkerConversion dialog(0, 0, 0);
    shown.conversionAnswers = {true};
    EXPECT_FALSE(core.dialogs().markerConversion(dialog));
    EXPECT_TRUE(shown.conversionsShown.empty());
    EXPECT_FALSE(dialog.linearChecked());
    EXPECT_EQ(core.dialogs().openFile({}), std::nullopt);
    EXPECT_TRUE(windowBox.idle()) << "a closed window is not asked";
    EXPECT_TRUE(shown.openRequests.empty());
}

TEST_F(Bridge, AnAnswerGivenBeforeTheWindowClosedCounts) {
    wait.step = [this] {
        const bool any = runWindow();  // the user answers
        window.close();
        return runCore() | any;
    };
    MarkerConversion dialog(0, 0, 0);
    shown.conversionAnswers = {true};
    EXPECT_TRUE(core.dialogs().markerConversion(dialog));
    EXPECT_TRUE(dialog.linearChecked());
}

// The layout is the core's choice at every size, whatever came before: the
// window shows what the core laid out, the small layout without a trace of
// the large one, and the large one back exactly as it was. Through a drag in
// 10-pixel steps across the threshold, once with the core answering each
// size, once with the core behind all of them.
TEST_F(Bridge, TheWindowShowsTheLayoutTheCoreChoseAtEverySize) {
    std::vector<std::pair<int, int>> sizes = {{976, 723}, {640, 480}, {900, 650}, {976, 723}};
    for (int width = 970; width >= 800; width -= 10) sizes.push_back({width, 723});
    sizes.push_back({976, 723});

    // The controls the window shows otherwise than the core, and those it
    // shows that the layout does not.
    auto check = [this](int width, int height) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const bool small = width < kLargeLayoutMinWidth || height < kLargeLayoutMinHeight;
        EXPECT_EQ(ctx.display.smallLayout, small ? 1 : 0);
        std::vector<int> unlikeTheCore, outOfLayout;
        for (const auto& [id, c] : ctx.form.controls()) {
            const ControlState& w = *window.form().find(id);
            if (w.rect != c.rect || w.visible != c.visible) unlikeTheCore.push_back(id);
            // Small: nothing but the summary beside the graph.
            if (small && w.visible && id != Graph && w.rect.x < width - kSummaryColumnWidth)
                outOfLayout.push_back(id);
        }
        if (!small) {
            for (const RightPlacement& p : rightColumnPlacements())
                if (!window.form().visible(p.id)) outOfLayout.push_back(p.id);
            for (const BottomPlacement& p : bottomStripPlacements())
                if (!window.form().visible(p.id)) outOfLayout.push_back(p.id);
        }
        EXPECT_EQ(unlikeTheCore, std::vector<int>{});
        EXPECT_EQ(outOfLayout, std::vector<int>{});
        const Rect graph = small
                               ? Rect{0, 0, width - kSummaryColumnWidth, height}
                               : Rect{0, 0, width - kGraphRightMargin, height - kGraphBottomMargin};
        EXPECT_EQ(window.form().rect(Graph), graph);
    };

    window.events().onSize(976, 723);
    settle();
    const std::map<int, ControlState> large = window.form().controls();
    for (auto [width, height] : sizes) {
        window.events().onSize(width, height);
        settle();
        check(width, height);
    }
    // The large layout as it was.
    std::vector<int> changed;
    for (const auto& [id, c] : large)
        if (!(*window.form().find(id) == c)) changed.push_back(id);
    EXPECT_EQ(changed, std::vector<int>{});

    for (auto [width, height] : sizes) window.events().onSize(width, height);
    window.events().onSize(900, 650);
    settle();
    check(900, 650);
}

// A control the window still shows for a moment after the core hid it (the
// copy is on its way) takes no action: Peak clicked, a center typed, as the
// window turns small.
TEST_F(Bridge, AClickOnAControlTheCoreHasHiddenIsNotTaken) {
    window.events().onSize(976, 723);
    window.events().onClicked(PeakButton);
    settle();
    EXPECT_NE(port.written.find("PKSEARCH"), std::string::npos) << "taken in the large layout";
    port.written.clear();

    const std::string center = ctx.form.text(CenterEdit);
    window.events().onSize(900, 650);
    window.form().userText(CenterEdit, "2G");
    window.events().onClicked(PeakButton);
    settle();
    EXPECT_EQ(port.written, "");
    EXPECT_EQ(ctx.form.text(CenterEdit), center) << "nor what was typed into a hidden edit";
    EXPECT_EQ(window.form().text(CenterEdit), center) << "the window shows the core's edit again";
}

}  // namespace
}  // namespace rfv
