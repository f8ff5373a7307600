#pragma once
// The acquisition cycle: the sweep handshake in the plain trace modes, the
// timed fetch in the accumulating modes, pause and resume around every other
// exchange, and the Hold/Run, Auto Tune, Remote and Detailed Trace controls.
#include "app/view_context.h"
#include "link/wait_window.h"

namespace rfv {

class CRFV520View;

class Acquisition {
public:
    static constexpr int kCompletionPollMs = 500;

    Acquisition(CRFV520View& view, ViewContext& ctx);

    void acquireTrace();
    void restartAcquisitionTimer();
    void pauseCapture();
    void resumeCapture();
    // Every switch from Run to Hold: the outstanding capture is ended while
    // running is still 1 (so pause capture sends its empty line), then
    // running becomes 0 and the Hold/Run box shows "Hold". Nothing on Hold.
    void switchToHold();
    // Timers 1 and 5.
    void onAccumulateTimer();
    void onCompletionTimer();

    void onHoldRunClicked();
    void onHoldRunMenu();
    void onAutoTuneClicked();
    void onAutoTuneMenu();
    void onRemoteMenu();
    void onDetailedTraceMenu();

    // Kind code of an acquired trace by measuring function and point count.
    static int traceKindFor(const AnalyzerSettings& s, bool detailed);
    // Period of timer 1 in ms, or -1 when no timer fits the sweep time.
    static int accumulatePeriodMs(int sweepTime, int unchangedTraceCount, int interval);

private:
    bool accumulating() const;
    bool refusedWhileSmall();
    void showSweepTime();

    CRFV520View& view_;
    ViewContext& ctx_;
};

}  // namespace rfv
