/*
 * Carries each complete live sweep into the history and from there, in a fixed order, to the
 * holds, the sweep listener, the waterfall and the recorder, and draws holds and a chosen
 * waterfall row as extra plots over the graph. The holds read one source at a time: the live
 * history, or a recording set through holdsFrom. start() has to run first, as it loads options_
 * and brings the holds, the waterfall and the menu in line with it; later setting changes update
 * these together and save. Status texts gather in status_, from which statusChanged fills two
 * status fields.
 */
#include "app/history_part.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "display/graph_geometry.h"
#include "display/trace_plotter.h"
#include "history/utc_time.h"
#include "model/control_ids.h"

namespace rfv {

namespace {

// Stands for a point the reply did not reach. NaN cannot be mistaken for a measured level, as 0
// could.
constexpr float kNotDelivered = std::numeric_limits<float>::quiet_NaN();
constexpr int kFlushTimerMs = static_cast<int>(recording_layout::kFlushIntervalMs);
constexpr int kFlushTimer = static_cast<int>(ViewTimer::RecordingFlush);

// 0x00BBGGRR: orange, light blue and white over the traces; grey for a row.
constexpr std::array<Colour, kHoldKinds> kHoldColours{0x000080FF, 0x00FFB040, 0x00FFFFFF};
constexpr Colour kOverlayColour = 0x00A0A0A0;

// Indexed by HoldKind, as kHoldColours is, so the order of both has to follow that enum.
constexpr std::array<int, kHoldKinds> kHoldMenus{MaxHold, MinHold, AverageHold};

// The hold plots are consecutive plot numbers from kMaxHoldPlot on, in HoldKind order; a plot
// number put between them would break this sum.
int plotOf(HoldKind k) {
    return GraphControl::kMaxHoldPlot + static_cast<int>(k);
}

// The unit the levels of a trace of this kind are in.
int unitOfKind(int kind, int referenceUnit) {
    if ((kind >= 10 && kind <= 15) || (kind >= 20 && kind <= 25) || kind == 28 || kind == 38 ||
        kind == 39)
        return LevelDbuvPerM;
    if (kind == 16 || kind == 17 || kind == 26 || kind == 27 || kind == 29) return LevelDbuaPerM;
    // Kinds in neither list take the unit of the reference level, held to 0..3: a setting of 7
    // gives 3, and -1 gives 0.
    return std::clamp(referenceUnit, 0, 3);
}

// "rec/a.rfvrec" gives "rec" and "/a.rfvrec" gives "/". A bare "a.rfvrec" gives an empty text,
// which rememberFolderOf takes as no folder to remember.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Empty levels clear the plot and hide it, so callers take a curve off the graph by passing {}.
void plotLevels(GraphControl& graph, int plot, std::span<const float> levels,
                const ZoomState& zoom) {
    if (levels.empty()) {
        graph.setPlotData(plot, {});
        graph.setPlotVisible(plot, false);
        return;
    }
    const std::vector<double> wide(levels.begin(), levels.end());
    graph.setPlotData(plot, plotDataOf(wide, zoom));
    graph.setPlotVisible(plot, true);
}

}  // namespace

// The separator goes in only when some text precedes it, so an empty part leaves no gap: no holds,
// notice "A" and recording "B" give "A   B".
std::string HistoryStatus::line() const {
    std::string out;
    for (const std::string* part : {&holds, &notice, &recording}) {
        if (part->empty()) continue;
        if (!out.empty()) out += "   ";
        out += *part;
    }
    return out;
}

// The holds and the waterfall are handed history_, so it has to stay declared before them: members
// are built in declaration order and destroyed in reverse, which lets the history outlive both.
HistoryPart::HistoryPart(ViewContext& ctx, CRFV520View& view, std::size_t budgetBytes)
    : ctx_(ctx),
      view_(view),
      plotter_(std::make_unique<TracePlotter>(ctx.traces, ctx.liveTrace, ctx.graph, ctx.settings,
                                              ctx.display.zoom, ctx.referenceForSettings)),
      history_(budgetBytes),
      holds_(&history_),
      waterfall_(history_) {
    // Room is set aside once, so resizing in takeLiveSweep need not allocate for sweeps of up to
    // kMaxSweepPoints.
    levels_.reserve(kMaxSweepPoints);
    for (int k = 0; k < kHoldKinds; ++k)
        ctx_.graph.setPlotColour(plotOf(static_cast<HoldKind>(k)),
                                 kHoldColours[static_cast<std::size_t>(k)]);
    ctx_.graph.setPlotColour(GraphControl::kOverlayPlot, kOverlayColour);
}

// Defined here and not in the header, where TracePlotter is only declared: the unique_ptr needs
// the complete type to delete it.
HistoryPart::~HistoryPart() = default;

void HistoryPart::start() {
    options_ = ctx_.settingsStore.readViewOptions().options;
    // Stored values are brought into range before anything uses them, so options_ agrees with the
    // holds and the waterfall, and the next save writes the corrected values.
    options_.averageCount = SweepHolds::clampAverageCount(options_.averageCount);
    options_.waterfallSettings = options_.waterfallSettings.clamped();
    holds_.setAverageCount(options_.averageCount);
    holds_.setEnabled(HoldKind::Max, options_.maxHold);
    holds_.setEnabled(HoldKind::Min, options_.minHold);
    holds_.setEnabled(HoldKind::Average, options_.average);
    waterfall_.setSettings(options_.waterfallSettings);
    showChecks();
    refreshStatus();
}

// Serves both the closing view and a second click on Record. It leaves the check mark and the
// status text to the caller, which is why onRecord refreshes them afterwards.
void HistoryPart::stop() {
    if (!recorder_.isOpen()) return;
    ctx_.timers.stop(kFlushTimer);
    if (!recorder_.close())
        ctx_.dialogs.messageBox("The recording could not be completed: " + recorder_.error(),
                                "Write error", MessageIcon::Warning);
}

void HistoryPart::showChecks() {
    MenuModel& m = ctx_.menu;
    m.setChecked(MaxHold, options_.maxHold);
    m.setChecked(MinHold, options_.minHold);
    m.setChecked(AverageHold, options_.average);
    m.setChecked(Waterfall, options_.waterfall);
    m.setChecked(Record, recorder_.isOpen());
}

// The write is tried on each call. optionsWriteReported_ silences only the message, and once set
// it stays set for the life of this object.
void HistoryPart::saveOptions() {
    std::string why;
    if (ctx_.settingsStore.writeViewOptions(options_, &why) || optionsWriteReported_) return;
    // Said once: every further change would say it again.
    optionsWriteReported_ = true;
    ctx_.dialogs.messageBox("The view options could not be saved: " + why, "Write error",
                            MessageIcon::Warning);
}

void HistoryPart::refreshStatus() {
    // Works on a copy: the holds and recording texts are built afresh, while the notice and the
    // hover are carried over from status_.
    HistoryStatus s = status_;
    s.holds.clear();
    for (int k = 0; k < kHoldKinds; ++k) {
        const std::string t = holds_.statusText(static_cast<HoldKind>(k));
        if (t.empty()) continue;
        if (!s.holds.empty()) s.holds += "  ";
        s.holds += t;
    }
    s.recording = recorder_.isOpen() ? "Recording " + nameOf(recorder_.path()) + ": " +
                                           std::to_string(recorder_.sweepsWritten()) + " sweeps"
                                     : std::string{};
    if (s == status_) return;
    status_ = std::move(s);
    statusChanged();
}

void HistoryPart::statusChanged() {
    ctx_.status.setText(StatusField::History, status_.line());
    ctx_.status.setText(StatusField::Waterfall, status_.hover);
    if (statusListener_) statusListener_();
}

void HistoryPart::notifyWaterfall(WaterfallChange c) {
    if (waterfallListener_) waterfallListener_(c);
}

// Records the settings in force when the sweep came in, so that its levels can later be turned
// back into counts whatever the settings are by then.
SweepShape HistoryPart::liveShape(int kind, int points) const {
    const AnalyzerSettings& s = ctx_.settings;
    SweepShape shape;
    shape.model = ctx_.options.model;
    shape.centerHz = s.centerFrequency;
    shape.span = s.span;
    shape.hzPerPoint = hzPerPoint(ctx_.options.model, s.span);
    shape.points = points;
    shape.rbw = s.rbw;
    shape.vbw = s.vbw;
    shape.referenceLevel = s.referenceLevel;
    shape.referenceOffset = s.referenceOffset;
    shape.unit = unitOfKind(kind, s.referenceUnit);
    shape.detection = s.detection;
    // Any scale other than 0 is stored as 1, so a change between two nonzero scales does not make
    // the shape differ.
    shape.scale = s.scale == 0 ? 0 : 1;
    shape.sweepTime = s.sweepTime;
    shape.kind = kind;
    shape.topLevel = plotter_->topLevel();
    return shape;
}

void HistoryPart::takeLiveSweep(const TraceParse& parse) {
    // A record whose header stopped short holds none of this sweep's points.
    if (!parse.complete || parse.pointsTaken <= 0) return;
    const int active = ctx_.traces.activeTrace;
    // Checked before the number is used as an index into traceKind: stored traces count from 1, so
    // 0 is not one of them.
    if (active < 1 || active > kStoredTraces) return;
    const int kind = ctx_.traces.traceKind[static_cast<std::size_t>(active)];
    const int points = pointsForKind(kind);
    if (points <= 0) return;
    // The points the reply did not reach still hold the sweep before.
    levels_.resize(static_cast<std::size_t>(points));
    // With 500 points expected and 480 taken, indexes 0 to 479 are converted from counts to levels
    // and 480 to 499 become NaN.
    for (int i = 0; i < points; ++i)
        levels_[static_cast<std::size_t>(i)] =
            i < parse.pointsTaken ? static_cast<float>(plotter_->levelOfCount(
                                        ctx_.liveTrace.recordPoints[static_cast<std::size_t>(i)]))
                                  : kNotDelivered;
    const SweepHistory::Added added =
        history_.add(ctx_.utcNowMs(), liveShape(kind, points), levels_);
    // An id of 0 means the history did not take the sweep, so nothing further down hears of it.
    if (added.id == 0) return;
    // What follows works on the history's view, which carries the id, and not on levels_, which
    // the next sweep overwrites.
    const SweepView sweep = history_.newest();
    // While a recording is replayed the holds have another source and must not mix in live sweeps;
    // the waterfall and the recorder still get them.
    if (holds_.source() == &history_) hold(sweep);
    if (sweepListener_) sweepListener_(sweep, SweepOrigin::Live);
    const bool restarted = waterfall_.add(sweep);
    // After a restart the row the overlay was taken from is no longer on the waterfall, so its
    // curve goes too.
    if (restarted) clearWaterfallRow();
    notifyWaterfall(restarted ? WaterfallChange::Restart : WaterfallChange::Row);
    // Recording comes last: a failed write ends the recording, but the history, the holds and the
    // waterfall already have the sweep.
    if (recorder_.isOpen() && !recorder_.add(sweep, ctx_.clock.nowMs()))
        stopRecording(recorder_.error());
    refreshStatus();
}

void HistoryPart::holdsFrom(const SweepSource* source) {
    holds_.setSource(source ? source : &history_);
    status_.notice.clear();
    refreshStatus();
    drawHolds();
}

// Used by takeLiveSweep for live sweeps and by callers outside for replayed ones. The source tells
// them apart: a live sweep is announced by takeLiveSweep itself, so it is not announced here as
// well.
void HistoryPart::hold(const SweepView& sweep) {
    const std::uint64_t id = sweep.id;
    if (holds_.add(sweep) == SweepHolds::Took::Restarted)
        status_.notice = "Holds restarted: the sweep's settings changed";
    // Told once the holds have it; they may have read other sweeps of the
    // recording meanwhile, so the sweep is read again.
    if (sweepListener_ && holds_.source() != &history_)
        sweepListener_(holds_.source()->sweep(id), SweepOrigin::Replay);
    refreshStatus();
}

// A hold without levels gets its plot hidden by plotLevels, so one call both draws the current
// holds and removes those that have nothing to show. Call it again after a zoom change, since the
// zoom is applied when the plot data is made.
void HistoryPart::drawHolds() {
    for (int k = 0; k < kHoldKinds; ++k) {
        const auto kind = static_cast<HoldKind>(k);
        plotLevels(ctx_.graph, plotOf(kind), holds_.levels(kind), ctx_.display.zoom);
    }
    // The row's sweep follows the zoom with the traces.
    if (overlayShown_)
        plotLevels(ctx_.graph, GraphControl::kOverlayPlot, history_.sweep(overlayId_).levels,
                   ctx_.display.zoom);
}

// The three hold commands meet here, so that the holds, options_ and the check mark change
// together; a new kind needs a case below, or its state is not saved.
void HistoryPart::setHold(HoldKind kind, bool on) {
    holds_.setEnabled(kind, on);
    switch (kind) {
        case HoldKind::Max:
            options_.maxHold = on;
            break;
        case HoldKind::Min:
            options_.minHold = on;
            break;
        case HoldKind::Average:
            options_.average = on;
            break;
    }
    ctx_.menu.setChecked(kHoldMenus[static_cast<std::size_t>(kind)], on);
    status_.notice.clear();
    saveOptions();
    refreshStatus();
    drawHolds();
}

void HistoryPart::onMaxHold() {
    setHold(HoldKind::Max, !holds_.enabled(HoldKind::Max));
}
void HistoryPart::onMinHold() {
    setHold(HoldKind::Min, !holds_.enabled(HoldKind::Min));
}
void HistoryPart::onAverage() {
    setHold(HoldKind::Average, !holds_.enabled(HoldKind::Average));
}

// A cancelled dialog or an unchanged count leaves everything alone, so neither causes a write of
// the options.
void HistoryPart::onAverageCount() {
    AverageCountDialog dialog(holds_.averageCount());
    if (!ctx_.dialogs.averageCount(dialog)) return;
    if (dialog.count() == holds_.averageCount()) return;
    holds_.setAverageCount(dialog.count());
    // Taken from the holds and not from the dialog, so the saved count is the one in force.
    options_.averageCount = holds_.averageCount();
    saveOptions();
    refreshStatus();
    drawHolds();
}

void HistoryPart::onRestartHolds() {
    holds_.restart();
    status_.notice.clear();
    refreshStatus();
    drawHolds();
}

// Turns a hold back into the byte counts of a stored trace, so that it is drawn by the same
// plotTrace as the others. It overwrites the trace chosen in the dialog.
void HistoryPart::onStoreHoldToTrace() {
    std::array<bool, kHoldKinds> held{};
    bool any = false;
    for (int k = 0; k < kHoldKinds; ++k) {
        held[static_cast<std::size_t>(k)] = !holds_.levels(static_cast<HoldKind>(k)).empty();
        any = any || held[static_cast<std::size_t>(k)];
    }
    if (!any) {
        ctx_.dialogs.messageBox(
            "No hold has a sweep yet: switch on Max Hold, Min Hold or Average first.", "",
            MessageIcon::Warning);
        return;
    }
    StoreHoldDialog dialog(held, ctx_.traces.activeTrace);
    if (!ctx_.dialogs.storeHold(dialog) || !dialog.checkedHold()) return;
    const std::span<const float> levels = holds_.levels(*dialog.checkedHold());
    const SweepShape& shape = *holds_.shape();
    // Three numberings meet here: the dialog counts from 0, stored traces from 1, and trace k is
    // graph plot k + 1. Choice 0 is therefore trace 1 and plot 2.
    const int k = dialog.trace() + 1;
    TraceSet& t = ctx_.traces;
    auto& stored = t.tracePoints[static_cast<std::size_t>(k)];
    // Zeroed first, as a hold shorter than the array would otherwise leave the tail of the old
    // trace behind.
    std::fill(stored.begin(), stored.end(), std::uint8_t{0});
    const std::size_t n = std::min(levels.size(), stored.size());
    // Converted with the shape the held sweeps were taken with, not with the present settings,
    // which may have another reference level or scale.
    for (std::size_t i = 0; i < n; ++i) stored[i] = shape.countOf(levels[i]);
    // The kind the sweeps were taken as: the points and the unit a .dat file knows.
    t.traceKind[static_cast<std::size_t>(k)] = shape.kind;
    t.traceViewed[static_cast<std::size_t>(k)] = true;
    ctx_.graph.setPlotVisible(k + 1, true);
    view_.plotTrace(k);
}

void HistoryPart::onWaterfall() {
    options_.waterfall = !options_.waterfall;
    ctx_.menu.setChecked(Waterfall, options_.waterfall);
    // The overlay and the hover text both come from the waterfall, so they go when it is switched
    // off; a row below 0 empties the hover.
    if (!options_.waterfall) {
        clearWaterfallRow();
        hoverWaterfall(-1, -1);
    }
    saveOptions();
}

void HistoryPart::onWaterfallSettings() {
    WaterfallSettingsDialog dialog(waterfall_.settings());
    if (!ctx_.dialogs.waterfallSettings(dialog)) return;
    if (dialog.settings() == waterfall_.settings()) return;
    waterfall_.setSettings(dialog.settings());
    options_.waterfallSettings = waterfall_.settings();
    saveOptions();
    notifyWaterfall(WaterfallChange::Settings);
}

void HistoryPart::hoverWaterfall(int row, int column) {
    const std::string text = row < 0 ? std::string{} : waterfall_.hoverText(row, column);
    // Pointer moves that give the same text stop here, which spares the status fields and the
    // listener an update.
    if (text == status_.hover) return;
    status_.hover = text;
    statusChanged();
}

void HistoryPart::showWaterfallRow(int row) {
    const SweepView v = waterfall_.row(row);
    // An invalid row leaves an overlay already shown as it is.
    if (!v.valid()) return;
    overlayShown_ = true;
    // Kept by id, not by row, since rows move as sweeps arrive; drawHolds looks the sweep up again
    // with it.
    overlayId_ = v.id;
    plotLevels(ctx_.graph, GraphControl::kOverlayPlot, v.levels, ctx_.display.zoom);
    status_.hover = "Row of " + utcText(v.timeUtcMs) + " UTC";
    statusChanged();
}

void HistoryPart::clearWaterfallRow() {
    // takeLiveSweep calls this without asking whether a row is shown; the check keeps a hover text
    // from being wiped when there is no overlay.
    if (!overlayShown_) return;
    overlayShown_ = false;
    plotLevels(ctx_.graph, GraphControl::kOverlayPlot, {}, ctx_.display.zoom);
    status_.hover.clear();
    statusChanged();
}

void HistoryPart::rememberFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    // A path without a folder keeps the folder remembered before, and an unchanged one causes no
    // write.
    if (folder.empty() || folder == options_.recordingFolder) return;
    options_.recordingFolder = folder;
    saveOptions();
}

