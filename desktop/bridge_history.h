#pragma once
// The sweep history, core to window: the waterfall's rows as the window draws
// them, and the replay window's state. What the user does there goes back as
// events of the view.
//
//   core thread                                 window thread
//   CoreHistory: while the waterfall is   ──▶   WindowHistory: the graph's waterfall
//   shown, each new sweep as one coloured       takes one row into its ring, or every
//   row and its ring slot; every row anew       row anew, or goes
//   when it is shown, on a new segment and
//   after new settings; hidden in the View
//   menu and in the small layout
//   the replay's position, speed and texts──▶   the replay window shows them, and
//                                               closes when the replay ends
//   the pointer over a row, a click, Esc  ◀──   the row the window showed, of the
//   (the row as the core has it now)            newest sweep it knew
//   the replay window's controls          ◀──
#include <QPointer>
#include <cstdint>
#include <vector>

#include "desktop/replay_window.h"
#include "desktop/waterfall_plot.h"
#include "history/waterfall.h"

class QWidget;

namespace rfv {

class CoreEnd;
class CRFV520View;
class GraphWidget;
class WindowEnd;

// The window's half. Everything here runs on the window's thread.
class WindowHistory {
public:
    explicit WindowHistory(WindowEnd& end) : end_(end) {}
    WindowHistory(const WindowHistory&) = delete;
    WindowHistory& operator=(const WindowHistory&) = delete;

    // The main window: the waterfall is drawn in its graph, the replay
    // window stands over it.
    void setWindow(QWidget* frame);

    // From the core.
    void showWaterfall(const WaterfallPicture& picture);
    void addWaterfallRow(const WaterfallRowColours& row, const WaterfallExtent& extent);
    void showReplay(const ReplayCopy& state);

    ReplayWindow* replayWindow() const { return replay_; }

private:
    WindowEnd& end_;
    QPointer<QWidget> frame_;
    QPointer<GraphWidget> graph_;
    QPointer<ReplayWindow> replay_;
};

// The core's half. Everything here runs on the core's thread.
class CoreHistory {
public:
    // A level the instrument did not deliver.
    static constexpr PaletteColour kMissing = 0x00404040;

    explicit CoreHistory(CoreEnd& end) : end_(end) {}
    CoreHistory(const CoreHistory&) = delete;
    CoreHistory& operator=(const CoreHistory&) = delete;

    void attach(CRFV520View& view);
    void detach();
    // After each event: the waterfall shown or hidden (the View menu, the
    // window's layout).
    void afterEvent();

    // The window's row of the newest sweep it knew, as the core's row now.
    static int rowNow(const CRFV520View& view, std::uint64_t windowNewest, int row);

private:
    bool shownNow() const;
    WaterfallRowColours colouredRow(int row) const;
    WaterfallExtent extent() const;
    void sendPicture();
    void sendRow();
    void sendReplay();

    CoreEnd& end_;
    CRFV520View* view_ = nullptr;
    bool shown_ = false;
};

}  // namespace rfv
