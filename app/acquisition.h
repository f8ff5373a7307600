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
    // While the line is silent in Run, the port is opened again and the line
    // probed this long after the last try, whatever the sweep time.
    static constexpr int kSilentLineRetryMs = 1000;
    // What the window says meanwhile, and when the instrument answers again.
    static constexpr const char* kNoReplyText = "No reply from the instrument \u2014 retrying";
    static constexpr const char* kLineBackText =
        "The line is back \u2014 reading the instrument's settings";
    static constexpr const char* kSettingsReadAgainText =
        "The line is back. Settings read again from the instrument.";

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
    // The instrument stopped answering in Run and has not answered since.
    bool lineSilent() const { return lineSilent_; }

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
    // Run as the Hold/Run box starts it: RUN in the accumulating modes, a
    // cycle at once, the timer, the capture.
    void startRunning();
    // Nothing answers in Run: the window says so until the instrument does.
    void lineWentSilent();
    // The port opened again by its path and the line probed; true when the
    // instrument answers.
    bool retrySilentLine();
    bool silentLineRetryDue();
    // The instrument answers again: its settings are read back (it may have
    // started anew with its own), then Run goes on. False when the line fell
    // silent again meanwhile.
    bool lineCameBack();

    CRFV520View& view_;
    ViewContext& ctx_;
    // When the last CAPT went out. A capture that a failed exchange left
    // paused is given up by the same deadline and started again.
    std::optional<std::int64_t> captureSentMs_;
    // The connection message for a lost capture is shown once, until a COMP
    // comes again or Run starts anew.
    bool lostCaptureReported_ = false;
    // Nothing answered in Run; kept over Hold, so that Run looks first.
    bool lineSilent_ = false;
    std::int64_t lastRetryMs_ = 0;  // when the last retry of a silent line ended
    std::string completion_;        // the start of a completion read so far
};

}  // namespace rfv
