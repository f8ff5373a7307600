#pragma once
// The sweep history of the live trace and what reads it: the holds drawn over
// the live trace, the waterfall, the recording to a file. The View menu's
// commands and check marks, the view options in RFV520-view.ini, and the
// status texts the window shows under the graph.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history/recording.h"
#include "history/sweep_history.h"
#include "history/sweep_holds.h"
#include "history/view_options.h"
#include "history/waterfall.h"
#include "link/trace_record.h"

namespace rfv {

struct ViewContext;
class CRFV520View;
class TracePlotter;

// What the status line shows, part by part: the History field holds the
// holds, the notice and the recording; the Waterfall field the hover.
struct HistoryStatus {
    std::string holds;      // "Max hold 312 sweeps, 00:05:12  Average 7/16"
    std::string notice;     // "Holds restarted: the sweep's settings changed"
    std::string recording;  // "Recording rfv520-20240501-120000.rfvrec: 120 sweeps"
    std::string hover;      // the waterfall under the pointer, or a row shown
    // The History field: the parts before the hover that say something, in
    // this order.
    std::string line() const;
    bool operator==(const HistoryStatus&) const = default;
};

class HistoryPart {
public:
    HistoryPart(ViewContext& ctx, CRFV520View& view,
                std::size_t budgetBytes = SweepHistory::kDefaultBudgetBytes);
    ~HistoryPart();

    // At the first update: the view options and the View menu's check marks.
    void start();
    // The view closes: a recording is completed.
    void stop();

    // A trace has just been fetched (acquisition): a complete one goes into
    // the history, the holds, the waterfall and the recording.
    void takeLiveSweep(const TraceParse& parse);
    // The holds take the sweeps of this source from now on (a recording
    // replayed), or the live ones again (nullptr); either way they restart.
    void holdsFrom(const SweepSource* source);
    // A sweep of that source.
    void hold(const SweepView& sweep);
    // The hold plots over the live trace, after the live trace is drawn.
    void drawHolds();

    // The View menu.
    void onMaxHold();
    void onMinHold();
    void onAverage();
    void onAverageCount();
    void onRestartHolds();
    void onStoreHoldToTrace();
    void onWaterfall();
    void onWaterfallSettings();
    void onRecord();
    // Timer 7: what the recording keeps goes to the file.
    void onFlushTimer();

    // The waterfall's window: the pointer over a row and column (a row below
    // 0: it left), a click on a row (its sweep in grey over the graph), Escape.
    void hoverWaterfall(int row, int column);
    void showWaterfallRow(int row);
    void clearWaterfallRow();

    // Every sweep shown as a live one: each complete live sweep, and each
    // sweep of a recording replayed (those passed over while playing too),
    // told once the holds have taken it.
    enum class SweepOrigin { Live, Replay };
    void setSweepListener(std::function<void(const SweepView&, SweepOrigin)> l) {
        sweepListener_ = std::move(l);
    }

    enum class WaterfallChange { Row, Restart, Settings };
    // Told of every change of the waterfall: one new row, all rows anew (a
    // new segment, another range or palette).
    void setWaterfallListener(std::function<void(WaterfallChange)> l) {
        waterfallListener_ = std::move(l);
    }
    void setStatusListener(std::function<void()> l) { statusListener_ = std::move(l); }

    const SweepHistory& history() const { return history_; }
    const SweepHolds& holds() const { return holds_; }
    const WaterfallModel& waterfall() const { return waterfall_; }
    bool waterfallShown() const { return options_.waterfall; }
    bool recording() const { return recorder_.isOpen(); }
    const RecordingWriter& recorder() const { return recorder_; }
    const ViewOptions& viewOptions() const { return options_; }
    const HistoryStatus& status() const { return status_; }

    // The folder the last recording was written to or read from.
    const std::string& recordingFolder() const { return options_.recordingFolder; }
    void rememberFolderOf(const std::string& path);

private:
    SweepShape liveShape(int kind, int points) const;
    void setHold(HoldKind kind, bool on);
    void showChecks();
    void saveOptions();
    void refreshStatus();
    void stopRecording(const std::string& why);
    void notifyWaterfall(WaterfallChange c);
    // The status line's fields, then the listener.
    void statusChanged();

    ViewContext& ctx_;
    CRFV520View& view_;
    std::unique_ptr<TracePlotter> plotter_;
    SweepHistory history_;
    SweepHolds holds_;
    WaterfallModel waterfall_;
    RecordingWriter recorder_;
    ViewOptions options_;
    HistoryStatus status_;
    std::vector<float> levels_;
    bool optionsWriteReported_ = false;
    bool overlayShown_ = false;
    std::uint64_t overlayId_ = 0;
    std::function<void(WaterfallChange)> waterfallListener_;
    std::function<void(const SweepView&, SweepOrigin)> sweepListener_;
    std::function<void()> statusListener_;
};

}  // namespace rfv
