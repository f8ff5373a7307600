/*
 * Builds the main form's context and its parts, then turns events from the desktop into calls on
 * those parts. Control, scroll and menu ids are looked up in three handler tables, filled once by
 * buildMenuTable; the same tables tell which controls and commands may be enabled. Before a
 * handler runs, closeReplayFor may end an open replay; after it, afterEvent settles the enabled
 * states and the up-down buttons. Parts given this view reach one another through its forwarding
 * operations. showStartForm comes before connectAtStart, and settingsWriteFailure is read after
 * destroy.
 */
#include "app/rfv520_view.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "app/acquisition.h"
#include "app/form_catalogue.h"
#include "app/history_part.h"
#include "app/instrument_memories.h"
#include "app/level_units_part.h"
#include "app/limit_lines_part.h"
#include "app/markers_part.h"
#include "app/menu_ids.h"
#include "app/output_commands.h"
#include "app/pc_files.h"
#include "app/replay_part.h"
#include "app/scan_export_part.h"
#include "app/settings_transfer.h"
#include "app/shell_dialogs.h"
#include "app/startup_sequence.h"
#include "app/user_data_commands.h"
#include "app/window_layout_part.h"
#include "app/zoom_part.h"
#include "display/trace_plotter.h"
#include "link/command_protocol.h"
#include "app/control_panel.h"
#include "app/measurement_bands.h"
#include "app/measuring_functions.h"
#include "model/control_ids.h"
#include "model/word_list.h"

