/*
 * Keeps the window's models in step with the core's by posting a copy of each change, and sends
 * user writes and drags back as events. Both threads write the same controls, so WindowModels
 * counts what is still on its way to the core: a control or cursor with a count ignores ordinary
 * copies, and a pending size holds back placements. Each count needs its answer from the core, an
 * acknowledgement or a layout, to come down again.
 */
#include "desktop/bridge_models.h"

#include "app/rfv520_view.h"
#include "desktop/main_menu.h"
#include "desktop/thread_bridge.h"

namespace rfv {

// ---- the window's half ----

void WindowModels::take(const FormModel& form, const GraphControl& graph, const MenuModel& menu,
                        const StatusModel& status) {
    form_ = form;
    // Cleared straight after the copy, here and for the models below, so that changes on the
    // window's side do not call a listener set on the core's.
    form_.setListener(nullptr);
    form_.setUserListener(
        [this](int id, ControlChange what) { end_.events().userWrote(id, what); });
    graph_ = graph;
    graph_.setListener(nullptr);
    // The cursor's third argument is not passed on; the event carries x and the tracking flag.
    graph_.setCursorChangedHandler([this](int cursor, double x, double, bool tracking) {
        end_.events().userDragged(cursor, x, tracking);
    });
    menu_ = menu;
    menu_.setListener(nullptr);
    status_ = status;
    status_.setListener(nullptr);
}

void WindowModels::applyControl(const ControlState& state) {
    if (controlsInFlight_.count(state.id)) return;  // the acknowledgement brings it
    const ControlState* shown = form_.find(state.id);
    if (sizesInFlight_ > 0 && shown) {
        // Placed for an older size: the layout of the last one brings where it stands.
        ControlState placed = state;
        // Text, colour and the rest are taken from the core; only position and visibility stay as
        // the window has them.
        placed.rect = shown->rect;
        placed.visible = shown->visible;
        form_.replace(placed);
        return;
    }
    // A control the window does not know yet also arrives here, even with a size pending, as it
    // has no placement to keep.
    form_.replace(state);
}

void WindowModels::followSize(int width, int height) {
    // Counts one expected applyLayout() for each call, whether or not the controls are placed
    // early below.
    ++sizesInFlight_;
    // At once where the core will place it while its layout stays the large
    // one; whether it does is the core's to decide.
    if (!coreSmall_ && width >= kLargeLayoutMinWidth && height >= kLargeLayoutMinHeight)
        placeLargeLayout(form_, width, height, 0, laidOut_);
}

// Only the answer to the last pending size places anything. With three sizes on their way the
// count goes 3, 2, 1, 0, and the first two layouts leave the controls alone.
void WindowModels::applyLayout(const LayoutCopy& layout) {
    // The test keeps the count from going below zero when a layout comes that followSize() did not
    // announce.
    if (sizesInFlight_ > 0) --sizesInFlight_;
    // Taken even from a layout that is otherwise skipped, because followSize() reads it for the
    // next size.
    coreSmall_ = layout.small;
    if (sizesInFlight_ > 0) return;  // a later size is on its way
    laidOut_ = {layout.width, layout.height};
    for (const LayoutCopy::Placement& p : layout.placements) {
        // Its acknowledgement replaces the whole state, placement included.
        if (controlsInFlight_.count(p.id)) continue;
        form_.setRect(p.id, p.rect);
        form_.setVisible(p.id, p.visible);
    }
}

// Takes the core's state once the last pending write is answered. After two quick writes the count
// is 2: the first acknowledgement lowers it to 1 and is dropped, the second brings it to 0 and is
// shown. With no count the state is taken directly.
void WindowModels::acknowledgeControl(const ControlState& state) {
    auto it = controlsInFlight_.find(state.id);
    if (it != controlsInFlight_.end() && --it->second > 0) return;
    // The entry has to go, not just reach zero: applyControl() tests whether it exists.
    if (it != controlsInFlight_.end()) controlsInFlight_.erase(it);
    form_.replace(state);
}

void WindowModels::applyPlot(int n, const GraphControl::Plot& plot) {
    graph_.replacePlot(n, plot);
}

void WindowModels::applyAxis(int axis, const GraphControl::AxisState& state,
                             const GraphControl::XLabels& labels) {
    graph_.replaceAxis(axis, state);
    graph_.setXLabels(labels);
}

void WindowModels::applyCursor(int n, const GraphControl::Cursor& cursor) {
    if (cursorsInFlight_.count(n)) return;
    graph_.replaceCursor(n, cursor);
}

// Counts down as acknowledgeControl() does, so a cursor does not jump back to an earlier point of
// a drag.
void WindowModels::acknowledgeCursor(int n, const GraphControl::Cursor& cursor) {
    auto it = cursorsInFlight_.find(n);
    if (it != cursorsInFlight_.end() && --it->second > 0) return;
    if (it != cursorsInFlight_.end()) cursorsInFlight_.erase(it);
    graph_.replaceCursor(n, cursor);
}

// ---- the core's half ----

void CoreModels::attach(ViewContext& ctx) {
    // The listeners hold references to the models in ctx, so detach() must run before those go
    // away. Each copy is made here, on the core's thread, before the lambda is posted.
    ctx.form.setListener([this, &form = ctx.form](int id, ControlChange) {
        if (const ControlState* c = form.find(id))
            end_.toWindow([copy = *c](WindowEnd& w) { w.models().applyControl(copy); });
    });
    ctx.graph.setListener([this, &graph = ctx.graph](GraphControl::Change what, int index) {
        switch (what) {
            case GraphControl::Change::Plot:
                end_.toWindow([index, copy = graph.plot(index)](WindowEnd& w) {
                    w.models().applyPlot(index, copy);
                });
                break;
            case GraphControl::Change::Axis:
                // The X axis's tick labels come with it.
                end_.toWindow([index, copy = graph.axis(index), labels = graph.xLabels()](
                                  WindowEnd& w) { w.models().applyAxis(index, copy, labels); });
                break;
            case GraphControl::Change::Cursor:
                end_.toWindow([index, copy = graph.cursor(index)](WindowEnd& w) {
                    w.models().applyCursor(index, copy);
                });
                break;
            case GraphControl::Change::Background:
                end_.toWindow([c = graph.backgroundColour()](WindowEnd& w) {
                    w.models().applyBackground(c);
                });
                break;
        }
    });
    ctx.menu.setListener([this, &menu = ctx.menu](int id) {
        end_.toWindow(
            [id, on = menu.checked(id)](WindowEnd& w) { w.models().applyMenuCheck(id, on); });
    });
    ctx.status.setListener([this, &status = ctx.status](StatusField field) {
        end_.toWindow([field, kind = status.kind(field), text = status.text(field)](WindowEnd& w) {
            w.models().applyStatus(field, kind, text);
        });
    });
}

void CoreModels::detach(ViewContext& ctx) {
    ctx.form.setListener(nullptr);
    ctx.graph.setListener(nullptr);
    ctx.menu.setListener(nullptr);
    ctx.status.setListener(nullptr);
}

void CoreModels::acknowledgeControl(const FormModel& form, int id) {
    if (const ControlState* c = form.find(id))
        end_.toWindow([copy = *c](WindowEnd& w) { w.models().acknowledgeControl(copy); });
}

void CoreModels::acknowledgeCursor(const GraphControl& graph, int cursor) {
    end_.toWindow([cursor, copy = graph.cursor(cursor)](WindowEnd& w) {
        w.models().acknowledgeCursor(cursor, copy);
    });
}

// Must be sent once for each size event the window announced, even if nothing moved, or the
// window's count stays up and later placements are held back.
void CoreModels::sendLayout(const FormModel& form, bool small, int width, int height) {
    LayoutCopy layout{small, width, height, {}};
    layout.placements.reserve(form.controls().size());
    for (const auto& [id, c] : form.controls())
        layout.placements.push_back({id, c.rect, c.visible});
    end_.toWindow([layout = std::move(layout)](WindowEnd& w) { w.models().applyLayout(layout); });
}

void CoreModels::sendMenuStates(const CRFV520View& view) {
    std::set<int> enabled;
    for (const MenuEntry& e : mainMenuEntries())
        if (e.kind == MenuEntryKind::Item && view.menuEnabled(e.id)) enabled.insert(e.id);
    // Both sides start with an empty set, so nothing needs sending while every item is disabled.
    if (enabled == menuEnabled_) return;
    // Remembered before the set is moved into the lambda below.
    menuEnabled_ = enabled;
    end_.toWindow([ids = std::move(enabled)](WindowEnd& w) mutable {
        w.models().applyMenuEnabled(std::move(ids));
    });
}

}  // namespace rfv
