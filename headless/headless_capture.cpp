/*
 * Runs one capture from its options to its exit status, by stepping through a recording or by
 * driving the instrument's view under the Qt event loop. runCapture() reads the limit lines and
 * hands one CaptureOutput and one Progress to replayRecording() or LiveCapture. Either way a sweep
 * goes to take() and then to the progress line, and complete() finishes the file and settles the
 * status. In a live capture several callbacks can ask for the end: the first one wins, and the
 * ending itself runs later from the event loop. Messages and progress go to standard error, the
 * limit result to standard output.
 */
#include "headless/headless_capture.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/acquisition.h"
#include "app/history_part.h"
#include "app/rfv520_view.h"
#include "desktop/qt_core_seams.h"
#include "headless/capture_output.h"
#include "headless/headless_seams.h"
#include "limits/limit_files.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "model/control_ids.h"
#include "model/printable_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

// A progress line on a terminal that the next line must not run into.
bool progressLineOpen = false;

// Clearing the flag makes a second call harmless: one open line gets one line break.
void endProgressLine() {
    if (progressLineOpen) std::fputc('\n', stderr);
    progressLineOpen = false;
}

void tell(const std::string& text) {
    endProgressLine();
    std::fprintf(stderr, "%s\n", standardErrorLine(text).c_str());
}

// Sweeps of other settings (center, span, points, bandwidths, reference,
// unit...) are not held with those before.
void tellHoldRestarted(std::uint64_t sweep) {
    // A restart at the first sweep loses nothing, so it is not worth a message.
    if (sweep > 1)
        tell("the settings change at sweep " + std::to_string(sweep) +
             ": the hold starts again there");
}

// A steady clock does not jump when the system time is set; only differences between its values
// mean anything.
std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// "sweep 12/100", or "sweep 12, 3 s of 60 s" for a capture of a time, on
// standard error: a line each, at most ten a second; on a terminal one line
// written over.
class Progress {
public:
    // options is kept by reference and has to outlive this object. Descriptor 2 is standard error,
    // where the line is written.
    explicit Progress(const CaptureOptions& options)
        : options_(options), total_(options.sweeps), terminal_(::isatty(2) == 1) {}
    // A recording replayed whole: its count.
    void setTotal(std::uint64_t total) { total_ = total; }
    ~Progress() { endProgressLine(); }
    void sweep(std::uint64_t n, double elapsedSeconds) {
        count_ = n;
        elapsed_ = elapsedSeconds;
        const std::int64_t now = steadyMs();
        // The first sweep is shown at once. With sweeps at 0, 40, 90 and 120 ms, numbers 1 and 4
        // are printed; had the third been the last, end() would print it.
        if (printed_ > 0 && now - lastMs_ < 100) return;
        lastMs_ = now;
        print();
    }
    // The last count, if the line does not show it yet.
    void end() {
        if (count_ != printed_) print();
    }

private:
    void print() {
        printed_ = count_;
        std::string text = "sweep " + std::to_string(count_);
        // A count to reach goes before a time. The elapsed time is cut and the whole rounded up:
        // 1.7 s of 2.5 s reads "1 s of 3 s".
        if (total_)
            text += "/" + std::to_string(*total_);
        else if (options_.durationSeconds)
            text += ", " + std::to_string(static_cast<long long>(elapsed_)) + " s of " +
                    std::to_string(static_cast<long long>(std::ceil(*options_.durationSeconds))) +
                    " s";
        // A terminal's line is written over: back to its start, the rest cleared.
        const char* format = terminal_ ? "\r%s\x1b[K" : "%s\n";
        std::fprintf(stderr, format, text.c_str());
        std::fflush(stderr);
        // Away from a terminal the line has already ended with its own line break.
        progressLineOpen = terminal_;
    }
    const CaptureOptions& options_;
    std::optional<std::uint64_t> total_;
    const bool terminal_;
    std::uint64_t count_ = 0, printed_ = 0;
    double elapsed_ = 0;
    std::int64_t lastMs_ = 0;
};

