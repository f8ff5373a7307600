/*
 * Moves sweep rows and replay state from the core's thread to the window's, and the user's
 * gestures back. CoreHistory listens to the view, copies what changed into plain values and posts
 * them through its end; WindowHistory draws from those copies. A gesture carries the id of the
 * newest sweep the window had, since more sweeps may have come in before the core handles it. The
 * flag shown_ decides whether rows are sent at all, so afterEvent() has to run after whatever may
 * change it.
 */
#include "desktop/bridge_history.h"

#include <QWidget>

#include "app/history_part.h"
#include "app/replay_part.h"
#include "desktop/form_widget.h"
#include "desktop/graph_widget.h"
#include "desktop/thread_bridge.h"

namespace rfv {

// ---- the window's half ----

void WindowHistory::setWindow(QWidget* frame) {
    frame_ = frame;
    graph_ = frame ? frame->findChild<GraphWidget*>() : nullptr;
    // Without a graph no handler is set, and the waterfall methods below do nothing; the replay
    // window does not depend on it.
    if (!graph_) return;
    GraphWaterfall& w = graph_->waterfall();
    w.hovered = [this](std::uint64_t newest, int row, int column) {
        end_.events().toView([newest, row, column](CRFV520View& v) {
            // A negative row must not reach rowNow(), which would shift it: -1 with two newer
            // sweeps would come out as row 1.
            v.onWaterfallHover(row < 0 ? -1 : CoreHistory::rowNow(v, newest, row), column);
        });
    };
    w.clicked = [this](std::uint64_t newest, int row) {
        end_.events().toView([newest, row](CRFV520View& v) {
            v.onWaterfallClicked(CoreHistory::rowNow(v, newest, row));
        });
    };
    graph_->setOverlayEscape(
        [this] { end_.events().toView([](CRFV520View& v) { v.onWaterfallEscape(); }); });
}

void WindowHistory::showWaterfall(const WaterfallPicture& picture) {
    if (graph_) graph_->waterfall().show(picture);
    if (graph_) graph_->replot(QCustomPlot::rpQueuedReplot);
}

void WindowHistory::addWaterfallRow(const WaterfallRowColours& row, const WaterfallExtent& extent) {
    if (!graph_) return;
    graph_->waterfall().addRow(row, extent);
    graph_->replot(QCustomPlot::rpQueuedReplot);
}

void WindowHistory::showReplay(const ReplayCopy& state) {
    if (!state.open) {
        // Gone at once: a recording opened next gets a window of its own.
        if (ReplayWindow* r = replay_) {
            // Emptied before the close, because deleteLater() leaves the object alive until the
            // event loop runs and replayWindow() should no longer return it.
            replay_.clear();
            r->closeQuietly();
            r->deleteLater();
        }
        return;
    }
    // Comes after the closed case, so a replay window can still be taken down while the bridge is
    // closing, but none is opened or updated.
    if (end_.closing()) return;
    if (!replay_) {
        replay_ = new ReplayWindow(
            [this](ReplayAction action, int value) {
                end_.events().toView(
                    [action, value](CRFV520View& v) { v.onReplay(action, value); });
            },
            frame_);
        // When the user closes the window it deletes itself and the QPointer turns null, so a
        // later open state builds a new one.
        replay_->setAttribute(Qt::WA_DeleteOnClose);
        replay_->showState(state);
        replay_->placeUnder(frame_);
        replay_->show();
        return;
    }
    replay_->showState(state);
}

// ---- the core's half ----

void CoreHistory::attach(CRFV520View& view) {
    view_ = &view;
    view.history().setWaterfallListener([this](HistoryPart::WaterfallChange c) {
        if (!shown_) return;
        if (c == HistoryPart::WaterfallChange::Row)
            sendRow();
        else
            sendPicture();
    });
    view.replay().setListener([this] { sendReplay(); });
    // Sends the first picture if the waterfall is already shown; the listener alone would wait for
    // the next change.
    afterEvent();
}

// The listeners capture this object, so they are taken off the view before the pointer to it is
// dropped. A second call returns at once.
void CoreHistory::detach() {
    if (!view_) return;
    view_->history().setWaterfallListener({});
    view_->replay().setListener({});
    view_ = nullptr;
}

bool CoreHistory::shownNow() const {
    return view_ && view_->history().waterfallShown() && !view_->context().display.smallLayout;
}

// Posts only when the flag flips. On hiding, sendPicture() sends a picture with shown false and no
// rows.
void CoreHistory::afterEvent() {
    const bool shown = shownNow();
    if (shown == shown_) return;
    shown_ = shown;
    sendPicture();
}

// Adds the sweeps that have arrived since to the window's row. If the window knew sweep 40 as its
// newest and the core now has 42, row 3 becomes 3 + 2 = 5. The answer is -1 when there is no
// newest sweep, when it is older than the one the window knew, or when the row has moved past
// kRowsMax.
int CoreHistory::rowNow(const CRFV520View& view, std::uint64_t windowNewest, int row) {
    const SweepView newest = view.history().waterfall().row(0);
    if (!newest.valid() || newest.id < windowNewest) return -1;
    const std::uint64_t now = row + (newest.id - windowNewest);
    return now > std::uint64_t(WaterfallSettings::kRowsMax) ? -1 : int(now);
}

WaterfallRowColours CoreHistory::colouredRow(int row) const {
    const WaterfallModel& w = view_->history().waterfall();
    WaterfallRowColours r;
    r.slot = w.slotOfRow(row);
    // Sized before the call, to one colour per column.
    r.colours.resize(std::size_t(w.columns()));
    w.colourRow(row, r.colours, kMissing);
    return r;
}

WaterfallExtent CoreHistory::extent() const {
    const WaterfallModel& w = view_->history().waterfall();
    WaterfallExtent e;
    e.rowCount = w.rowCount();
    // A negative slot from the model goes out as 0.
    e.newestSlot = std::max(0, w.slotOfRow(0));
    e.newestId = w.row(0).id;
    e.description = w.description();
    return e;
}

void CoreHistory::sendPicture() {
    WaterfallPicture p;
    p.shown = shown_;
    if (view_ && shown_) {
        const WaterfallModel& w = view_->history().waterfall();
        p.slotCount = w.settings().rows;
        p.columns = w.columns();
        // Without a shape the frequencies keep their defaults.
        if (const SweepShape* s = w.shape()) {
            p.centerHz = s->centerHz;
            p.hzPerPoint = s->hzPerPoint;
        }
        p.rows.reserve(std::size_t(w.rowCount()));
        // Row 0, the newest, goes first.
        for (int r = 0; r < w.rowCount(); ++r) p.rows.push_back(colouredRow(r));
        p.extent = extent();
    }
    end_.toWindow([p = std::move(p)](WindowEnd& w) { w.history().showWaterfall(p); });
}

void CoreHistory::sendRow() {
    if (!view_) return;
    // Both captures are evaluated here on the core's thread, so the lambda does not touch the
    // model later.
    end_.toWindow([row = colouredRow(0), e = extent()](WindowEnd& w) {
        w.history().addWaterfallRow(row, e);
    });
}

void CoreHistory::sendReplay() {
    if (!view_) return;
    const ReplayPart& r = view_->replay();
    ReplayCopy c;
    c.open = r.isOpen();
    // A closed replay sends only the open flag, which is enough for showReplay() to take its
    // window down.
    if (c.open) {
        const ReplayModel& m = r.model();
        c.title = r.title();
        c.position = m.position();
        c.count = m.count();
        c.playing = m.playing();
        c.speed = m.speed();
        c.time = m.timeText();
        c.segment = m.segmentText();
        c.sweep = m.positionText();
    }
    end_.toWindow([c = std::move(c)](WindowEnd& w) { w.history().showReplay(c); });
}

}  // namespace rfv
