#pragma once
// The main form's behaviour: owns the shared context and the subsystem parts,
// and routes control, menu, timer, scroll, size and cursor events to them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/view_context.h"

namespace rfv {

class TracePlotter;
class Acquisition;
class CommandProtocol;
class ActiveTracePoints;
class SettingsTransfer;
class StartupSequence;
class LevelUnitsPart;
class UserDataCommands;
class PcFiles;
class InstrumentMemories;
class MeasuringFunctions;
class MeasurementBands;
class ControlPanel;
class MarkersPart;
class ZoomPart;
class OutputCommands;
class ShellDialogs;
class WindowLayoutPart;
class LimitLinesPart;
class HistoryPart;
class ReplayPart;
class ScanExportPart;

enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Track, Position, End };

// What the replay window reports: a new slider position (value: the sweep),
// a step (value: +1 or -1), play or pause, a speed (value: 1, 4, 16), Export
// Range, and that it was closed.
enum class ReplayAction { Position, Step, PlayPause, Speed, ExportRange, Close };

class CRFV520View {
public:
    explicit CRFV520View(const ViewSeams& seams);
    virtual ~CRFV520View();
    CRFV520View(const CRFV520View&) = delete;
    CRFV520View& operator=(const CRFV520View&) = delete;

    ViewContext& context() { return ctx_; }
    const ViewContext& context() const { return ctx_; }

    // Life cycle, called by the frame. The first update is the start form,
    // then the connection; a frame that shows itself between the two opens
    // on the PC's own settings while the instrument is being asked.
    void firstUpdate();
    void showStartForm();
    void connectAtStart();
    void destroy();
    // After destroy(): the message shown when the settings could not be
    // written, empty when they were (the program then ends with a failure).
    const std::string& settingsWriteFailure() const;

    // User events from the desktop (the models already hold the new value).
    void onEditCommitted(int id);
    void onListSelected(int id);
    void onClicked(int id);
    void onScroll(int id, ScrollAction action, int position);
    void onSize(int width, int height);
    void onMenu(int id);
    void onTimer(int id);
    // Bytes wait on the serial port (PortInputWatch).
    void onPortInput();
    void onCursorChanged(int cursor, double x, double y, bool tracking);
    void onReplay(ReplayAction action, int value = 0);
    // The waterfall's window: the pointer over a row and column (a row below
    // 0: it left), a click on a row, Escape.
    void onWaterfallHover(int row, int column);
    void onWaterfallClicked(int row);
    void onWaterfallEscape();

    // Whether the menu command has behaviour yet; the desktop disables it when not.
    bool menuEnabled(int id) const;
    // Whether the control's user events have a handler yet. A control without
    // one is kept disabled whatever the operations set.
    virtual bool controlHandled(int id) const;

    // Own overridable operations, in their fixed order.
    virtual void readAllSettings();
    virtual void sendAllSettings();
    virtual void presetSettings();
    virtual void readWriteSettingsFile(int direction);
    virtual void refreshMeasurementPanel();
    virtual void placeChannelPowerCursors();
    virtual void placeAdjacentChannelCursors();
    virtual void placeOccupiedBandwidthCursors();
    virtual void placePeakZoneCursors();
    virtual void refreshMarkerReadouts();
    virtual void showTraceUnits();
    virtual void showSettingUnits();
    virtual void acquireTrace();
    virtual void refreshEdgeLabels();
    virtual void plotAcquiredTrace();
    virtual void applyTraceSelection();
    virtual void plotTrace(int k);

    // Further operations other parts call. Those of later work do nothing yet.
    void startExchange();
    // The form on the PC's own settings before the start-up exchange.
    void showOwnSettingsAtStart();
    void applyDisplayColours();
    void applyModelLists();
    // The CP and ACP band frequencies again from where their bands stand on
    // the graph, after a change of center frequency or span.
    virtual void rederiveBandSettings();
    // What follows a new center frequency or span on the graph.
    virtual void followFrequencyChange();
    // The band cursors again after a zoom or scroll; nothing is sent.
    virtual void redrawBandCursors();
    // Running to Hold: the outstanding capture is ended first. Every switch
    // from Run to Hold (the Hold/Run box, Auto Tune, the measuring functions
    // and the loads that stop acquisition) goes through this.
    virtual void switchToHold();
    // Graph X of peak r (0 the highest) on the live trace, or -1 for none.
    virtual int findPeak(int r);
    virtual void pauseCapture();
    virtual void resumeCapture();
    virtual void restartAcquisitionTimer();
    // Recomputes the antenna-factor or probe correction of the EF or MF mode.
    virtual void updateFieldStrengthCorrection();
    // A reference level in the unit the active trace's kind implies; nothing
    // for kinds without a unit.
    std::optional<int> referenceForTrace(int level);
    // The trace just fetched goes into the sweep history when it came whole.
    void keepLiveSweep();

    // The sweep history with the holds, the waterfall and the recording, and
    // the replay of a recording.
    HistoryPart& history() { return *history_; }
    const HistoryPart& history() const { return *history_; }
    ReplayPart& replay() { return *replay_; }
    const ReplayPart& replay() const { return *replay_; }

    // PC data files and instrument memories. The load command is 32811 to
    // 32813 (an instrument memory) or 32814 to 32816 (a PC file).
    void saveTraceFile();
    void loadTraceRecord(int command);
    void saveInstrumentMemories();
    void deleteInstrumentMemories();
    // The band cursors of the current measuring function (CP, ACP or OBW).
    void placeBandCursors();

    // The limit lines, their check of each sweep and its status text.
    LimitLinesPart& limitLines() { return *limits_; }
    const LimitLinesPart& limitLines() const { return *limits_; }

private:
    using Handler = std::function<void()>;
    void buildMenuTable();
    void holdUnbuiltControlsDisabled();
    void routeControl(int id);
    void afterEvent();
    // A command that needs the instrument ends a replay first.
    void closeReplayFor(int id, bool menu);

    ViewContext ctx_;
    std::unique_ptr<ActiveTracePoints> activePoints_;
    std::unique_ptr<CommandProtocol> protocol_;
    std::unique_ptr<TracePlotter> plotter_;
    std::unique_ptr<SettingsTransfer> transfer_;
    std::unique_ptr<StartupSequence> startup_;
    std::unique_ptr<Acquisition> acquisition_;
    std::unique_ptr<LevelUnitsPart> units_;
    std::unique_ptr<UserDataCommands> userData_;
    std::unique_ptr<PcFiles> pcFiles_;
    std::unique_ptr<InstrumentMemories> memories_;
    std::unique_ptr<MeasuringFunctions> functions_;
    std::unique_ptr<MeasurementBands> bands_;
    std::unique_ptr<ControlPanel> panel_;
    std::unique_ptr<MarkersPart> markers_;
    std::unique_ptr<ZoomPart> zoom_;
    std::unique_ptr<OutputCommands> output_;
    std::unique_ptr<ShellDialogs> shell_;
    std::unique_ptr<WindowLayoutPart> layout_;
    std::unique_ptr<LimitLinesPart> limits_;
    std::unique_ptr<HistoryPart> history_;
    std::unique_ptr<ReplayPart> replay_;
    std::unique_ptr<ScanExportPart> scanExport_;
    std::map<int, Handler> menuHandlers_;
    std::map<int, Handler> controlHandlers_;
    std::map<int, std::function<void(ScrollAction)>> scrollHandlers_;
    // The scroll event being handled.
    ScrollAction scrollAction_ = ScrollAction::End;
    int scrollPosition_ = 0;
};

}  // namespace rfv
