/*
 * Turns one chosen sweep into CSV text and saves it under a name the user picks. onExport drives
 * it: offer() gathers what can be written, the dialog runs in a loop until chosenSweep and
 * scanFileText have produced a text, and only then is a file name asked for. The open recording,
 * its range, the source and the stored trace number stay in the part between exports, so the next
 * dialog starts from them. chosenSweep dereferences what the dialog offered, so a fresh offer and
 * confirm() must come before it.
 */
#include "app/scan_export_part.h"

#include <ctime>

#include "app/history_part.h"
#include "app/limit_lines_part.h"
#include "app/replay_part.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "display/trace_plotter.h"
#include "files/coordination_export.h"
#include "files/file_io.h"
#include "history/range_maximum.h"
#include "link/ui_seams.h"
#include "model/model_table.h"

namespace rfv {

namespace {

// How a message names the sweep chosen.
std::string sourceName(const ScanExportDialog& d) {
    switch (d.source()) {
        case ScanSource::Live:
            return "The live trace";
        case ScanSource::StoredTrace:
            return "Stored trace " + std::to_string(d.storedTrace());
        case ScanSource::Recording:
            return "The maximum over the recording";
        default:
            // The three holds go by the text of their radio.
            return std::string(ScanExportDialog::sourceText(d.source()));
    }
}

// The date and time of the user's calendar, as the WSM header carries it.
std::string localDateTime(std::int64_t utcMs) {
    // The milliseconds are dropped: 1714564803250 becomes 1714564803 seconds.
    const auto seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return wsmDateTime(local);
}

// "rfv520-20240501-120000-mhz.csv"
std::string fileNameFor(ScanFormat format, std::int64_t utcMs) {
    const auto seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The stamp takes 15 characters and its end mark, as in "20240501-120000", so 32 are ample.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("rfv520-") + stamp + (format == ScanFormat::MhzCsv ? "-mhz" : "-wsm") +
           ".csv";
}

}  // namespace

std::optional<std::string> scanFileText(ScanFormat format, const SweepLevels& sweep,
                                        std::string* why) {
    if (format == ScanFormat::MhzCsv) return mhzCsvText(sweep.view(), why);
    // Only the WSM form carries a receiver name and a time; both come from the sweep, not from the
    // present settings.
    return wsmCsvText(sweep.view(),
                      {std::string(modelName(sweep.model)), localDateTime(sweep.timeUtcMs)}, why);
}

ScanExportPart::ScanExportPart(ViewContext& ctx, CRFV520View& view, const TracePlotter& plotter)
    : ctx_(ctx), view_(view), plotter_(plotter) {}

ScanExportDialog::Offer ScanExportPart::offer() const {
    ScanExportDialog::Offer o;
    o.live = view_.limitLines().shownSweep() != nullptr;
    const SweepHolds& holds = view_.history().holds();
    // A hold counts as available once it has levels; being switched on is not enough.
    for (int k = 0; k < kHoldKinds; ++k)
        o.holds[static_cast<std::size_t>(k)] = !holds.levels(static_cast<HoldKind>(k)).empty();
    // Traces count from 1 and the array from 0: trace 10 goes to stored[9].
    for (int k = 1; k <= kStoredTraces; ++k)
        o.stored[static_cast<std::size_t>(k - 1)] = !plotter_.pointLevels(k).empty();
    return o;
}

bool ScanExportPart::openRecording(const std::string& path) {
    // On failure the path and range kept so far stay as they were.
    if (!openRecordingTelling(reader_, path, ctx_.dialogs)) return false;
    view_.history().rememberFolderOf(path);
    readerPath_ = path;
    // The range starts as the whole recording, both ends included: 100 sweeps give 0 to 99.
    first_ = 0;
    last_ = reader_.sweepCount() - 1;
    return true;
}

void ScanExportPart::offerRecording(ScanExportDialog& dialog) const {
    if (!reader_.isOpen()) return;
    std::vector<std::int64_t> times(reader_.sweepCount());
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = reader_.timeOf(i);
    dialog.setRecording(readerPath_, std::move(times));
    // The range goes in after setRecording, which resets it to the whole recording; the other way
    // round the remembered ends would be lost.
    dialog.setFirst(first_);
    dialog.setLast(last_);
}

std::optional<SweepLevels> ScanExportPart::chosenSweep(const ScanExportDialog& d,
                                                       std::string* why) {
    // May be null while a hold is still there to export, so the hold branch tests it and passes
    // time 0 instead.
    const SweepLevels* shown = view_.limitLines().shownSweep();
    if (const std::optional<HoldKind> h = holdOfSource(d.source())) {
        const SweepHolds& holds = view_.history().holds();
        // The holds took the sweep shown last: theirs is its time.
        return sweepLevelsOf(*holds.shape(), holds.levels(*h), shown ? shown->timeUtcMs : 0);
    }
    switch (d.source()) {
        case ScanSource::Live:
            // Relies on confirm() having passed against an offer made just before, as the pointer
            // is not tested here.
            return *shown;
        case ScanSource::StoredTrace:
            return drawnTraceLevels(plotter_, ctx_.settings, ctx_.options.model, d.storedTrace(),
                                    ctx_.utcNowMs());
        default:
            break;
    }
    // Only Recording gets this far: the holds returned above, the other two in the switch.
    const RangeMaximum max = rangeMaximum(reader_, d.first(), d.last());
    if (!max.ok()) {
        *why = max.error;
        return std::nullopt;
    }
    // The maximum is dated by firstUtcMs, which then goes into the file's name and the WSM header.
    return sweepLevelsOf(max.shape, max.levels, max.firstUtcMs);
}

void ScanExportPart::onExport(ScanFormat format) {
    ScanExportDialog dialog(format, offer());
    dialog.chooseSource(source_);
    dialog.selectStoredTrace(storedTrace_);
    // A recording replayed is the one offered first.
    if (!reader_.isOpen() && view_.replay().isOpen()) openRecording(view_.replay().path());
    offerRecording(dialog);
    std::string text;
    std::int64_t takenUtcMs = 0;
    for (;;) {
        // Cancel leaves the remembered source and stored trace untouched.
        if (!ctx_.dialogs.scanExport(dialog)) return;
        source_ = dialog.source();
        storedTrace_ = dialog.storedTrace();
        if (dialog.recordingAsked()) {
            // Without this the next OK would be taken as another request to open a recording.
            dialog.clearRecordingAsk();
            const std::optional<std::string> path = ctx_.dialogs.openFile(
                recordingOpenRequest(view_.history().recordingFolder()));
            // When the chooser is cancelled or the file does not open, the dialog returns with the
            // recording and source it had.
            if (path && openRecording(*path)) {
                offerRecording(dialog);
                dialog.chooseSource(ScanSource::Recording);
            }
            continue;
        }
        first_ = dialog.first();
        last_ = dialog.last();
        // The sweeps go on while the dialog is up: what it offered may be gone.
        dialog.reoffer(offer());
        std::string why;
        std::optional<SweepLevels> sweep;
        if (const std::optional<std::string> gone = dialog.confirm()) {
            why = *gone;
        } else {
            // The busy cursor lasts for this block only, so it is gone before a message box can
            // appear.
            BusyScope busy(ctx_.busyCursor);
            sweep = chosenSweep(dialog, &why);
        }
        if (sweep) {
            // The text is made before a file is asked for, so a refused sweep leads back to the
            // dialog and no file is touched.
            const std::optional<std::string> written = scanFileText(format, *sweep, &why);
            if (written) {
                text = *written;
                takenUtcMs = sweep->timeUtcMs;
                break;
            }
            // Reasons from scanFileText are fragments and get a subject here; those from confirm()
            // and chosenSweep are shown as they come.
            why = sourceName(dialog) + " cannot be exported: " + why + ".";
        }
        // The dialog comes again, as the user left it.
        ctx_.dialogs.messageBox(why, "", MessageIcon::Warning);
    }
    FileChooserRequest request;
    request.filters = {
        {format == ScanFormat::MhzCsv ? "MHz CSV (*.csv)" : "WSM CSV (*.csv)", "*.csv"}};
    request.defaultExtension = "csv";
    // Time 0 means the sweep has none, and the name then takes the present time.
    request.initialName = fileNameFor(format, takenUtcMs ? takenUtcMs : ctx_.utcNowMs());
    const std::optional<std::string> path = ctx_.dialogs.saveFile(request);
    if (!path) return;
    std::string why;
    // The text was fixed when the dialog closed, so sweeps arriving during the file chooser do not
    // alter it.
    if (!replaceFile(*path, text, &why))
        ctx_.dialogs.messageBox("The scan could not be exported to " + *path + ": " + why,
                                "Write error", MessageIcon::Warning);
}

}  // namespace rfv