namespace rfv {

namespace {
// The value of settings.peakSearchMode for the zone search. The zone radio button passes it on and
// plotAcquiredTrace compares against it, while the normal search is 0.
constexpr int kPeakZone = 1;

// Commands that leave the instrument alone: a replay stays open through them.
constexpr int kReplayMenus[] = {
    // Files and pictures of what is shown, the markers, the PC's own options.
    SaveData, PrintWindow, CaptureSave, CaptureClipboard, MarkerDisplayBoth, MarkerDisplay1Only,
    MarkerDisplay2Only, MarkerDisplayNone, ColorEdit, About, HelpText, DetailedTrace, Exit,
    // The View menu.
    MaxHold, MinHold, AverageHold, AverageCount, RestartHolds, StoreHoldToTrace, Waterfall,
    WaterfallSettingsMenu, Record, OpenRecording, EditLimitLines, MarkerToWorst,
    // File > Export.
    ExportMhzCsv, ExportWsmCsv};
// Controls that work on the trace already shown. A control left out of this list, such as
// CenterEdit or ReferenceUpDown, closes an open replay when it is used.
constexpr int kReplayControls[] = {
    PeakButton,           NextPeakButton, Marker1Radio, Marker2Radio,     Marker1FrequencyEdit,
    Marker2FrequencyEdit, XZoomList,      YZoomList,    HorizontalScroll, VerticalScroll};
// The plotter keeps a reference to the context's conversion; a different type
// would bind it to a temporary.
static_assert(std::is_same_v<ReferenceConversion, TracePlotter::Reference>);
}  // namespace

// A received trace also goes into the active stored trace.
class ActiveTracePoints final : public TracePointsSink {
public:
    // Keeps a reference, not a copy, so the trace set must outlive this sink. In the view it does,
    // because ctx_ is declared before activePoints_.
    explicit ActiveTracePoints(TraceSet& traces) : traces_(traces) {}
    std::span<std::uint8_t> activeTracePoints() override {
        // Valid stored traces run from 1 to kStoredTraces. With activeTrace at 0 the span is empty
        // and no stored trace receives the points; the same check keeps a bad number from indexing
        // past the array.
        int k = traces_.activeTrace;
        if (k < 1 || k > kStoredTraces) return {};
        return traces_.tracePoints[static_cast<std::size_t>(k)];
    }

private:
    // Owned by the view's context. The span handed out points straight into it, so writing through
    // the span changes the stored trace itself.
    TraceSet& traces_;
};

// Members are built in the order the header declares them, not the order written here. ctx_ must
// stay first, plotter_ ahead of limits_ and scanExport_, and history_ ahead of replay_, since
// those constructors dereference the earlier pointers. Destruction runs the other way, so a part
// goes before the ones it was given.
CRFV520View::CRFV520View(const ViewSeams& seams)
    : ctx_(seams),
      activePoints_(std::make_unique<ActiveTracePoints>(ctx_.traces)),
      protocol_(std::make_unique<CommandProtocol>(ctx_.link, ctx_.settings, ctx_.options,
                                                  ctx_.linkState, ctx_.liveTrace, ctx_.busyCursor,
                                                  ctx_.dialogs)),
      plotter_(std::make_unique<TracePlotter>(ctx_.traces, ctx_.liveTrace, ctx_.graph,
                                              ctx_.settings, ctx_.display.zoom,
                                              ctx_.referenceForSettings)),
      transfer_(std::make_unique<SettingsTransfer>(ctx_, *this)),
      startup_(std::make_unique<StartupSequence>(ctx_, *this)),
      acquisition_(std::make_unique<Acquisition>(*this, ctx_)),
      units_(std::make_unique<LevelUnitsPart>(ctx_, *this)),
      userData_(std::make_unique<UserDataCommands>(ctx_, *this)),
      pcFiles_(std::make_unique<PcFiles>(ctx_, *this)),
      memories_(std::make_unique<InstrumentMemories>(ctx_, *this)),
      functions_(std::make_unique<MeasuringFunctions>(ctx_, *this)),
      bands_(std::make_unique<MeasurementBands>(ctx_, *this)),
      panel_(std::make_unique<ControlPanel>(ctx_, *this)),
      markers_(std::make_unique<MarkersPart>(ctx_, *this)),
      zoom_(std::make_unique<ZoomPart>(ctx_, *this)),
      output_(std::make_unique<OutputCommands>(ctx_, *this)),
      shell_(std::make_unique<ShellDialogs>(ctx_, *this)),
      layout_(std::make_unique<WindowLayoutPart>(ctx_, *this)),
      limits_(std::make_unique<LimitLinesPart>(ctx_, *this, *plotter_)),
      history_(std::make_unique<HistoryPart>(ctx_, *this)),
      replay_(std::make_unique<ReplayPart>(ctx_, *this, *history_)),
      scanExport_(std::make_unique<ScanExportPart>(ctx_, *this, *plotter_)) {
    // The protocol gets a plain pointer and does not own the sink. activePoints_ is declared
    // before protocol_, so it is still there when the protocol is destroyed.
    protocol_->setTracePointsSink(activePoints_.get());
    // serialDevices is looked at on each call, not once here. While it is null the answer is a
    // default DeviceAccess.
    protocol_->setDeviceAccessLookup([this](const std::string& device) {
        return ctx_.serialDevices ? ctx_.serialDevices->access(device) : DeviceAccess{};
    });
    // Set after the parts are constructed, so a part's constructor must not count on finding the
    // protocol here.
    ctx_.commands = protocol_.get();
    // The controls have to exist before buildMenuTable, further down, enables those that have a
    // handler.
    buildMainForm(ctx_.form);
    // The handler captures this view, so the destructor has to take it off the graph again.
    ctx_.graph.setCursorChangedHandler([this](int cursor, double x, double y, bool tracking) {
        onCursorChanged(cursor, x, y, tracking);
    });
    buildMenuTable();
    // Every sweep shown as the live one is judged against the limit lines.
    history_->setSweepListener([this](const SweepView& sweep, HistoryPart::SweepOrigin origin) {
        // The flag tells the limits whether the sweep came from a replay rather than from the
        // instrument.
        limits_->sweepShown(sweep, origin == HistoryPart::SweepOrigin::Replay);
    });
}

// Takes off the handler that captured this view before the members are destroyed; a cursor change
// after that would otherwise call into a view that is gone.
CRFV520View::~CRFV520View() {
    ctx_.graph.setCursorChangedHandler({});
}

// Fills the three handler tables. Having an entry is what makes a menu command or a control count
// as built (menuEnabled, controlHandled), so a new command needs its line here to become
// available. It runs once, from the constructor, when the parts and the form exist.
void CRFV520View::buildMenuTable() {
    // This assignment replaces the whole map, so the entries added one at a time further down must
    // come after it.
    menuHandlers_ = {
        {AllReading, [this] { transfer_->onAllReading(); }},
        {AllSetting, [this] { transfer_->onAllSetting(); }},
        {Preset, [this] { transfer_->onPreset(); }},
        {Conversion, [this] { units_->onConversion(); }},
        {WriteEfUserData, [this] { userData_->writeEfUserData(); }},
        {WriteMfUserData, [this] { userData_->writeMfUserData(); }},
        {SaveData, [this] { saveTraceFile(); }},
        {LoadPc, [this] { loadTraceRecord(LoadPc); }},
        {LoadPcTraceOnly, [this] { loadTraceRecord(LoadPcTraceOnly); }},
        {LoadPcParamOnly, [this] { loadTraceRecord(LoadPcParamOnly); }},
        {LoadKva, [this] { loadTraceRecord(LoadKva); }},
        {LoadKvaTraceOnly, [this] { loadTraceRecord(LoadKvaTraceOnly); }},
        {LoadKvaParamOnly, [this] { loadTraceRecord(LoadKvaParamOnly); }},
        {KvaDataSave, [this] { saveInstrumentMemories(); }},
        {KvaDataDelete, [this] { deleteInstrumentMemories(); }},
        {Exit, [this] { ctx_.mainWindow.requestClose(); }},
        {HoldRun, [this] { acquisition_->onHoldRunMenu(); }},
        {AutoTune, [this] { acquisition_->onAutoTuneMenu(); }},
        {Remote, [this] { acquisition_->onRemoteMenu(); }},
        {DetailedTrace, [this] { acquisition_->onDetailedTraceMenu(); }},
        {MeasuringFunction, [this] { functions_->openMeasuringFunction(); }},
        {SpuriousFree, [this] { functions_->toggleSpuriousFree(); }},
        {MarkerToCf, [this] { markers_->onMarkerToCf(); }},
        {TraceSelect, [this] { zoom_->onTraceSelect(); }},
        {HardCopy, [this] { output_->openHardCopy(); }},
        {CaptureSave, [this] { output_->saveScreenCapture(); }},
        {CaptureClipboard, [this] { output_->copyScreenCapture(); }},
        {PrintWindow, [this] { output_->printWindow(); }},
        {Setup, [this] { shell_->openSetup(); }},
        {ColorEdit, [this] { shell_->openColourEditor(); }},
        {About, [this] { shell_->showAbout(); }},
        {HelpText, [this] { shell_->showHelp(); }},
        {StoreHoldToTrace, [this] { history_->onStoreHoldToTrace(); }},
        {Waterfall, [this] { history_->onWaterfall(); }},
        {WaterfallSettingsMenu, [this] { history_->onWaterfallSettings(); }},
        {Record, [this] { history_->onRecord(); }},
        {OpenRecording, [this] { replay_->onOpenRecording(); }},
        {EditLimitLines, [this] { limits_->onLimitLines(); }},
        {MarkerToWorst, [this] { limits_->onMarkerToWorst(); }},
        {ExportMhzCsv, [this] { scanExport_->onExport(ScanFormat::MhzCsv); }},
        {ExportWsmCsv, [this] { scanExport_->onExport(ScanFormat::WsmCsv); }},
    };
    // The limits judge the holds again whenever they change without a sweep.
    const std::pair<int, void (HistoryPart::*)()> holdCommands[] = {
        {MaxHold, &HistoryPart::onMaxHold},           {MinHold, &HistoryPart::onMinHold},
        {AverageHold, &HistoryPart::onAverage},       {AverageCount, &HistoryPart::onAverageCount},
        {RestartHolds, &HistoryPart::onRestartHolds},
    };
    // The member pointer is copied into each handler because holdCommands is a local array and is
    // gone once this function returns.
    for (const auto& hold : holdCommands)
        menuHandlers_[hold.first] = [this, command = hold.second] {
            (history_.get()->*command)();
            // Must follow the hold command, so that the limits judge the holds as the command left
            // them.
            limits_->holdsChanged();
        };
    // The four display commands share one method, which tells them apart by the id captured by
    // value here.
    for (int id : {MarkerDisplayBoth, MarkerDisplay1Only, MarkerDisplay2Only, MarkerDisplayNone})
        menuHandlers_[id] = [this, id] { markers_->onMarkerDisplay(id); };
    // The Hold/Run and Auto Tune boxes have their own methods, apart from those of the menu
    // commands, whereas the measuring function button and its menu command open the same thing.
    controlHandlers_[HoldRunCheck] = [this] { acquisition_->onHoldRunClicked(); };
    controlHandlers_[AutoTuneCheck] = [this] { acquisition_->onAutoTuneClicked(); };
    controlHandlers_[MeasuringFunctionButton] = [this] { functions_->openMeasuringFunction(); };
    // The band edits also share one method. The id says which edit was committed.
    for (int id : {BandCenterEdit, BandWidthEdit, ReferenceCenterEdit, ReferenceWidthEdit,
                   RatioEdit, XdbDownEdit})
        controlHandlers_[id] = [this, id] { bands_->onBandEditCommitted(id); };
    // p names the ControlPanel object itself, so the handlers that capture it by reference stay
    // valid after this function returns, for as long as panel_ keeps that object.
    ControlPanel& p = *panel_;
    const std::pair<int, Handler> panelHandlers[] = {
        {CenterEdit, [&p] { p.onCenterCommitted(); }},
        {SpanList, [&p] { p.onSpanSelected(); }},
        {RbwList, [&p] { p.onRbwSelected(); }},
        {RbwAutoCheck, [&p] { p.onAutoClicked(RbwAutoCheck); }},
        {VbwList, [&p] { p.onVbwSelected(); }},
        {VbwAutoCheck, [&p] { p.onAutoClicked(VbwAutoCheck); }},
        {ReferenceEdit, [&p] { p.onReferenceCommitted(); }},
        {OffsetEdit, [&p] { p.onOffsetCommitted(); }},
        {UnitList, [&p] { p.onUnitSelected(); }},
        {ScaleList, [&p] { p.onScaleSelected(); }},
        {SweepTimeList, [&p] { p.onSweepTimeSelected(); }},
        {SweepAutoCheck, [&p] { p.onAutoClicked(SweepAutoCheck); }},
        {DetectionList, [&p] { p.onDetectionSelected(); }},
        {CalculationList, [&p] { p.onCalculationSelected(); }},
        {NumberList, [&p] { p.onNumberSelected(); }},
        {ImpedanceList, [&p] { p.onImpedanceSelected(); }},
        {MarkerModeList, [&p] { p.onMarkerModeSelected(); }},
    };
    // Assigning by index overwrites an earlier handler for the same id. The insert calls below do
    // the opposite and keep the one already there, so an id listed twice would behave differently
    // depending on where it stands.
    for (const auto& [id, handler] : panelHandlers) controlHandlers_[id] = handler;
    // The up-down buttons report as scroll events (onScroll).
    scrollHandlers_[ReferenceUpDown] = [&p](ScrollAction a) { p.onReferenceStep(a); };
    scrollHandlers_[OffsetUpDown] = [&p](ScrollAction a) { p.onOffsetStep(a); };
    // The up-down buttons live in a table of their own, which the enabling loop at the end of this
    // function does not cover.
    for (const auto& [id, handler] : scrollHandlers_) ctx_.form.setEnabled(id, true);
    controlHandlers_.insert({
        {PeakButton, [this] { markers_->onPeak(); }},
        {NextPeakButton, [this] { markers_->onNext(); }},
        {PeakNormalRadio, [this] { markers_->onPeakSearchMode(0); }},
        {PeakZoneRadio, [this] { markers_->onPeakSearchMode(kPeakZone); }},
        {Marker1Radio, [this] { markers_->onSelectMarker(1); }},
        {Marker2Radio, [this] { markers_->onSelectMarker(2); }},
        {ZoneCenterEdit, [this] { markers_->onZoneCenterCommitted(); }},
        {ZoneWidthEdit, [this] { markers_->onZoneWidthCommitted(); }},
        {Marker1FrequencyEdit, [this] { markers_->onMarker1Committed(); }},
        {Marker2FrequencyEdit, [this] { markers_->onMarker2Committed(); }},
    });
    // The two scroll bars take their action and position from scrollAction_ and scrollPosition_,
    // because a control handler has no arguments. onScroll fills both before it routes the event.
    controlHandlers_.insert({
        {XZoomList, [this] { zoom_->onXZoom(); }},
        {YZoomList, [this] { zoom_->onYZoom(); }},
        {HorizontalScroll, [this] { zoom_->onHorizontalScroll(scrollAction_, scrollPosition_); }},
        {VerticalScroll, [this] { zoom_->onVerticalScroll(scrollAction_, scrollPosition_); }},
        {ActiveTraceList, [this] { zoom_->onActiveTrace(); }},
    });
    // The form starts with its input controls disabled; those with a handler
    // take input from the start.
    for (const auto& [id, handler] : controlHandlers_) ctx_.form.setEnabled(id, true);
}

// Input controls whose behaviour is later work stay disabled, whatever the
// transfers and the preset set for them.
void CRFV520View::holdUnbuiltControlsDisabled() {
    // setEnabled is called while the controls are being walked, so it may change a control's state
    // but must not add or remove controls.
    for (const auto& [id, c] : ctx_.form.controls()) {
        // These kinds take no input, so their enabled state is left as the other parts set it.
        switch (c.kind) {
            case ControlKind::Graph:
            case ControlKind::StaticText:
            case ControlKind::GroupBox:
            case ControlKind::Frame:
            case ControlKind::ReadOnlyEdit:
                continue;
            default:
                break;
        }
        // An enabled control without a handler is switched off; a disabled one that has a handler
        // is not switched on here. controlHandled is virtual, so a derived view can change which
        // controls count.
        if (c.enabled && !controlHandled(id)) ctx_.form.setEnabled(id, false);
    }
}

// Both steps in one go. A frame that wants to show itself in between calls the two itself, in this
// order.
void CRFV520View::firstUpdate() {
    showStartForm();
    connectAtStart();
}

void CRFV520View::showStartForm() {
    startup_->showStartForm();
    // The view options and the limit lines stand beside the settings file,
    // read with it.
    history_->start();
    // Runs after the start form is up, like the history's start above it.
    limits_->start();
}

void CRFV520View::connectAtStart() {
    startup_->connectAtStart();
    // The connection may have set enabled states, so the form is put in order as after a user
    // event.
    afterEvent();
}

// Runs at the end of a handled event, because the transfers and the preset may have enabled
// controls that have no handler. The up-down buttons are brought into step at the same time.
void CRFV520View::afterEvent() {
    holdUnbuiltControlsDisabled();
    panel_->syncUpDowns();
}
// The order matters: the replay puts the window back first, then the history stops, and the
// start-up part finishes last.
void CRFV520View::destroy() {
    // The settings of the instrument go to the file, not a recorded sweep's.
    replay_->close();
    history_->stop();
    startup_->destroy();
}
const std::string& CRFV520View::settingsWriteFailure() const {
    return startup_->settingsWriteFailure();
}

// Ends an open replay unless the id is listed as harmless to it. The menu flag picks the table, as
// commands and controls are listed apart. For example, MaxHold from the menu leaves the replay
// open, while Preset or LoadPc closes it before the command runs.
void CRFV520View::closeReplayFor(int id, bool menu) {
    if (!replay_->isOpen()) return;
    // A generic lambda, because the two tables are arrays of different lengths and so of different
    // types.
    const auto safe = [id](const auto& ids) {
        return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
    };
    // Closing is the default. A new command that leaves the instrument alone has to be added to
    // its table, or it will end the replay.
    if (menu ? safe(kReplayMenus) : safe(kReplayControls)) return;
    replay_->close();
}

// The common path for edits, lists, clicks and the scroll bars. The replay check comes before the
// handler, and afterEvent follows even when the id has no handler.
void CRFV520View::routeControl(int id) {
    closeReplayFor(id, false);
    if (auto it = controlHandlers_.find(id); it != controlHandlers_.end()) it->second();
    afterEvent();
}
void CRFV520View::onEditCommitted(int id) {
    routeControl(id);
}
void CRFV520View::onListSelected(int id) {
    routeControl(id);
}
void CRFV520View::onClicked(int id) {
    // A refused click ends here: it neither closes a replay nor reaches afterEvent.
    if (layout_->refusedControl(id)) return;
    routeControl(id);
}
void CRFV520View::onScroll(int id, ScrollAction action, int position) {
    // Stored before any routing, since the handlers of the scroll bars read these fields instead
    // of taking arguments.
    scrollAction_ = action;
    scrollPosition_ = position;
    // Up-down buttons take this branch and receive the action alone, not the position. Other ids
    // go on through routeControl.
    if (auto it = scrollHandlers_.find(id); it != scrollHandlers_.end()) {
        closeReplayFor(id, false);
        it->second(action);
        afterEvent();
        return;
    }
    routeControl(id);
}
void CRFV520View::onSize(int width, int height) {
    layout_->layoutView(width, height);
}

void CRFV520View::onMenu(int id) {
    // As with clicks, a refused command leaves an open replay as it is.
    if (layout_->refusedMenu(id)) return;
    // A command without a handler does nothing, so it does not close the replay either.
    if (menuHandlers_.count(id)) closeReplayFor(id, true);
    if (auto it = menuHandlers_.find(id); it != menuHandlers_.end()) it->second();
    afterEvent();
}

// Timer ids are the values of ViewTimer. An id that matches none of the cases runs no part, but
// afterEvent still follows.
void CRFV520View::onTimer(int id) {
    switch (static_cast<ViewTimer>(id)) {
        case ViewTimer::Startup:
            startup_->onStartupTimer();
            break;
        case ViewTimer::Accumulate:
            acquisition_->onAccumulateTimer();
            break;
        case ViewTimer::Completion:
            acquisition_->onCompletionTimer();
            break;
        case ViewTimer::ReplayTick:
            replay_->onTimer();
            break;
        case ViewTimer::RecordingFlush:
            history_->onFlushTimer();
            break;
    }
    afterEvent();
}

void CRFV520View::onPortInput() {
    acquisition_->onPortInput();
    // Received data can lead to changed enabled states, so the check is repeated here. The up-down
    // buttons are not synchronised on this path, unlike in afterEvent.
    holdUnbuiltControlsDisabled();
}

// The arguments are not needed: the readouts are refreshed as a whole, whichever cursor moved.
void CRFV520View::onCursorChanged(int, double, double, bool) {
    refreshMarkerReadouts();
}

void CRFV520View::onReplay(ReplayAction action, int value) {
    switch (action) {
        case ReplayAction::Position:
            // A negative position becomes sweep 0 before the cast; cast directly, -1 would turn
            // into the largest std::size_t value.
            replay_->onPosition(value < 0 ? 0 : static_cast<std::size_t>(value));
            break;
        case ReplayAction::Step:
            // The step keeps its sign, as -1 goes back one sweep.
            replay_->onStep(value);
            break;
        case ReplayAction::PlayPause:
            replay_->onPlayPause();
            break;
        case ReplayAction::Speed:
            replay_->onSpeed(value);
            break;
        case ReplayAction::ExportRange:
            replay_->onExportRange();
            break;
        case ReplayAction::Close:
            replay_->close();
            break;
    }
    afterEvent();
}

void CRFV520View::onWaterfallHover(int row, int column) {
    history_->hoverWaterfall(row, column);
}
void CRFV520View::onWaterfallClicked(int row) {
    history_->showWaterfallRow(row);
}
void CRFV520View::onWaterfallEscape() {
    history_->clearWaterfallRow();
}

void CRFV520View::keepLiveSweep() {
    // Passes on the protocol's latest parse, so it has to be called before another trace is
    // fetched.
    history_->takeLiveSweep(protocol_->lastTraceParse());
}

bool CRFV520View::menuEnabled(int id) const {
    return menuHandlers_.count(id) != 0;
}
bool CRFV520View::controlHandled(int id) const {
    // The up-down buttons are found in the scroll table alone, so both tables must be asked, or
    // holdUnbuiltControlsDisabled would switch those buttons off.
    return controlHandlers_.count(id) != 0 || scrollHandlers_.count(id) != 0;
}

// From here on most operations just forward to the part that does the work. Parts should call the
// virtual ones through the view, not the other part directly, so that an override in a derived
// view takes effect.
void CRFV520View::readAllSettings() {
    transfer_->readAllSettings();
}
void CRFV520View::sendAllSettings() {
    transfer_->sendAllSettings();
}
void CRFV520View::presetSettings() {
    startup_->presetSettings();
}
void CRFV520View::readWriteSettingsFile(int direction) {
    startup_->readWriteSettingsFile(direction);
}
void CRFV520View::refreshMeasurementPanel() {
    functions_->refreshMeasurementPanel();
}
void CRFV520View::placeChannelPowerCursors() {
    bands_->placeChannelPowerCursors();
}
void CRFV520View::placeAdjacentChannelCursors() {
    bands_->placeAdjacentChannelCursors();
}
void CRFV520View::placeOccupiedBandwidthCursors() {
    bands_->placeOccupiedBandwidthCursors();
}
void CRFV520View::placePeakZoneCursors() {
    markers_->placePeakZoneCursors();
}
void CRFV520View::refreshMarkerReadouts() {
    markers_->refreshMarkerReadouts();
}
void CRFV520View::showTraceUnits() {
    units_->showTraceUnits();
}
void CRFV520View::showSettingUnits() {
    units_->showSettingUnits();
}
void CRFV520View::acquireTrace() {
    acquisition_->acquireTrace();
}
void CRFV520View::refreshEdgeLabels() {
    zoom_->refreshEdgeLabels();
}

void CRFV520View::plotAcquiredTrace() {
    // The fetched trace is stored first, because the loop below draws from what is stored.
    plotter_->storeAcquiredTrace();
    // Runs from 0, the live trace, through kStoredTraces inclusive. plotTrace(0) also redraws the
    // holds and has the limits judge the trace, which happens once per acquired trace.
    for (int k = 0; k <= kStoredTraces; ++k) plotTrace(k);
    if (ctx_.settings.peakSearchMode == kPeakZone) placePeakZoneCursors();
}

void CRFV520View::applyTraceSelection() {
    zoom_->applyTraceSelection();
}
// A stored trace, k of 1 or more, is just plotted; the live trace, k of 0, brings the holds and
// the limits along.
void CRFV520View::plotTrace(int k) {
    plotter_->plotTrace(k);
    // The holds lie over the live trace and follow it; the limits judge the
    // live trace as drawn.
    if (k == 0) {
        history_->drawHolds();
        limits_->liveTraceDrawn();
    }
}

void CRFV520View::startExchange() {
    transfer_->startExchange();
}

void CRFV520View::showOwnSettingsAtStart() {
    // Goes to the transfer part's method of this name, not to the view's own showStartForm, which
    // also starts the history and the limits.
    transfer_->showStartForm();
}
void CRFV520View::applyDisplayColours() {
    // The rfv:: is needed: without it the name would find this member function, which takes no
    // arguments, and the call would not compile.
    rfv::applyDisplayColours(ctx_.graph, ctx_.options);
}
void CRFV520View::applyModelLists() {
    panel_->applyModelLists();
}
void CRFV520View::rederiveBandSettings() {
    bands_->rederiveBandSettings();
}
void CRFV520View::followFrequencyChange() {
    panel_->followFrequencyChange();
}
void CRFV520View::redrawBandCursors() {
    bands_->redrawBandCursors();
}
void CRFV520View::switchToHold() {
    acquisition_->switchToHold();
}
void CRFV520View::pauseCapture() {
    acquisition_->pauseCapture();
}
void CRFV520View::resumeCapture() {
    acquisition_->resumeCapture();
}
void CRFV520View::restartAcquisitionTimer() {
    acquisition_->restartAcquisitionTimer();
}
void CRFV520View::updateFieldStrengthCorrection() {
    units_->updateFieldStrengthCorrection();
}
std::optional<int> CRFV520View::referenceForTrace(int level) {
    return units_->referenceForTrace(level);
}

void CRFV520View::saveTraceFile() {
    pcFiles_->saveTraceFile();
}
void CRFV520View::loadTraceRecord(int command) {
    // Relies on the load commands being numbered in a row. With the ids given in the header, 32812
    // goes to the instrument memories and 32815 to the PC files, while 32817 matches neither range
    // and is ignored.
    if (command >= LoadKva && command <= LoadKvaParamOnly)
        memories_->loadTraceRecord(command);
    else if (command >= LoadPc && command <= LoadPcParamOnly)
        pcFiles_->loadTraceRecord(command);
}
void CRFV520View::saveInstrumentMemories() {
    memories_->saveInstrumentMemories();
}
void CRFV520View::deleteInstrumentMemories() {
    memories_->deleteInstrumentMemories();
}
int CRFV520View::findPeak(int r) {
    return markers_->findPeak(r);
}
// Calls the virtual operations, so overrides apply. A measuring mode other than these three places
// no cursors.
void CRFV520View::placeBandCursors() {
    switch (ctx_.settings.measurementMode) {
        case MeasCp:
            placeChannelPowerCursors();
            break;
        case MeasAcp:
            placeAdjacentChannelCursors();
            break;
        case MeasObw:
            placeOccupiedBandwidthCursors();
            break;
        default:
            break;
    }
}

}  // namespace rfv