// The file completed (or left out) and the limits told: the exit status.
int complete(const CaptureOptions& options, CaptureOutput& out, Progress& progress, int status,
             const std::string& reason) {
    // The final count is printed before any message, since tell() closes the progress line.
    progress.end();
    std::string why;
    // Called for a failed status too, so that the sweeps taken before the failure still make a
    // file.
    const bool written = out.finish(&why);
    if (!reason.empty()) tell(reason);
    if (!written) {
        tell(out.sweeps() == 0
                 ? "no sweep was captured: " + printableText(options.out) + " is not written"
                 : "cannot write " + why);
        return kCaptureFailed;
    }
    if (const std::string limits = out.limitsText(); !limits.empty())
        std::printf("%s\n", limits.c_str());
    // An earlier failure outranks the limits: their result line is printed above, but the status
    // stays the one given.
    if (status != kCaptureDone) return status;
    if (!out.limitsFailed()) return kCaptureDone;
    tell(out.limitsFailure());
    return kCaptureLimitFailed;
}

int replayRecording(const CaptureOptions& options, CaptureOutput& out, Progress& progress) {
    RecordingReader reader;
    if (!reader.open(options.recording)) {
        // The reader's error may already begin with the path; it is put in front only when it does
        // not, so that it is not told twice.
        const std::string& error = reader.error();
        const std::string path = options.recording + ": ";
        tell("cannot read " + (error.starts_with(path) ? error : path + error));
        return kCaptureFailed;
    }
    if (!reader.warning().empty()) tell(reader.warning());
    std::string why;
    if (!out.open(reader, &why)) {
        tell("cannot write " + why);
        return kCaptureFailed;
    }
    bool stopped = false;
    // The handler only sets a flag, which the loop looks at before each sweep.
    onTerminationSignals(*QCoreApplication::instance(), [&stopped] { stopped = true; });
    const std::size_t count = reader.sweepCount();
    // 100 sweeps asked of a recording of 40 give 40, so the index below stays inside the
    // recording.
    const std::size_t wanted =
        options.sweeps ? static_cast<std::size_t>(std::min<std::uint64_t>(*options.sweeps, count))
                       : count;
    // With a time limit the number of sweeps is not known beforehand, so the recording's count is
    // not shown as the total.
    if (!options.durationSeconds) progress.setTotal(wanted);
    const std::int64_t first = count ? reader.timeOf(0) : 0;
    std::string reason;
    for (std::size_t i = 0; i < wanted && !stopped; ++i) {
        // Time is measured between the recording's own time stamps, not by how long the replay
        // takes. For a duration of 2 s and sweeps at 0, 1 and 2 s, the first two are taken.
        const double seconds = double(reader.timeOf(i) - first) / 1000;
        if (options.durationSeconds && seconds >= *options.durationSeconds) break;
        const SweepView sweep = reader.sweep(i);
        // Tested here because take() would pass over such a sweep silently. The sweeps before it
        // are still completed into the file, but the status is a failure.
        if (!sweep.valid()) {
            reason = "sweep " + std::to_string(i + 1) + " of the recording cannot be read";
            break;
        }
        const std::optional<CaptureOutput::Took> took = out.take(sweep, steadyMs(), &why);
        if (!took) {
            tell("cannot write " + why);
            // The output has already failed, so complete() and its finish() are left out.
            return kCaptureFailed;
        }
        if (*took == CaptureOutput::Took::HoldRestarted) tellHoldRestarted(out.sweeps());
        progress.sweep(out.sweeps(), seconds);
        // A termination signal is heard between sweeps.
        if (i % 64 == 63) QCoreApplication::processEvents();
    }
    // A recording shorter than asked for is told, but does not make the capture fail.
    if (options.sweeps && count < *options.sweeps && reason.empty() && !stopped)
        tell("the recording holds " + std::to_string(count) + " sweeps, not " +
             std::to_string(*options.sweeps));
    if (stopped) tell("stopped by a signal after " + std::to_string(out.sweeps()) + " sweeps");
    return complete(options, out, progress, reason.empty() ? kCaptureDone : kCaptureFailed, reason);
}