void HistoryPart::onRecord() {
    if (recorder_.isOpen()) {
        stop();
        showChecks();
        refreshStatus();
        return;
    }
    // The clock gives milliseconds and time_t takes seconds. The suggested file name is in local
    // time, while the sweeps are stamped in UTC.
    const std::time_t now = static_cast<std::time_t>(ctx_.utcNowMs() / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    FileChooserRequest request;
    request.filters = {{"Recording (*.rfvrec)", "*.rfvrec"}};
    request.defaultExtension = std::string(kRecordingExtension);
    const std::string name = recordingFileName(local);
    request.initialName =
        options_.recordingFolder.empty() ? name : options_.recordingFolder + "/" + name;
    const std::optional<std::string> path = ctx_.dialogs.saveFile(request);
    if (!path) return;
    if (!recorder_.open(*path)) {
        ctx_.dialogs.messageBox("The recording could not be started: " + recorder_.error(),
                                "Write error", MessageIcon::Warning);
        return;
    }
    // Remembered only after the file has opened, so a folder that could not be written to is not
    // offered next time.
    rememberFolderOf(*path);
    ctx_.timers.start(kFlushTimer, kFlushTimerMs);
    showChecks();
    refreshStatus();
}

void HistoryPart::onFlushTimer() {
    // A tick may still arrive after the recording has ended; it then only stops the timer.
    if (!recorder_.isOpen()) {
        ctx_.timers.stop(kFlushTimer);
        return;
    }
    if (!recorder_.flush()) stopRecording(recorder_.error());
}

void HistoryPart::stopRecording(const std::string& why) {
    ctx_.timers.stop(kFlushTimer);
    recorder_.close();
    showChecks();
    refreshStatus();
    // The message comes last, so the timer is stopped and the menu and the status already show the
    // end of the recording while the box is open.
    ctx_.dialogs.messageBox("The recording stopped: " + why, "Write error", MessageIcon::Warning);
}

}  // namespace rfv
