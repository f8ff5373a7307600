/*
 * Shows a recording in the main window in place of the live trace. open() copies the window's
 * state into Saved and close() puts it back. Moving, stepping and playing change the position in
 * model_, and show() then turns that sweep into a trace record and applies it the way a PC file is
 * loaded. The history's holds are fed along the way, also with sweeps that playback passes over,
 * and the listener is told after a change.
 */
#include "app/replay_part.h"

#include <algorithm>

#include "app/history_part.h"
#include "app/limit_lines_part.h"
#include "app/menu_ids.h"
#include "app/record_loading.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "files/trace_file.h"
#include "model/control_ids.h"
#include "model/file_replace.h"
#include "model/model_table.h"
#include "model/number_text.h"

namespace rfv {

namespace {

constexpr int kTickTimer = static_cast<int>(ViewTimer::ReplayTick);

// The kind a recorded sweep is shown as: a plain trace in the unit it was
// taken in (a record kind carries the unit), the field-strength kinds as they are.
int shownKind(const SweepShape& s) {
    // Kinds 0 and 1 become 30 to 37, two for each unit, the odd one for 1001 points: unit 2 with
    // 1001 points gives 30 + 4 + 1 = 35. A unit outside 0 to 3 takes the nearer end.
    if (s.kind != 0 && s.kind != 1) return s.kind;
    return 30 + 2 * std::clamp(s.unit, 0, 3) + (s.points == 1001 ? 1 : 0);
}

std::string stemOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last ending is cut, and a leading dot belongs to the name: "run.1.rfvrec" gives
    // "run.1", and ".rfvrec" stays whole.
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

// What the window showed before the recording opened.
struct ReplayPart::Saved {
    AnalyzerSettings settings;
    // Kept apart from the settings because show() changes the model in the options.
    int model = 0;
    TraceSet traces;
    LiveRecord live;
    ZoomState zoom;
    std::vector<ControlState> form;
    // Plots and cursors are numbered from 1, so their arrays have one entry more and entry 0 is
    // not used.
    std::array<GraphControl::Plot, GraphControl::kTracePlots + 1> plots;
    std::array<GraphControl::AxisState, 3> axes;
    std::array<GraphControl::Cursor, GraphControl::kCursors + 1> cursors;
    GraphControl::XLabels labels;
};

ReplayPart::ReplayPart(ViewContext& ctx, CRFV520View& view, HistoryPart& history)
    : ctx_(ctx), view_(view), history_(history) {}

// Defined here, where Saved is a complete type, as its unique_ptr needs that to delete it.
ReplayPart::~ReplayPart() = default;

void ReplayPart::notify() {
    if (listener_) listener_();
}

FileChooserRequest recordingOpenRequest(const std::string& folder) {
    FileChooserRequest request;
    request.filters = {{"Recording (*.rfvrec)", "*.rfvrec"}};
    request.defaultExtension = std::string(kRecordingExtension);
    request.confirmOverwrite = false;
    if (!folder.empty()) request.initialName = folder + "/";
    return request;
}

// True means that the reader is open and holds at least one sweep; open() relies on this when it
// shows sweep 0. A warning is shown but does not stop the opening.
bool openRecordingTelling(RecordingReader& reader, const std::string& path, Dialogs& dialogs) {
    if (!reader.open(path)) {
        dialogs.messageBox("The recording could not be opened: " + reader.error(), "Read error",
                           MessageIcon::Warning);
        return false;
    }
    if (!reader.warning().empty())
        dialogs.messageBox(reader.warning(), "Recording", MessageIcon::Warning);
    if (reader.sweepCount() == 0) {
        reader.close();
        dialogs.messageBox("The recording holds no sweep.", "Recording", MessageIcon::Warning);
        return false;
    }
    return true;
}

void ReplayPart::onOpenRecording() {
    if (ctx_.refusedInSmallLayout()) return;
    const std::optional<std::string> path =
        ctx_.dialogs.openFile(recordingOpenRequest(history_.recordingFolder()));
    if (path) open(*path);
}

bool ReplayPart::open(const std::string& path) {
    // An earlier replay is closed first, so that the state saved below is the live window and not
    // the old recording. If the new file then fails to open, the live window stays.
    close();
    if (!openRecordingTelling(reader_, path, ctx_.dialogs)) return false;
    history_.rememberFolderOf(path);
    // Acquisition goes on Hold before the state is copied, so the copy shows the window as the
    // replay finds it.
    view_.switchToHold();

    auto saved = std::make_unique<Saved>();
    saved->settings = ctx_.settings;
    saved->model = ctx_.options.model;
    saved->traces = ctx_.traces;
    saved->live = ctx_.liveTrace;
    saved->zoom = ctx_.display.zoom;
    for (const auto& [id, c] : ctx_.form.controls()) saved->form.push_back(c);
    for (int n = 1; n <= GraphControl::kTracePlots; ++n)
        saved->plots[static_cast<std::size_t>(n)] = ctx_.graph.plot(n);
    for (int a : {GraphControl::AxisX, GraphControl::AxisY})
        saved->axes[static_cast<std::size_t>(a)] = ctx_.graph.axis(a);
    for (int c = 1; c <= GraphControl::kCursors; ++c)
        saved->cursors[static_cast<std::size_t>(c)] = ctx_.graph.cursor(c);
    saved->labels = ctx_.graph.xLabels();
    // From here on close() has a state to restore; before this it returns at once.
    saved_ = std::move(saved);

    path_ = path;
    title_ = ReplayModel::title(path);
    model_.reset();
    // The holds need the reader before show(0) passes them the first sweep.
    history_.holdsFrom(&reader_);
    show(0);
    notify();
    return true;
}

void ReplayPart::close() {
    // The saved state exists only while a recording is open, so closing twice does nothing.
    if (!saved_) return;
    ctx_.timers.stop(kTickTimer);
    // Moved out before anything is restored: a close() called from one of the steps below would
    // return at once.
    const std::unique_ptr<Saved> saved = std::move(saved_);
    const bool modelChanged = ctx_.options.model != saved->model;
    ctx_.settings = saved->settings;
    ctx_.options.model = saved->model;
    ctx_.traces = saved->traces;
    ctx_.liveTrace = saved->live;
    ctx_.display.zoom = saved->zoom;
    // Needs the old settings and model back in place, and comes before the controls are replaced,
    // so that the saved controls overrule what this rule selects.
    if (modelChanged) view_.applyModelLists();
    for (const ControlState& c : saved->form) ctx_.form.replace(c);
    for (int n = 1; n <= GraphControl::kTracePlots; ++n)
        ctx_.graph.replacePlot(n, saved->plots[static_cast<std::size_t>(n)]);
    for (int a : {GraphControl::AxisX, GraphControl::AxisY})
        ctx_.graph.replaceAxis(a, saved->axes[static_cast<std::size_t>(a)]);
    for (int c = 1; c <= GraphControl::kCursors; ++c)
        ctx_.graph.replaceCursor(c, saved->cursors[static_cast<std::size_t>(c)]);
    ctx_.graph.setXLabels(saved->labels);
    // The holds let go of the reader before it is closed.
    history_.holdsFrom(nullptr);
    view_.limitLines().replayClosed();
    reader_.close();
    title_.clear();
    path_.clear();
    notify();
}

void ReplayPart::show(std::size_t index) {
    const SweepView sweep = reader_.sweep(index);
    if (!sweep.valid()) return;
    const SweepShape& shape = *sweep.shape;

    // Starts from the live record, so fields that are not set below keep their values.
    TraceRecord r = ctx_.liveTrace;
    r.recordNumber = 0;
    r.recordCenter = shape.centerHz;
    r.recordSpan = shape.span;
    r.recordReference = shape.referenceLevel;  // in dBm, as a PC file holds it
    r.recordRbw = shape.rbw;
    r.recordVbw = shape.vbw;
    r.recordSweepTime = shape.sweepTime;
    r.recordDetection = shape.detection;
    r.recordScale = shape.scale;
    r.recordKind = shownKind(shape);
    setUnitOfRecord(r, std::clamp(shape.unit, 0, 5));
    setModelOfRecord(r, shape.model);
    // A sweep shorter than the one before it would otherwise keep the old points at its end.
    std::fill(r.recordPoints.begin(), r.recordPoints.end(), std::uint8_t{0});
    const std::size_t n = std::min(sweep.levels.size(), r.recordPoints.size());
    for (std::size_t i = 0; i < n; ++i) r.recordPoints[i] = shape.countOf(sweep.levels[i]);

    // The holds take it as a live sweep (this reads other sweeps of the
    // recording: the view above is not used after it).
    history_.hold(sweep);

    // The model is set before apply(), which takes its range limits from it and selects list items
    // by position. An unknown model number leaves the current one.
    if (shape.model != ctx_.options.model && shape.model >= 0 && shape.model < kModelCount) {
        ctx_.options.model = shape.model;
        view_.applyModelLists();
    }
    // apply() does not take the offset from the record, so the setting and its edit are set here.
    ctx_.settings.referenceOffset = shape.referenceOffset;
    ctx_.form.setText(OffsetEdit, formatEngineering(shape.referenceOffset, 1, kPrefixNone).text);
    // LoadPc takes trace and settings together and converts the reference from dBm. With sending
    // off, apply() also leaves out the limit lines' traceLoaded().
    RecordLoading(ctx_, view_).apply(LoadPc, r, /*send=*/false);
}

void ReplayPart::onPosition(std::size_t index) {
    // When the model answers false, nothing is drawn and the listener is not told.
    if (!isOpen() || !model_.setPosition(index)) return;
    show(model_.position());
    notify();
}

void ReplayPart::onStep(int delta) {
    if (!isOpen() || !model_.step(delta)) return;
    show(model_.position());
    notify();
}

void ReplayPart::onPlayPause() {
    if (!isOpen()) return;
    if (model_.playing()) {
        model_.pause();
        ctx_.timers.stop(kTickTimer);
    } else {
        // Starting may itself move the position. That sweep is shown at once, because the timer
        // shows only the moves made after it.
        const std::size_t before = model_.position();
        model_.play(ctx_.clock.nowMs());
        if (model_.position() != before) show(model_.position());
        ctx_.timers.start(kTickTimer, kTickMs);
    }
    notify();
}

void ReplayPart::onSpeed(int speed) {
    if (!isOpen()) return;
    model_.setSpeed(speed);
    notify();
}

void ReplayPart::onTimer() {
    // A tick that finds no running replay stops the timer and moves nothing.
    if (!isOpen() || !model_.playing()) {
        ctx_.timers.stop(kTickTimer);
        return;
    }
    const std::size_t from = model_.position();
    const std::size_t moved = model_.advance(ctx_.clock.nowMs());
    // One tick may pass several sweeps. From position 4 with three moved, 5 and 6 go to the holds
    // alone and 7 is shown; show() hands 7 to the holds itself, so it is not in the loop.
    if (moved > 0) {
        // The sweeps passed over go to the holds; the last one is shown.
        for (std::size_t i = from + 1; i < from + moved; ++i) history_.hold(reader_.sweep(i));
        show(model_.position());
    }
    // Asked again because advance() may have ended the playback. The listener hears of that even
    // when no sweep was passed.
    if (!model_.playing()) ctx_.timers.stop(kTickTimer);
    if (moved > 0 || !model_.playing()) notify();
}

void ReplayPart::onExportRange() {
    if (!isOpen()) return;
    // The dialog is given the whole recording as its range. A recording without sweeps is refused
    // on opening, so the subtraction does not go below zero.
    ExportRangeDialog dialog(reader_, 0, reader_.sweepCount() - 1);
    if (!ctx_.dialogs.exportRange(dialog)) return;
    FileChooserRequest request;
    request.filters = {{"CSV file (*.csv)", "*.csv"}};
    request.defaultExtension = "csv";
    // "run.rfvrec" is offered as "run.csv" or "run-rtl_power.csv", in the recording folder when
    // one is known.
    const std::string name =
        stemOf(path_) + (dialog.format() == ExportFormat::RtlPower ? "-rtl_power.csv" : ".csv");
    request.initialName =
        history_.recordingFolder().empty() ? name : history_.recordingFolder() + "/" + name;
    const std::optional<std::string> path = ctx_.dialogs.saveFile(request);
    if (!path) return;
    // The text is complete in memory before the file is touched.
    const std::string text = exportSweeps(reader_, dialog.first(), dialog.last(), dialog.format());
    std::string why;
    if (!replaceFileContents(*path, std::string_view(text), &why))
        ctx_.dialogs.messageBox("The sweeps could not be exported to " + *path + ": " + why,
                                "Write error", MessageIcon::Warning);
}

}  // namespace rfv