// The window's view on one thread without a window: its timers on the
// event loop, the port's input watched, every dialog answered Cancel.
class LiveCapture {
public:
    LiveCapture(const CaptureOptions& options, const SettingsPlace& settings, CaptureOutput& out,
                Progress& progress)
        : options_(options),
          out_(out),
          progress_(progress),
          window_([this] { end(kCaptureDone, {}); }),
          store_(settings),
          timers_([this](int id) { view_.onTimer(id); }),
          view_(ViewSeams{port_, clock_, dialogs_, timers_, window_, busy_, store_}),
          watch_(port_, [this] { view_.onPortInput(); }) {
        ViewContext& ctx = view_.context();
        ctx.inputWatch = &watch_;
        ctx.link.setDeviceOverride(options.device);
        // A negative index means that no baud rate was given, and the link keeps its own choice.
        if (options.baudIndex >= 0) ctx.link.setBaudOverride(options.baudIndex);
    }

    // Connects first, then sets the listeners, then starts the event loop, from which
    // startRunning() switches to Run. The result is the status that finish() hands to
    // QCoreApplication::exit(). A failure before the loop starts is returned directly, without
    // end().
    int run() {
        ViewContext& ctx = view_.context();
        // A file that cannot be written is told before the instrument is asked.
        std::string why;
        if (!out_.open(view_.history().history(), &why)) {
            tell("cannot write " + why);
            return kCaptureFailed;
        }
        view_.showStartForm();
        // The frequency axis is the instrument's: its settings are read,
        // whatever the settings file chose for the start.
        ctx.options.startSetup = 0;
        // Only the messages of the connection are held back; the cases below decide whether they
        // are written or replaced by a line of the capture's own.
        dialogs_.holdMessages(true);
        view_.connectAtStart();
        dialogs_.holdMessages(false);
        if (ctx.linkState.connected != 1) {
            // The port opened but nothing answered: one line with device and baud rate takes the
            // place of the held messages. The index is clamped so that the table is never read
            // outside its ends.
            if (ctx.link.openFailure().empty()) {
                dialogs_.dropHeldMessages();
                tell("no reply from the instrument on " + printableText(options_.device) + " at " +
                     std::to_string(baudRateValues[static_cast<std::size_t>(
                         std::clamp(ctx.link.baudIndex(), 0, int(baudRateValues.size()) - 1))]) +
                     " baud");
            } else if (!ctx.link.deniedDevice().empty()) {
                // The link has said why; the message adds who may open it.
                dialogs_.writeHeldMessages();
            }
            // The output was opened before connecting, so its temporary file has to be given up
            // here as well.
            view_.destroy();
            out_.abandon();
            return kCaptureFailed;
        }
        dialogs_.writeHeldMessages();

        view_.history().setSweepListener(
            [this](const SweepView& sweep, HistoryPart::SweepOrigin origin) {
                // Sweeps that reach the history from another origin are not part of the capture.
                if (origin == HistoryPart::SweepOrigin::Live) onSweep(sweep);
            });
        // Losing the instrument shows only as a text in the link's status field. It ends the
        // capture as failed, yet finish() still completes the file with the sweeps that came.
        ctx.status.setListener([this, &ctx](StatusField field) {
            if (field == StatusField::Link && ctx.status.text(field) == Acquisition::kNoReplyText)
                end(kCaptureFailed, "the instrument stopped answering after " +
                                        std::to_string(out_.sweeps()) + " sweeps");
        });
        onTerminationSignals(*QCoreApplication::instance(), [this] {
            end(kCaptureDone,
                "stopped by a signal after " + std::to_string(out_.sweeps()) + " sweeps");
        });
        QTimer::singleShot(0, [this] { startRunning(); });
        return QCoreApplication::exec();
    }

private:
    void startRunning() {
        // A signal or a lost link may have asked for the end before this ran.
        if (ending_) return;
        view_.onClicked(HoldRunCheck);
        // The click returns nothing, so whether Run was reached is read from the link's state.
        if (view_.context().linkState.running != 1) {
            end(kCaptureFailed, "the instrument could not be switched to Run");
            return;
        }
        // The progress time and the duration timer both start after the switch to Run, so the time
        // spent connecting is not counted.
        startedMs_ = steadyMs();
        if (options_.format == CaptureFormat::Recording) {
            QObject::connect(&flush_, &QTimer::timeout, [this] {
                std::string why;
                if (!out_.flush(&why)) fail("cannot write " + why);
            });
            flush_.start(1000);
        }
        if (options_.durationSeconds) {
            duration_.setSingleShot(true);
            QObject::connect(&duration_, &QTimer::timeout, [this] { end(kCaptureDone, {}); });
            // Rounded up to whole milliseconds, so that the capture is not cut short: 1.2345 s
            // becomes 1235 ms.
            duration_.start(static_cast<int>(std::ceil(*options_.durationSeconds * 1000)));
        }
    }

