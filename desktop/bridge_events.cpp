/*
 * Turns what the user does in the window into closures for the core, where writes and handler
 * calls are queued and run one at a time. A write carries its value, is recorded in the view's
 * form and acknowledged; an action carries the view's handler to call. Queued events wait while
 * another one runs or a dialog is open. After a handler has run, the menu states are sent and the
 * history is told.
 */
#include "desktop/bridge_events.h"

#include "app/rfv520_view.h"
#include "desktop/thread_bridge.h"

namespace rfv {

// ---- the window's half ----

void WindowEvents::userWrote(int id, ControlChange what) {
    const ControlState* c = end_.form().find(id);
    if (!c) return;
    UserWrite w{id, what, {}, 0};
    // The value is read now, since the window's form may change before the core runs the closure.
    switch (what) {
        case ControlChange::Text:
            w.text = c->text;
            break;
        case ControlChange::Selection:
            w.value = c->selected;
            break;
        case ControlChange::Checked:
            w.value = c->checked;
            break;
        case ControlChange::Range:
            w.value = c->position;
            break;
        default:
            // Leaves before writeOnItsWay(), so a change that is not sent is not marked as under
            // way either.
            return;
    }
    end_.models().writeOnItsWay(id);
    end_.toCore([w = std::move(w)](CoreEnd& core) {
        core.events().enqueue([&core, w] { core.events().record(w); });
    });
}

void WindowEvents::userDragged(int cursor, double x, bool tracking) {
    end_.models().dragOnItsWay(cursor);
    end_.toCore([cursor, x, tracking](CoreEnd& c) { c.events().drag(cursor, x, tracking); });
}

void WindowEvents::toView(std::function<void(CRFV520View&)> f) {
    end_.toCore(
        [f = std::move(f)](CoreEnd& c) { c.events().enqueue([&c, f] { c.events().handle(f); }); });
}

void WindowEvents::toControl(int id, std::function<void(CRFV520View&)> f) {
    end_.toCore([id, f = std::move(f)](CoreEnd& c) {
        c.events().enqueue([&c, id, f] { c.events().control(id, f); });
    });
}

void WindowEvents::onEditCommitted(int id) {
    toControl(id, [id](CRFV520View& v) { v.onEditCommitted(id); });
}
void WindowEvents::onListSelected(int id) {
    toControl(id, [id](CRFV520View& v) { v.onListSelected(id); });
}
void WindowEvents::onClicked(int id) {
    toControl(id, [id](CRFV520View& v) { v.onClicked(id); });
}
void WindowEvents::onScroll(int id, ScrollAction action, int position) {
    toControl(id, [id, action, position](CRFV520View& v) { v.onScroll(id, action, position); });
}
void WindowEvents::onSize(int width, int height) {
    // The window follows its frame at once while the core may be busy.
    end_.models().followSize(width, height);
    end_.toCore([width, height](CoreEnd& c) {
        c.events().enqueue([&c, width, height] { c.events().size(width, height); });
    });
}
void WindowEvents::onMenu(int id) {
    toView([id](CRFV520View& v) { v.onMenu(id); });
}
bool WindowEvents::menuEnabled(int id) const {
    return end_.models().menuEnabled(id);
}

// ---- the core's half ----

void CoreEvents::enqueue(std::function<void()> event) {
    events_.push_back(std::move(event));
    pump();
}

void CoreEvents::pump() {
    if (pumping_ || held_ > 0) return;
    pumping_ = true;
    while (!events_.empty()) {
        // Taken off the queue before it runs: e() may add events or wait for a dialog, and must
        // not still be at the front.
        std::function<void()> e = std::move(events_.front());
        events_.pop_front();
        e();
    }
    pumping_ = false;
}

// Example: a click's handler opens a dialog, held_ is 1, and two events arrive and stay queued. On
// release held_ is 0 but pumping_ is still true, so nothing is posted; the pump() that ran the
// click goes on with both. If a timer opened the dialog outside pump(), a new pump() is posted
// instead.
void CoreEvents::release() {
    --held_;
    // Events that came meanwhile run once the core is back at its own loop.
    if (held_ == 0 && !pumping_ && !events_.empty()) end_.later([this] { pump(); });
}

namespace {
bool takesInput(const FormModel& form, int id) {
    return form.visible(id) && form.enabled(id);
}
}  // namespace

void CoreEvents::record(const UserWrite& write) {
    CRFV520View* view = end_.view();
    if (!view) return;
    FormModel& form = view->context().form;
    // Not taken: the acknowledgement puts the control back as the core has it.
    if (!takesInput(form, write.id)) return end_.models().acknowledgeControl(form, write.id);
    switch (write.what) {
        case ControlChange::Text:
            form.userText(write.id, write.text);
            break;
        case ControlChange::Selection:
            form.userSelect(write.id, write.value);
            break;
        case ControlChange::Checked:
            form.userChecked(write.id, write.value);
            break;
        case ControlChange::Range:
            form.userPosition(write.id, write.value);
            break;
        default:
            break;
    }
    // Comes after the write, so the acknowledgement is made from a form that already has the
    // value.
    end_.models().acknowledgeControl(form, write.id);
}

void CoreEvents::drag(int cursor, double x, bool tracking) {
    CRFV520View* view = end_.view();
    if (!view) return;
    GraphControl& graph = view->context().graph;
    graph.userDragCursor(cursor, x, tracking);
    end_.models().acknowledgeCursor(graph, cursor);
    afterEvent();
}

void CoreEvents::handle(const std::function<void(CRFV520View&)>& f) {
    CRFV520View* view = end_.view();
    if (!view) return;
    f(*view);
    afterEvent();
}

void CoreEvents::control(int id, const std::function<void(CRFV520View&)>& f) {
    CRFV520View* view = end_.view();
    // Checked when the event runs, not when the user acted. If two clicks are queued and the first
    // one's handler disables the control, the second is dropped.
    if (!view || !takesInput(view->context().form, id)) return;
    handle(f);
}

void CoreEvents::size(int width, int height) {
    CRFV520View* view = end_.view();
    if (!view) return;
    view->onSize(width, height);
    const ViewContext& ctx = view->context();
    // Must follow onSize(), so that the layout flag read here is the one the view left for the new
    // size.
    end_.models().sendLayout(ctx.form, ctx.display.smallLayout != 0, width, height);
    afterEvent();
}

// Does not pass through enqueue() itself, so hold() does not delay a call made here.
void CoreEvents::timer(int id) {
    CRFV520View* view = end_.view();
    if (!view) return;
    view->onTimer(id);
    afterEvent();
}

void CoreEvents::portInput() {
    CRFV520View* view = end_.view();
    if (!view) return;
    view->onPortInput();
    afterEvent();
}

void CoreEvents::afterEvent() {
    // The view is asked for again, not passed in, so the history is still told when there is no
    // view.
    if (CRFV520View* view = end_.view()) end_.models().sendMenuStates(*view);
    end_.history().afterEvent();
}

}  // namespace rfv
