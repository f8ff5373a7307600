#include "app/acquisition.h"

#include <algorithm>
#include <array>

#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "link/command_id.h"
#include "link/command_protocol.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "model/word_list.h"

namespace rfv {

namespace {
// Only the bytes this read brought count: older ones may still stand behind them.
bool startsWithNoCase(std::string_view reply, int got, std::string_view word) {
    if (got < static_cast<int>(word.size())) return false;
    return sameStartNoCase(reply, word, static_cast<int>(word.size())) == 0;
}
}  // namespace

Acquisition::Acquisition(CRFV520View& view, ViewContext& ctx) : view_(view), ctx_(ctx) {}

bool Acquisition::accumulating() const {
    int c = ctx_.settings.calculation;
    return c == CalcMax || c == CalcMin || c == CalcAve;
}

int Acquisition::traceKindFor(const AnalyzerSettings& s, bool detailed) {
    return acquiredTraceKind(s, detailed);
}

int Acquisition::accumulatePeriodMs(int sweepTime, int unchangedTraceCount, int interval) {
    static constexpr std::array<int, 8> kBase{2000, 2000, 2000, 2000, 3000, 5000, 18000, 55000};
    if (sweepTime < 0 || sweepTime >= static_cast<int>(kBase.size())) return -1;
    return (unchangedTraceCount * 10 + interval) * kBase[static_cast<std::size_t>(sweepTime)] / 100;
}

void Acquisition::acquireTrace() {
    // Every sweep rewrites the readouts; what the user is typing stays.
    const FormModel::Refresh refresh(ctx_.form);
    const bool detailed = ctx_.menu.checked(DetailedTrace);
    ctx_.options.detailedTrace = detailed ? 1 : 0;
    int fetched = 0;
    if (detailed) {
        fetched = ctx_.sendCommand(toInt(CommandId::ReadDetailedTrace));
    } else {
        ctx_.liveTrace.recordNumber = 0;
        fetched = ctx_.sendCommand(toInt(CommandId::ReadTrace));
    }
    const bool fetchUnanswered = fetched == 0 && isNoReply(ctx_.link.replyText());
    // A failed fetch still redraws, on axes that follow the settings, the
    // last good trace: its points as the kind they were measured as.
    if (fetched == 1) {
        ctx_.traces.traceKind[static_cast<std::size_t>(ctx_.traces.activeTrace)] =
            traceKindFor(ctx_.settings, detailed);
        view_.keepLiveSweep();
    }
    view_.plotAcquiredTrace();
    view_.refreshMarkerReadouts();
    view_.showTraceUnits();
    const bool measured = ctx_.readMeasurementResult(ViewContext::StaleResult::Keep);
    view_.placeBandCursors();
    if (fetchUnanswered && !measured && isNoReply(ctx_.link.replyText()) &&
        ctx_.linkState.running == 1)
        lineWentSilent();
}

void Acquisition::restartAcquisitionTimer() {
    ctx_.timers.stop(static_cast<int>(ViewTimer::Accumulate));
    ctx_.timers.stop(static_cast<int>(ViewTimer::Completion));
    // A silent line is retried on the poll's tick in every mode: timer 1's
    // period may be a minute.
    if (!accumulating() || lineSilent_) {
        ctx_.timers.start(static_cast<int>(ViewTimer::Completion), kCompletionPollMs);
        if (!accumulating()) return;
    }
    int period = accumulatePeriodMs(ctx_.settings.sweepTime, ctx_.linkState.unchangedTraceCount,
                                    ctx_.options.interval);
    if (period >= 0) ctx_.timers.start(static_cast<int>(ViewTimer::Accumulate), period);
}

int Acquisition::captureDeadlineMs(int sweepTime) {
    const int sweep =
        sweepTime >= 0 && sweepTime < static_cast<int>(kSweepSeconds.size())
            ? static_cast<int>(kSweepSeconds[static_cast<std::size_t>(sweepTime)] * 1000)
            : 0;
    return sweep + 2000;
}

void Acquisition::watchInput(bool on) {
    if (ctx_.inputWatch) ctx_.inputWatch->watch(on);
}

void Acquisition::pauseCapture() {
    endCapture();
}

bool Acquisition::endCapture() {
    SerialLink& link = ctx_.link;
    watchInput(false);
    completion_.clear();
    int heard = link.readRaw(link.replyData(), 8);  // takes up a waiting COMP or other reply
    if (ctx_.linkState.running != 1 || accumulating()) return true;
    link.writeRaw("\r\n");
    int got = link.readRaw(link.replyData(), 8);
    heard += got;
    std::string_view reply(reinterpret_cast<const char*>(link.replyData()), 8);
    if (!startsWithNoCase(reply, got, "ERR")) {
        ctx_.clock.sleepMs(200);
        link.writeRaw("\r\n");
        heard += link.readRaw(link.replyData(), 8);
    }
    return heard > 0;
}

void Acquisition::resumeCapture() {
    if (ctx_.linkState.running != 1 || accumulating()) return;
    SerialLink& link = ctx_.link;
    // A stray byte ahead of the COMP would keep every poll from seeing it.
    link.discardInput();
    link.setTransmitText("CAPT\r\n");
    if (link.writeRaw(link.transmitText()) == 0) link.writeRaw(link.transmitText());
    captureSentMs_ = ctx_.clock.nowMs();
    completion_.clear();
    watchInput(true);
}

void Acquisition::switchToHold() {
    if (ctx_.linkState.running != 1) return;
    pauseCapture();
    ctx_.linkState.running = 0;
    ctx_.form.setText(HoldRunCheck, "Hold");
    ctx_.form.setChecked(HoldRunCheck, 0);
    // Nothing is retried on Hold; Run looks at the line first.
    if (lineSilent_) ctx_.status.clear(StatusField::Link);
}

// In the small layout, while the Setup sheet may change the model and the
// port, and while another exchange holds the line.
bool Acquisition::cyclesSkipped() const {
    return ctx_.display.smallLayout || ctx_.display.setupSheetOpen || ctx_.linkState.lineBusy;
}

void Acquisition::onAccumulateTimer() {
    ctx_.timers.stop(static_cast<int>(ViewTimer::Accumulate));
    // Over a silent line the poll's tick retries; a fetch would only wait.
    if (ctx_.linkState.running == 1 && !cyclesSkipped() && !lineSilent_) view_.acquireTrace();
    restartAcquisitionTimer();
}

bool Acquisition::completionArrived(int& got) {
    SerialLink& link = ctx_.link;
    got = link.readRaw(link.replyData(), 6);
    completion_.append(reinterpret_cast<const char*>(link.replyData()),
                       static_cast<std::size_t>(std::max(got, 0)));
    constexpr std::string_view kComp = "COMP";
    const std::size_t n = std::min(completion_.size(), kComp.size());
    if (sameStartNoCase(completion_, kComp, static_cast<int>(n)) != 0) {
        completion_.clear();  // not a completion: those bytes are dropped
        return false;
    }
    if (n < kComp.size()) return false;  // its start only, so far
    completion_.clear();
    return true;
}

void Acquisition::nextCycle() {
    watchInput(false);
    lostCaptureReported_ = false;
    view_.acquireTrace();
    resumeCapture();
}

void Acquisition::onCompletionTimer() {
    if (ctx_.linkState.running != 1 || cyclesSkipped()) return;
    if (lineSilent_) {
        if (silentLineRetryDue() && retrySilentLine()) lineCameBack();
        return;
    }
    int got = 0;
    if (completionArrived(got)) {
        nextCycle();
        return;
    }
    if (captureSentMs_ && !accumulating() &&
        ctx_.clock.nowMs() - *captureSentMs_ > captureDeadlineMs(ctx_.settings.sweepTime))
        restartLostCapture();
}

void Acquisition::onPortInput() {
    if (ctx_.linkState.running != 1 || cyclesSkipped() || accumulating() || lineSilent_) {
        watchInput(false);
        return;
    }
    int got = 0;
    if (completionArrived(got))
        nextCycle();
    else if (got == 0)
        watchInput(false);  // readable without bytes (a hung-up line): the tick polls alone
}

// A COMP that never comes (one corrupted byte, a pulled cable) would stop Run
// for good: the capture counts as lost and a new one is started, as the next
// command exchange would. When nothing answers the empty lines either, the
// user hears of it once, the window says so until the instrument answers,
// and the line is retried on its own schedule.
void Acquisition::restartLostCapture() {
    if (endCapture()) {
        resumeCapture();
        return;
    }
    lineWentSilent();
    if (lostCaptureReported_) return;
    lostCaptureReported_ = true;
    ctx_.link.setReplyText(ctx_.link.isOpen() ? kReadError : kWriteError);
    ctx_.showConnectionError();
}

void Acquisition::lineWentSilent() {
    watchInput(false);
    if (!lineSilent_) lastRetryMs_ = ctx_.clock.nowMs();
    lineSilent_ = true;
    ctx_.status.setText(StatusField::Link, kNoReplyText);
}

bool Acquisition::silentLineRetryDue() {
    return ctx_.clock.nowMs() - lastRetryMs_ >= kSilentLineRetryMs;
}

// The device may have gone and come back under its name (an adapter plugged
// in again, a new terminal behind the link): the old descriptor never hears
// it, so every retry opens the port again by its path, as a failed write
// does. A device that is not there costs no wait.
bool Acquisition::retrySilentLine() {
    SerialLink& link = ctx_.link;
    const TimeoutMode mode = link.timeoutMode();
    link.closePort();
    link.openPort();
    bool answered = false;
    if (link.isOpen()) {
        link.setReadTimeouts(mode);
        link.busyWait(kPortReopenWaitMs);
        answered = link.probeInstrument() == 1;
    }
    lastRetryMs_ = ctx_.clock.nowMs();
    return answered;
}

bool Acquisition::lineCameBack() {
    ctx_.status.showNote(StatusField::Link, kLineBackText);
    // It may have started anew with settings of its own: the form, the axes
    // and the next trace follow what it has now.
    SerialLink& link = ctx_.link;
    const TimeoutMode mode = link.timeoutMode();
    link.setReadTimeouts(TimeoutMode::Normal);
    view_.readAllSettings();
    link.setReadTimeouts(mode);
    if (ctx_.linkState.connected != 1 || isNoReply(link.replyText())) {
        lineWentSilent();
        return false;
    }
    lineSilent_ = false;
    lostCaptureReported_ = false;
    ctx_.status.showNote(StatusField::Link, kSettingsReadAgainText);
    if (ctx_.linkState.running == 1) startRunning();
    return true;
}

void Acquisition::startRunning() {
    if (accumulating()) ctx_.sendCommand(toInt(CommandId::SetRunHold));
    view_.acquireTrace();
    restartAcquisitionTimer();
    resumeCapture();
}

void Acquisition::onHoldRunClicked() {
    FormModel& form = ctx_.form;
    if (ctx_.display.smallLayout) {
        form.setChecked(HoldRunCheck, ctx_.linkState.running == 1 ? 1 : 0);
        return;
    }
    if (ctx_.linkState.running == 1) {
        switchToHold();
        return;
    }
    lostCaptureReported_ = false;
    ctx_.linkState.running = 1;
    form.setText(HoldRunCheck, "Run");
    form.setChecked(HoldRunCheck, 1);
    if (lineSilent_) {
        // Silent when Run stopped: looked at first, its settings read back
        // once it answers.
        ctx_.status.setText(StatusField::Link, kNoReplyText);
        if (!retrySilentLine() || !lineCameBack()) restartAcquisitionTimer();
        return;
    }
    startRunning();
}

void Acquisition::onHoldRunMenu() {
    ctx_.form.setChecked(HoldRunCheck, ctx_.form.checked(HoldRunCheck) ? 0 : 1);
    onHoldRunClicked();
}

void Acquisition::showSweepTime() {
    // Leading items may be missing from the list; position = index - missing.
    int missing = static_cast<int>(sweepWords.size()) - ctx_.form.itemCount(SweepTimeList);
    if (missing < 0) missing = 0;
    ctx_.form.select(SweepTimeList, ctx_.settings.sweepTime - missing);
}

void Acquisition::onAutoTuneClicked() {
    FormModel& form = ctx_.form;
    form.setText(AutoTuneCheck, "Auto Tuning...");
    form.setChecked(AutoTuneCheck, 1);
    ctx_.display.numberDialogMode = 0;
    switchToHold();
    ctx_.sendCommand(toInt(CommandId::AutoSet));

    WaitWindow wait(ctx_.link, ctx_.options, ctx_.display.numberDialogMode);
    wait.open();
    ctx_.dialogs.runModal(wait);

    if (wait.result() == WaitWindow::Result::Ok) {
        view_.readAllSettings();
        struct AutoStep {
            const char* text;
            int query;
            int box;
        };
        static constexpr AutoStep kSteps[] = {
            {"RBWAUTO\r\n", toInt(CommandId::QueryRbw), RbwAutoCheck},
            {"VBWAUTO\r\n", toInt(CommandId::QueryVbw), VbwAutoCheck},
            {"SWEEPAUTO\r\n", toInt(CommandId::QuerySweepTime), SweepAutoCheck},
        };
        for (const auto& step : kSteps) {
            ctx_.link.setTransmitText(step.text);
            ctx_.link.writeTransmitBuffer();
            ctx_.link.readReply(LineReplyEnd{});
            if (ctx_.link.replyText() != "OK") continue;
            ctx_.sendCommand(step.query);
            if (step.query == toInt(CommandId::QueryRbw)) form.select(RbwList, ctx_.settings.rbw);
            if (step.query == toInt(CommandId::QueryVbw)) form.select(VbwList, ctx_.settings.vbw);
            if (step.query == toInt(CommandId::QuerySweepTime)) showSweepTime();
            form.setChecked(step.box, 1);
        }
        view_.acquireTrace();
        form.setChecked(RbwAutoCheck, 1);
        form.setChecked(VbwAutoCheck, 1);
        form.setChecked(SweepAutoCheck, 1);
    }
    form.setText(AutoTuneCheck, "Auto Tune");
    form.setChecked(AutoTuneCheck, 0);
}

void Acquisition::onAutoTuneMenu() {
    ctx_.form.setChecked(AutoTuneCheck, 1);
    onAutoTuneClicked();
}

void Acquisition::onRemoteMenu() {
    ctx_.options.remote = ctx_.options.remote ? 0 : 1;
    ctx_.menu.setChecked(Remote, ctx_.options.remote != 0);
    pauseCapture();
    ctx_.sendCommand(toInt(CommandId::SetRemote));
    resumeCapture();
}

void Acquisition::onDetailedTraceMenu() {
    ctx_.menu.setChecked(DetailedTrace, !ctx_.menu.checked(DetailedTrace));
}

}  // namespace rfv
