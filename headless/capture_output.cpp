/*
 * Takes the sweeps of one capture, keeps a copy of the newest, and brings them, or the hold made
 * from them, to the output file and the limit check. The order is open(), then take() for each
 * sweep, then finish() or abandon(). Without a hold, CSV rows and recorded sweeps are written in
 * take(), while a scan file is made in finish() from the last sweep. With a hold, take() only
 * feeds it, and finish() checks and writes its one result. The text formats go through text_,
 * which is committed at the very end; a recording grows in place.
 */
#include "headless/capture_output.h"

#include "app/scan_export_part.h"
#include "files/file_io.h"
#include "model/file_read.h"
#include "model/printable_text.h"

namespace rfv {

namespace {
// averageCount matters only for an average: 16 gives "Average of 16", which limitsText() continues
// with "of 100 sweeps".
std::string holdName(HoldKind kind, int averageCount) {
    switch (kind) {
        case HoldKind::Max:
            return "Max hold";
        case HoldKind::Min:
            return "Min hold";
        case HoldKind::Average:
            break;
    }
    return "Average of " + std::to_string(averageCount);
}

std::string sweepsText(std::uint64_t n) {
    return std::to_string(n) + (n == 1 ? " sweep" : " sweeps");
}
}  // namespace

CaptureOutput::CaptureOutput(const CaptureOptions& options, std::optional<LimitLines> lines)
    : options_(options), lines_(std::move(lines)) {}

bool CaptureOutput::open(const SweepSource& source, std::string* why) {
    // Only the address is passed on, so source has to outlive the taking of sweeps.
    holds_.setSource(&source);
    if (options_.hold) {
        holds_.setAverageCount(options_.averageCount);
        holds_.setEnabled(*options_.hold, true);
    }
    const std::string& path = options_.out;
    std::string reason;
    bool opened = false;
    if (options_.format == CaptureFormat::Recording) {
        // The recording is written in place as it comes, as the window
        // records, so that a capture cut short keeps what reached the file;
        // it starts with the first sweep, and until then a file of that
        // name stays as it was. Whether it can be written is known now.
        FileReplacement probe;
        // probe is local and never committed: only whether it opens, and the reason if not, is
        // used.
        opened = openReplacement(probe, path, &reason);
    } else {
        // What an earlier capture that was killed left beside it.
        removeLeftoverTemporaries(path);
        opened = openReplacement(text_, path, &reason);
    }
    if (!opened && why) *why = printableText(path) + ": " + reason;
    return opened;
}

// The first call finds the writer closed and opens the file; later calls go straight to add().
// After a false no further sweep may be recorded, because the closed writer would be opened anew
// on the same path.
bool CaptureOutput::record(const SweepView& sweep, std::int64_t nowMs, std::string* why) {
    if ((recording_.isOpen() || recording_.open(options_.out)) && recording_.add(sweep, nowMs))
        return true;
    // What reached the file stays: a recording cut short opens as far as it goes.
    if (why) *why = recording_.error();
    recording_.close();
    return false;
}

std::optional<CaptureOutput::Took> CaptureOutput::take(const SweepView& sweep, std::int64_t nowMs,
                                                       std::string* why) {
    // An invalid sweep is passed over without being counted, and the capture goes on.
    if (!sweep.valid()) return Took::Sweep;
    ++sweeps_;
    // The view only refers to its shape and levels, so both are copied: result() needs them after
    // the caller's data may have changed.
    last_.shape = *sweep.shape;
    last_.timeUtcMs = sweep.timeUtcMs;
    last_.id = sweep.id;
    last_.segment = sweep.segment;
    last_.levels.assign(sweep.levels.begin(), sweep.levels.end());
    // With a hold nothing is checked or written yet, whatever the format; both wait for finish().
    if (options_.hold)
        return holds_.add(sweep) == SweepHolds::Took::Restarted ? Took::HoldRestarted : Took::Sweep;
    check(sweep);
    if (options_.format == CaptureFormat::Recording)
        return record(sweep, nowMs, why) ? std::optional(Took::Sweep) : std::nullopt;
    if (options_.format == CaptureFormat::Csv && !writeText(sweep, why)) return std::nullopt;
    return Took::Sweep;
}

bool CaptureOutput::writeText(const SweepView& sweep, std::string* why) {
    row_.clear();
    csv_.append(sweep, row_);
    std::string reason;
    if (text_.write(row_, &reason)) return true;
    if (why) *why = printableText(options_.out) + ": " + reason;
    return false;
}

bool CaptureOutput::flush(std::string* why) {
    if (!recording_.isOpen() || recording_.flush()) return true;
    if (why) *why = recording_.error();
    recording_.close();
    return false;
}

// The view returned points into last_ or holds_, so it has to be used before the next take(). A
// hold has the levels of many sweeps but carries the id, time and segment of the last one.
std::optional<SweepView> CaptureOutput::result() const {
    if (sweeps_ == 0) return std::nullopt;
    if (!options_.hold) return last_.view();
    const SweepShape* shape = holds_.shape();
    if (!shape) return std::nullopt;
    return SweepView{last_.id, last_.timeUtcMs, last_.segment, shape,
                     holds_.levels(*options_.hold)};
}

bool CaptureOutput::finish(std::string* why) {
    const std::optional<SweepView> sweep = result();
    if (!sweep) {
        abandon();
        if (why) *why = "no sweep was captured";
        return false;
    }
    // The one check of a hold capture, so judged_ is then at most 1.
    if (options_.hold) check(*sweep);
    const std::string file = printableText(options_.out);
    std::string reason;
    // Reads reason by reference, so the text has to be in place before this is called.
    const auto failed = [&] {
        abandon();
        if (why) *why = file + ": " + reason;
        return false;
    };
    switch (options_.format) {
        case CaptureFormat::Recording:
            // The hold is the first and only sweep of its recording, so record() opens the file
            // here and no earlier time comes before the 0.
            if (options_.hold && !record(*sweep, 0, why)) return false;
            if (recording_.close()) return true;
            if (why) *why = recording_.error();
            return false;
        case CaptureFormat::Csv:
            if (options_.hold && !writeText(*sweep, why)) {
                abandon();
                return false;
            }
            break;
        case CaptureFormat::MhzCsv:
        case CaptureFormat::Wsm: {
            const std::optional<std::string> text = scanFileText(
                options_.format == CaptureFormat::MhzCsv ? ScanFormat::MhzCsv : ScanFormat::WsmCsv,
                sweepLevelsOf(*sweep->shape, sweep->levels, sweep->timeUtcMs), &reason);
            // Without text the format could not take the sweep, and reason tells why; the
            // temporary file is dropped in both cases.
            if (!text || !text_.write(*text, &reason)) return failed();
            break;
        }
    }
    if (!text_.commit(&reason)) return failed();
    return true;
}

void CaptureOutput::abandon() {
    text_.abandon();
}

void CaptureOutput::check(const SweepView& sweep) {
    if (!lines_) return;
    takeSweepLevels(*sweep.shape, sweep.levels, sweep.timeUtcMs, checkLevels_);
    const LimitCheck c = checker_.check(checkLevels_.view(), *lines_);
    // An unjudged check counts neither as judged nor as failed; it is kept only for the text when
    // nothing else was judged.
    if (!c.judged()) {
        lastUnjudged_ = c;
        return;
    }
    ++judged_;
    const bool fail = c.verdict == LimitVerdict::Fail;
    if (fail) ++failed_;
    // The first check until one fails, then the worst failure.
    if (judged_ == 1 || (fail && (failed_ == 1 || c.worstExcessDb > worst_.worstExcessDb))) {
        // Example: a pass, then failures by 2, 1 and 3 dB leave sweep 1, 2, 2 and then 4 here. An
        // equal excess keeps the earlier sweep.
        worst_ = c;
        worstSweep_ = sweeps_;
    }
}

bool CaptureOutput::limitsFailed() const {
    return lines_ && (failed_ > 0 || judged_ == 0);
}

std::string CaptureOutput::limitsFailure() const {
    if (!limitsFailed()) return {};
    if (judged_ == 0) return "no point could be judged against the limit lines";
    // A hold is judged once, so a count of failures out of all the sweeps would mislead.
    if (options_.hold) return "the hold failed the limit lines";
    return std::to_string(failed_) + " of " + sweepsText(sweeps_) + " failed the limit lines";
}

// Without a hold, 100 sweeps of which 98 were judged and 3 failed give "Limits: FAIL in 3 of 100
// sweeps (98 judged), sweep 42 the worst: " and the status text of that sweep.
std::string CaptureOutput::limitsText() const {
    if (!lines_) return {};
    if (options_.hold) {
        const LimitCheck& c = judged_ ? worst_ : lastUnjudged_;
        return holdName(*options_.hold, options_.averageCount) + " of " + sweepsText(sweeps_) +
               ": " + limitStatusText(c);
    }
    if (judged_ == 0) return limitStatusText(lastUnjudged_) + " (" + sweepsText(sweeps_) + ")";
    const std::string counted =
        sweepsText(sweeps_) +
        (judged_ == sweeps_ ? "" : " (" + std::to_string(judged_) + " judged)");
    if (failed_ == 0) return "Limits: PASS, " + counted;
    return "Limits: FAIL in " + std::to_string(failed_) + " of " + counted + ", sweep " +
           std::to_string(worstSweep_) + " the worst: " + limitStatusText(worst_);
}

}  // namespace rfv
