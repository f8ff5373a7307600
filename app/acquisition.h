#pragma once
// The acquisition cycle: the sweep handshake in the plain trace modes, the
// timed fetch in the accumulating modes, pause and resume around every other
// exchange, and the Hold/Run, Auto Tune, Remote and Detailed Trace controls.
#include <cstdint>
#include <optional>
#include <string>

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
    // Bytes arrived on the port while a capture is out: the poll runs at once.
    void onPortInput();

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
    // How long a capture may go without its COMP before it counts as lost:
    // the sweep time plus 2 s.
    static int captureDeadlineMs(int sweepTime);

private:
    bool accumulating() const;
    bool cyclesSkipped() const;
    void showSweepTime();
    // Pause capture; true when anything came back from the instrument.
    bool endCapture();
    void restartLostCapture();
    // Reads what the poll reads and tells whether "COMP" is complete: a
    // completion that arrives in pieces over several reads counts too.
    bool completionArrived(int& got);
    void nextCycle();
    void watchInput(bool on);

    CRFV520View& view_;
    ViewContext& ctx_;
    // When the last CAPT went out. A capture that a failed exchange left
    // paused is given up by the same deadline and started again.
    std::optional<std::int64_t> captureSentMs_;
    // The connection message for a lost capture is shown once, until a COMP
    // comes again or Run starts anew.
    bool lostCaptureReported_ = false;
    std::string completion_;  // the start of a completion read so far
};

}  // namespace rfv
