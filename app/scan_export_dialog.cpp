/*
 * Keeps the choices of the scan export dialog: the source, the stored trace and the range of a
 * recording. The Offer given at construction says which sources have a sweep; it sets the first
 * choice and limits later ones. setRecording supplies the sweeps that setFirst and setLast pick
 * from, and confirm gives the final verdict.
 */
#include "app/scan_export_dialog.h"

#include <algorithm>

#include "app/view_dialogs.h"
#include "history/utc_time.h"

namespace rfv {

// An empty result means the source is not a hold, and callers go on to their own switch.
std::optional<HoldKind> holdOfSource(ScanSource s) {
    switch (s) {
        case ScanSource::MaxHold:
            return HoldKind::Max;
        case ScanSource::MinHold:
            return HoldKind::Min;
        case ScanSource::Average:
            return HoldKind::Average;
        default:
            return std::nullopt;
    }
}

ScanExportDialog::ScanExportDialog(ScanFormat format, const Offer& offer)
    : format_(format), offer_(offer) {
    // Traces count from 1 but the array from 0, so trace 3 is read from stored[2].
    for (int k = 1; k <= kStoredTraces; ++k)
        if (offer_.stored[static_cast<std::size_t>(k - 1)]) {
            storedTrace_ = k;
            break;
        }
    // The first source that has a sweep; the recording when none has.
    for (int s = 0; s < kScanSources; ++s)
        if (sourceEnabled(static_cast<ScanSource>(s))) {
            source_ = static_cast<ScanSource>(s);
            break;
        }
}

std::string_view ScanExportDialog::caption() const {
    return format_ == ScanFormat::MhzCsv ? "Export MHz CSV" : "Export WSM CSV";
}

std::string_view ScanExportDialog::sourceText(ScanSource s) {
    if (const std::optional<HoldKind> h = holdOfSource(s)) return StoreHoldDialog::holdText(*h);
    switch (s) {
        case ScanSource::Live:
            return "Live trace";
        case ScanSource::StoredTrace:
            return "Stored trace";
        default:
            break;
    }
    return "Maximum over a recording";
}

bool ScanExportDialog::sourceEnabled(ScanSource s) const {
    if (const std::optional<HoldKind> h = holdOfSource(s))
        return offer_.holds[static_cast<std::size_t>(*h)];
    switch (s) {
        case ScanSource::Live:
            return offer_.live;
        case ScanSource::StoredTrace:
            // One filled stored trace is enough to enable this source.
            return std::find(offer_.stored.begin(), offer_.stored.end(), true) !=
                   offer_.stored.end();
        default:
            return true;
    }
}

void ScanExportDialog::chooseSource(ScanSource s) {
    // A disabled source is ignored and the earlier choice stays.
    if (sourceEnabled(s)) source_ = s;
}

void ScanExportDialog::selectStoredTrace(int k) {
    // An empty trace may be chosen here; confirm turns it down.
    if (k >= 1 && k <= kStoredTraces) storedTrace_ = k;
}

void ScanExportDialog::setRecording(const std::string& path,
                                    std::vector<std::int64_t> sweepTimesUtcMs) {
    path_ = path;
    times_ = std::move(sweepTimesUtcMs);
    first_ = 0;
    // Selects the whole recording: three sweeps give 0 to 2. An empty list is handled apart, as
    // size() - 1 would wrap around.
    last_ = times_.empty() ? 0 : times_.size() - 1;
}

std::string ScanExportDialog::recordingName() const {
    const std::size_t slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void ScanExportDialog::setFirst(std::size_t i) {
    // Clamped to the last sweep: with 10 sweeps, 25 becomes 9.
    first_ = times_.empty() ? 0 : std::min(i, times_.size() - 1);
}

void ScanExportDialog::setLast(std::size_t i) {
    last_ = times_.empty() ? 0 : std::min(i, times_.size() - 1);
}

std::string ScanExportDialog::endText(std::size_t i) const {
    if (times_.empty()) return {};
    // Shown counting from 1. The index must lie within the list, as it is not checked here.
    return "Sweep " + std::to_string(i + 1) + ": " + utcText(times_[i]) + " UTC";
}

// Returns the message to show, or nothing when the export can go ahead.
std::optional<std::string> ScanExportDialog::confirm() const {
    if (const std::optional<HoldKind> h = holdOfSource(source_)) {
        if (!offer_.holds[static_cast<std::size_t>(*h)])
            return std::string(sourceText(source_)) + " holds no sweep yet.";
        return std::nullopt;
    }
    switch (source_) {
        case ScanSource::Live:
            if (!offer_.live) return std::string("No sweep has been shown yet.");
            break;
        case ScanSource::StoredTrace:
            if (!offer_.stored[static_cast<std::size_t>(storedTrace_ - 1)])
                return "Stored trace " + std::to_string(storedTrace_) + " holds no trace.";
            break;
        case ScanSource::Recording:
            // Checked before the range, since an empty recording has the range 0 to 0, which would
            // pass.
            if (times_.empty()) return std::string("Open a recording first.");
            // Equal ends are fine and mean a single sweep.
            if (last_ < first_) return std::string("The range ends before it starts.");
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace rfv
