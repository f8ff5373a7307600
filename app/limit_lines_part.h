#pragma once
// Limit lines on the main view: the Limit Lines dialog, the lines kept
// between runs, the check of every sweep shown as the live one (a live sweep,
// a replayed one, a loaded trace) and of every hold that is on, the status
// line's verdict, the two lines on the graph as plots of their own, and
// Marker to Worst. The check runs on the sweeps as they come, never on what
// the graph shows, so a hidden window and a shown one give the same answer.
#include <array>
#include <optional>
#include <string>

#include "app/sweep_levels.h"
#include "history/sweep_holds.h"
#include "limits/limit_check.h"
#include "limits/limit_line.h"

namespace rfv {

struct ViewContext;
class CRFV520View;
class TracePlotter;

class LimitLinesPart {
public:
    LimitLinesPart(ViewContext& ctx, CRFV520View& view, const TracePlotter& plotter);

    // At the first update: the lines kept from the last run.
    void start();
    void onLimitLines();     // the View menu's Limit Lines
    void onMarkerToWorst();  // marker 1 to the worst point of the sweep shown

    // A sweep of the history shown as the live one: a live sweep, or one of a
    // recording replayed. It is judged, and so is every hold that is on.
    void sweepShown(const SweepView& sweep, bool replayed);
    // A trace loaded from a file or an instrument memory is shown as the
    // live one: it is judged as the graph draws it.
    void traceLoaded();
    // The holds changed without a new sweep (switched, restarted, a new count).
    void holdsChanged();
    // The replay closed: the live sweep it covered is judged again, with the
    // holds, which start again from the live sweeps.
    void replayClosed();
    // The live trace has been drawn (a new window, another unit): the lines
    // are drawn again for it. Nothing is judged here.
    void liveTraceDrawn();

    const LimitSetup& setup() const { return setup_; }
    // New lines: the sweep shown and the holds are judged again and the
    // lines drawn. Not written to the file; the dialog's OK does that.
    void setSetup(const LimitSetup& setup);
    // The check of the sweep shown; of a hold (no lines while it is off or
    // holds no sweep).
    const LimitCheck& lastCheck() const { return last_; }
    const LimitCheck& holdCheck(HoldKind k) const {
        return holdChecks_[static_cast<std::size_t>(k)];
    }
    // The status line's text: the verdict on the sweep shown, then that on
    // each hold judged ("PASS   Max hold: FAIL 3 points, worst ..."); empty
    // without lines or before the first sweep.
    const std::string& statusText() const { return status_; }
    // The sweep the limits judge; nullptr before the first one.
    const SweepLevels* shownSweep() const;

private:
    bool anyLine() const;
    // The lines as the check takes them, a stored trace's taken from its
    // points as the graph draws them. Names in why an empty stored trace
    // that left no line.
    LimitLines resolvedLines(std::string* why) const;
    LimitCheck judge(const LevelSweep& sweep, const LimitLines& lines);
    // Judges the sweep shown and the holds and tells the status line.
    void judgeAll();
    void drawLines(const LimitLines& lines, int unit);
    void save();

    ViewContext& ctx_;
    CRFV520View& view_;
    const TracePlotter& plotter_;
    LimitSetup setup_;
    LimitChecker checker_;
    // The live sweep (or loaded trace) last shown, and while a recording is
    // replayed its sweep at the position.
    std::optional<SweepLevels> live_, replayed_;
    SweepLevels holdLevels_;
    LimitCheck last_;
    std::array<LimitCheck, kHoldKinds> holdChecks_{};
    std::string status_;
    bool saveFailureTold_ = false;
};

}  // namespace rfv