    void onSweep(const SweepView& sweep) {
        // Sweeps can still arrive between end() and finish(). Dropping them keeps the count exact:
        // for 100 sweeps the hundredth calls end(), and the next one stops here.
        if (ending_) return;
        std::string why;
        const std::optional<CaptureOutput::Took> took = out_.take(sweep, clock_.nowMs(), &why);
        if (!took) {
            fail("cannot write " + why);
            return;
        }
        if (*took == CaptureOutput::Took::HoldRestarted) tellHoldRestarted(out_.sweeps());
        progress_.sweep(out_.sweeps(), double(steadyMs() - startedMs_) / 1000);
        if (options_.sweeps && out_.sweeps() >= *options_.sweeps) end(kCaptureDone, {});
    }

    // The file could not take a sweep: what it has is kept as far as it
    // goes, and the capture ends.
    void fail(const std::string& reason) {
        if (ending_) return;
        // Set only if no end was asked for before, so it always belongs to the reason that
        // finish() receives.
        writeFailed_ = true;
        end(kCaptureFailed, reason);
    }

    // Heard in the middle of an exchange: the capture ends from the event
    // loop, once the exchange is over.
    void end(int status, std::string reason) {
        if (ending_) return;
        // Set at once although finish() runs later: the first status and reason stand, and later
        // requests are ignored.
        ending_ = true;
        QTimer::singleShot(0,
                           [this, status, reason = std::move(reason)] { finish(status, reason); });
    }

    void finish(int status, const std::string& reason) {
        flush_.stop();
        duration_.stop();
        // The instrument is put on hold while the view still exists to talk to it.
        view_.switchToHold();
        view_.destroy();
        // After a failed write, complete() is not called: the output is not finished and no limit
        // result is printed.
        if (writeFailed_) {
            progress_.end();
            tell(reason);
            QCoreApplication::exit(kCaptureFailed);
            return;
        }
        QCoreApplication::exit(complete(options_, out_, progress_, status, reason));
    }

    const CaptureOptions& options_;
    CaptureOutput& out_;
    Progress& progress_;
    PosixSerialPort port_;
    SteadyClock clock_;
    StderrDialogs dialogs_;
    HeadlessMainWindow window_;
    NoBusyCursor busy_;
    ReadOnlySettingsStore store_;
    QtTimers timers_;
    // Built from the members above, which it goes on using, so it has to stay declared after them:
    // members are made in this order and destroyed in reverse.
    CRFV520View view_;
    // Its callback calls the view, so it comes after the view and is destroyed before it.
    QtPortWatch watch_;
    QTimer flush_, duration_;
    std::int64_t startedMs_ = 0;
    bool ending_ = false;
    bool writeFailed_ = false;
};

}  // namespace

// The limit file is read before any output is opened, so a bad one ends the run with the output
// file untouched.
int runCapture(const CaptureOptions& options, const SettingsPlace& settings) {
    std::optional<LimitLines> lines;
    if (!options.limits.empty()) {
        LimitFileRead read = readLimitFile(options.limits);
        if (!read.ok()) {
            tell("cannot read " + read.error);
            return kCaptureFailed;
        }
        // A readable file without lines is refused, because the check asked for would have nothing
        // to judge by.
        if (read.lines.empty()) {
            tell(printableText(options.limits) + " holds no limit line");
            return kCaptureFailed;
        }
        lines = std::move(read.lines);
    }
    CaptureOutput out(options, std::move(lines));
    Progress progress(options);
    // A recording's path decides for the replay; the device and the settings place are then not
    // used.
    if (!options.recording.empty()) return replayRecording(options, out, progress);
    LiveCapture capture(options, settings, out, progress);
    return capture.run();
}

}  // namespace rfv
