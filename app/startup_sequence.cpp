#include "app/startup_sequence.h"

#include <algorithm>

#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "model/printable_text.h"

namespace rfv {

namespace {
constexpr int kPortSettleMs = 200;
constexpr int kStartupTimerMs = 1;
}  // namespace

void StartupSequence::showStartForm() {
    view_.presetSettings();
    view_.readWriteSettingsFile(0);
    ctx_.link.setPortMap(ctx_.settingsStore.readPortMap().map);
    view_.showOwnSettingsAtStart();
    // Until the start-up exchange has ended (a slow instrument takes seconds).
    if (const std::string device = ctx_.link.device(); !device.empty())
        ctx_.status.setText(
            StatusField::Link,
            "Connecting to " + std::string(modelName(ctx_.options.model)) + " on " + device + "…");
}

void StartupSequence::connectAtStart() {
    ctx_.link.openPort();
    ctx_.link.busyWait(kPortSettleMs);
    view_.startExchange();
    ctx_.timers.start(static_cast<int>(ViewTimer::Startup), kStartupTimerMs);
}

void StartupSequence::onStartupTimer() {
    ctx_.timers.stop(static_cast<int>(ViewTimer::Startup));
    ctx_.display.startPhase = false;
    if (ctx_.display.settingsFileAvailable == 0) {
        ctx_.dialogs.messageBox("A required file is not found.", "Starting error",
                                MessageIcon::Error);
        ctx_.mainWindow.requestClose();
        return;
    }
    switch (ctx_.options.startWindowSize) {
        case 1:
            ctx_.mainWindow.setShowState(ShowState::Maximized);
            break;
        case 2:
            ctx_.mainWindow.setShowState(ShowState::Minimized);
            break;
        default:
            break;
    }
    view_.restartAcquisitionTimer();
}

void StartupSequence::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // No timer may fire into a closing view, the start-up one included.
    ctx_.timers.stop(static_cast<int>(ViewTimer::Accumulate));
    ctx_.timers.stop(static_cast<int>(ViewTimer::Startup));
    ctx_.timers.stop(static_cast<int>(ViewTimer::Completion));
    ctx_.link.closePort();
    if (ctx_.display.settingsFileAvailable == 1) view_.readWriteSettingsFile(1);
}

void StartupSequence::readWriteSettingsFile(int direction) {
    // The Detailed Trace item keeps its state in its check mark.
    if (direction != 0) ctx_.options.detailedTrace = ctx_.menu.checked(DetailedTrace) ? 1 : 0;
    StoreResult r = direction == 0 ? ctx_.settingsStore.read(ctx_.settings, ctx_.options)
                                   : ctx_.settingsStore.write(ctx_.settings, ctx_.options);
    if (r != StoreResult::CannotOpen) return;
    ctx_.display.settingsFileAvailable = 0;
    if (direction == 0) return;  // start-up says so itself, and ends the program
    // The settings of this run would be lost without a word.
    writeFailure_ =
        "The settings could not be saved to " + printableText(ctx_.settingsStore.location());
    if (const std::string why = ctx_.settingsStore.lastError(); !why.empty())
        writeFailure_ += ": " + why;
    ctx_.dialogs.messageBox(writeFailure_, "Write error", MessageIcon::Warning);
}

void StartupSequence::presetSettings() {
    presetAnalyzerSettings(ctx_.settings);
    presetAppOptions(ctx_.options);
    presetLinkState(ctx_.linkState);
    presetUserCorrectionTables(ctx_.userTables);

    TraceSet& t = ctx_.traces;
    presetTraceSet(t);
    std::fill(std::begin(ctx_.liveTrace.recordPoints), std::end(ctx_.liveTrace.recordPoints),
              std::uint8_t{0});
    // The stored plots follow the preset traces: empty, only trace 1 shown.
    for (int k = 1; k <= kStoredTraces; ++k) {
        ctx_.graph.setPlotData(k + 1, {});
        ctx_.graph.setPlotVisible(k + 1, t.traceViewed[static_cast<std::size_t>(k)]);
    }
    ctx_.form.select(ActiveTraceList, t.activeTrace - 1);

    DisplayState& d = ctx_.display;
    d.smallLayout = 0;
    d.settingsFileAvailable = 1;
    ctx_.settingsStore.presetAvailability();
    // Back to x1 in both directions, the lists and bars with it; the scroll
    // position of the last zoom-off is kept.
    const int savedXScroll = d.zoom.savedXScroll;
    d.zoom = ZoomState{};
    d.zoom.savedXScroll = savedXScroll;
    ctx_.form.select(XZoomList, 0);
    ctx_.form.select(YZoomList, 0);
    ctx_.form.setVisible(HorizontalScroll, false);
    ctx_.form.setVisible(VerticalScroll, false);
    d.selectedMarker = 1;
    d.memoryStartNumber = 0;
    d.memoryEndNumber = 99;

    ctx_.form.setRange(ReferenceUpDown, -123, 204);
    ctx_.form.setRange(OffsetUpDown, 0, 1000);
}

}  // namespace rfv
