#pragma once
// Limit lines on the main view: the Limit Lines dialog, the check of every
// sweep it is given (the live trace each time it is drawn), the two lines on
// the graph as plots of their own, and Marker to Worst.
#include <string>

#include "display/level_sweep.h"
#include "limits/limit_check.h"
#include "limits/limit_line.h"

namespace rfv {

struct ViewContext;
class CRFV520View;
class TracePlotter;

class LimitLinesPart {
public:
    LimitLinesPart(ViewContext& ctx, CRFV520View& view, const TracePlotter& plotter);

    void onLimitLines();     // the View menu's Limit Lines
    void onMarkerToWorst();  // marker 1 to the worst point of the last check

    // The live trace has been drawn: check it and draw the lines for the
    // window the graph shows.
    void liveTraceDrawn();
    // Checks a sweep on the frequency axis and settings in force (a hold, a
    // replayed sweep) against the lines, a stored trace line taken afresh.
    void check(const LevelSweep& sweep);

    const LimitSetup& setup() const { return setup_; }
    // New lines: the live trace is checked and the lines drawn again.
    void setSetup(const LimitSetup& setup);
    const LimitCheck& lastCheck() const { return last_; }
    // What the status bar tells of the last check; empty without lines.
    const std::string& statusText() const { return status_; }

private:
    bool anyLine() const;
    // The lines for a sweep in the unit given, a stored trace's taken from
    // its points; empty when the unit cannot be converted. Names in why an
    // empty stored trace that left no line.
    LimitLines resolvedLines(int unit, std::string* why) const;
    void judge(const LevelSweep& sweep, const LimitLines& lines, const std::string& emptyTrace);
    void drawLines(const LimitLines& lines, int unit);

    ViewContext& ctx_;
    CRFV520View& view_;
    const TracePlotter& plotter_;
    LimitSetup setup_;
    LimitChecker checker_;
    LimitCheck last_;
    std::string status_;
};

}  // namespace rfv
