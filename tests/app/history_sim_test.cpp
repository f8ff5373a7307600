// The sweep history against kva-sim's instrument in this process, on a fake
// clock: its stepping tone on the waterfall, and its sweeps recorded and
// replayed.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/history_part.h"
#include "app/menu_ids.h"
#include "app/replay_part.h"
#include "history/recording.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "sim_instrument_port.h"
#include "tests/support/temp_folder.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

constexpr int kStartup = static_cast<int>(ViewTimer::Startup);
constexpr int kCompletion = static_cast<int>(ViewTimer::Completion);

sim::InstrumentConfig steppingTone() {
    sim::InstrumentConfig c;
    c.model = kModelKva710;
    c.steppingTone = true;
    return c;
}

struct SimHistoryView {
    explicit SimHistoryView(const sim::InstrumentConfig& config = steppingTone())
        : instrument(config, sim::SimTime(0)),
          port(instrument, clock),
          view(ViewSeams{port, clock, dialogs, timers, window, busy, store}),
          ctx(view.context()) {
        ctx.utcNowMs = [this] { return 1714564800000 + clock.nowMs(); };
        view.firstUpdate();
        view.onTimer(kStartup);
    }
    // Run, then n - 1 more sweeps: each a capture the instrument completes
    // after its sweep time, a new sweep each.
    void sweeps(int n) {
        ctx.form.userChecked(HoldRunCheck, 1);
        view.onClicked(HoldRunCheck);
        ASSERT_EQ(ctx.linkState.running, 1);
        for (int i = 1; i < n; ++i) {
            clock.advance(500);
            const std::size_t before = view.history().history().size();
            view.onTimer(kCompletion);
            ASSERT_EQ(view.history().history().size(), before + 1) << i;
        }
    }

    FakeClock clock;
    sim::Instrument instrument;
    SimInstrumentPort port;
    RecordingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    MemoryStore store;
    CRFV520View view;
    ViewContext& ctx;
};

int highest(std::span<const float> levels) {
    return static_cast<int>(std::max_element(levels.begin(), levels.end()) - levels.begin());
}

}  // namespace

// The tone steps one point a sweep: row r of the waterfall (r sweeps before
// the newest) has it r points to the left, on both point counts.
TEST(HistoryWithSim, TheSteppingToneLandsOnTheWaterfallsDiagonal) {
    for (bool detailed : {false, true}) {
        SCOPED_TRACE(detailed ? "1001 points" : "251 points");
        SimHistoryView v;
        if (detailed != v.ctx.menu.checked(DetailedTrace)) v.view.onMenu(DetailedTrace);
        v.sweeps(40);
        const WaterfallModel& fall = v.view.history().waterfall();
        ASSERT_EQ(fall.rowCount(), 40);
        const int points = fall.columns();
        EXPECT_EQ(points, detailed ? 1001 : 251);
        const int newest = highest(fall.row(0).levels);
        for (int r = 0; r < 40; ++r)
            EXPECT_EQ(highest(fall.row(r).levels), ((newest - r) % points + points) % points) << r;
        // On the diagonal it is the strongest colour of its row.
        EXPECT_GT(fall.colourIndex(fall.row(5).levels[std::size_t(newest - 5)]),
                  fall.colourIndex(fall.row(5).levels[std::size_t(newest)]));
    }
}

// Sweeps recorded from the instrument and replayed come back with the same
// levels, and each replayed sweep puts the instrument's counts back on the graph.
TEST(HistoryWithSim, SweepsRecordedAndReplayedGiveTheSameLevels) {
    TempFolder folder;
    const std::string path = folder.name("sim.rfvrec");
    SimHistoryView v;
    v.dialogs.saveAnswers = {path};
    v.view.onMenu(Record);
    ASSERT_TRUE(v.view.history().recording());
    std::vector<std::vector<std::uint8_t>> counts;
    v.ctx.form.userChecked(HoldRunCheck, 1);
    v.view.onClicked(HoldRunCheck);
    for (int i = 0; i < 30; ++i) {
        counts.emplace_back(v.ctx.liveTrace.recordPoints.begin(),
                            v.ctx.liveTrace.recordPoints.begin() + 251);
        v.clock.advance(500);
        v.view.onTimer(kCompletion);
    }
    v.view.onMenu(Record);
    const SweepHistory& live = v.view.history().history();
    ASSERT_EQ(live.size(), 31u);

    RecordingReader reader;
    ASSERT_TRUE(reader.open(path));
    ASSERT_EQ(reader.sweepCount(), live.size());
    for (std::size_t i = 0; i < reader.sweepCount(); ++i) {
        const SweepView a = reader.sweep(i);
        const SweepView b = live.sweep(live.oldestId() + i);
        ASSERT_EQ(*a.shape, *b.shape);
        EXPECT_EQ(a.timeUtcMs, b.timeUtcMs);
        EXPECT_TRUE(std::equal(a.levels.begin(), a.levels.end(), b.levels.begin(), b.levels.end()))
            << i;
    }

    ASSERT_TRUE(v.view.replay().open(path));
    for (std::size_t i = 0; i < counts.size(); ++i) {
        v.view.onReplay(ReplayAction::Position, static_cast<int>(i));
        EXPECT_TRUE(
            std::equal(counts[i].begin(), counts[i].end(), v.ctx.liveTrace.recordPoints.begin()))
            << i;
    }
}
