/*
 * Posts functions from each end to the other's mailbox, and starts and ends the core's link to its
 * view.
 */
#include "desktop/thread_bridge.h"

#include <QMainWindow>

#include "app/rfv520_view.h"

namespace rfv {

void WindowEnd::toCore(std::function<void(CoreEnd&)> f) {
    // The function holds the core end's address, so that object must still exist when it runs.
    coreBox_.post([core = &core_, f = std::move(f)] { f(*core); });
}

void WindowEnd::setWindow(QMainWindow* frame) {
    dialogs_.setWindow(frame);
    history_.setWindow(frame);
}

void WindowEnd::close() {
    // A repeated close() stops here, so the core is told once.
    if (closing_) return;
    closing_ = true;
    toCore([](CoreEnd& c) { c.closing(); });
    dialogs_.endShown();
}

void CoreEnd::toWindow(std::function<void(WindowEnd&)> f) {
    windowBox_.post([w = &window_, f = std::move(f)] { f(*w); });
}

void CoreEnd::attach(CRFV520View& view) {
    view_ = &view;
    models_.attach(view.context());
    models_.sendMenuStates(view);
    history_.attach(view);
}

void CoreEnd::detach() {
    // Harmless without a view; view_ is cleared last because the models still need its context.
    if (!view_) return;
    history_.detach();
    models_.detach(view_->context());
    view_ = nullptr;
}

}  // namespace rfv
