#pragma once
// Where the sweeps of a capture go: the file in the format asked for (each
// sweep, or the hold in their place) and the limit check of every sweep (or
// of the hold). The writers are the window's: the sweep history's CSV, the
// coordination tools' scan files, the recording writer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/sweep_levels.h"
#include "headless/capture_options.h"
#include "history/recording.h"
#include "history/sweep_export.h"
#include "history/sweep_holds.h"
#include "limits/limit_check.h"
#include "limits/limit_line.h"
#include "model/file_replace.h"

namespace rfv {

class CaptureOutput {
public:
    // Without lines nothing is checked.
    CaptureOutput(const CaptureOptions& options, std::optional<LimitLines> lines);

    // Before the first sweep, so that a file that cannot be written is known
    // at once: the text formats' temporary file beside the target (the
    // recording is made with the first sweep). The holds read the sweeps
    // leaving their window from source.
    bool open(const SweepSource& source, std::string* why);

    enum class Took { Sweep, HoldRestarted };
    // One sweep; false (why tells) when the file could not take it, which
    // ends the capture. nowMs is the monotonic clock the recording's chunks
    // follow.
    std::optional<Took> take(const SweepView& sweep, std::int64_t nowMs, std::string* why);
    // What the recording keeps goes to the file (at least once a second).
    bool flush(std::string* why);

    // The file completed and in its place. Nothing is written when no sweep
    // came, or the format cannot take the sweep (a scan file of a sweep
    // without a frequency axis or in a field-strength unit).
    bool finish(std::string* why);
    // The text formats' file is left out; a recording keeps what it has.
    void abandon();

    std::uint64_t sweeps() const { return sweeps_; }

    // The check's result line ("Limits: PASS, 100 sweeps"); empty without lines.
    std::string limitsText() const;
    // A line failed, or no sweep could be judged at all.
    bool limitsFailed() const;
    // Why, in one line for standard error; empty when the limits passed.
    std::string limitsFailure() const;

private:
    // What the scan files and the hold's single row are written from.
    struct KeptSweep {
        SweepShape shape;
        std::int64_t timeUtcMs = 0;
        std::uint64_t id = 0, segment = 0;
        std::vector<float> levels;
        SweepView view() const { return {id, timeUtcMs, segment, &shape, levels}; }
    };
    void check(const SweepView& sweep);
    // The sweep that stands for the capture: the hold, or the last sweep.
    std::optional<SweepView> result() const;
    bool writeText(const SweepView& sweep, std::string* why);
    bool record(const SweepView& sweep, std::int64_t nowMs, std::string* why);

    CaptureOptions options_;
    std::optional<LimitLines> lines_;
    SweepHolds holds_;
    FileReplacement text_;
    RecordingWriter recording_;
    SweepTextWriter csv_{ExportFormat::Csv};
    std::string row_;
    KeptSweep last_;
    std::uint64_t sweeps_ = 0;

    LimitChecker checker_;
    SweepLevels checkLevels_;
    std::uint64_t judged_ = 0, failed_ = 0;
    LimitCheck worst_, lastUnjudged_;
    std::uint64_t worstSweep_ = 0;
};

}  // namespace rfv
