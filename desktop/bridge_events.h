#pragma once
// User events, window to core. A user's write into the window's form or graph
// (typing, a selection, a check, a position, a dragged cursor) crosses with
// its value, and the event that follows it (a commit, a click, a menu
// command, a scroll, a size) names the handler of the view to run.
//
//   window thread                               core thread
//   WindowEvents: the widgets' ViewEvents; ──▶  CoreEvents: the writes recorded in the
//   each write goes with its value, each        view's models, the handlers run, in the
//   event as the view's handler                 order they came: after the exchange that
//                                               is running, and after any dialog the core
//                                               waits for; the view's timers and the
//                                               port's input come here too
#include <deque>
#include <functional>
#include <string>

#include "desktop/view_events.h"
#include "model/form_model.h"

namespace rfv {

class CoreEnd;
class CRFV520View;
class WindowEnd;

// A user's write into a control, as the window's form recorded it.
struct UserWrite {
    int id = 0;
    ControlChange what = ControlChange::Text;
    std::string text;  // Text
    int value = 0;     // Selection, Checked, Range (the position)
};

// The window's half. Everything here runs on the window's thread.
class WindowEvents final : public ViewEvents {
public:
    explicit WindowEvents(WindowEnd& end) : end_(end) {}
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // What the window reports; each goes to the core with the value it carries.
    void onEditCommitted(int id) override;
    void onListSelected(int id) override;
    void onClicked(int id) override;
    void onScroll(int id, ScrollAction action, int position) override;
    void onSize(int width, int height) override;
    void onMenu(int id) override;
    bool menuEnabled(int id) const override;

    // The window's models recorded a user's write, or a drag of a cursor.
    void userWrote(int id, ControlChange what);
    void userDragged(int cursor, double x, bool tracking);

    // A handler of the view, run on the core in the order the events came
    // (the waterfall and the replay window report this way too).
    void toView(std::function<void(CRFV520View&)> f);

private:
    // The same for the user's action on a control.
    void toControl(int id, std::function<void(CRFV520View&)> f);

    WindowEnd& end_;
};

// The core's half. Everything here runs on the core's thread.
class CoreEvents {
public:
    explicit CoreEvents(CoreEnd& end) : end_(end) {}
    CoreEvents(const CoreEvents&) = delete;
    CoreEvents& operator=(const CoreEvents&) = delete;

    // An event of the window, run in arrival order once the core is free:
    // after the exchange that is running, and after any dialog the core waits
    // for (a modal dialog holds the main window's input).
    void enqueue(std::function<void()> event);
    void record(const UserWrite& write);
    void drag(int cursor, double x, bool tracking);
    void handle(const std::function<void(CRFV520View&)>& f);
    // The user's action on a control: taken only while the view's form still
    // shows the control enabled. The window may show it a little longer
    // (the core's copy that hides it is on its way); on one thread the action
    // could not have come.
    void control(int id, const std::function<void(CRFV520View&)>& f);
    // The client area's new size; the window gets the layout chosen for it.
    void size(int width, int height);
    // A timer of the view expired; bytes wait on the port.
    void timer(int id);
    void portInput();

    // The core waits for a dialog: the window's events wait with it, and run
    // once the core is back at its own loop. Nested.
    void hold() { ++held_; }
    void release();

private:
    void pump();
    void afterEvent();

    CoreEnd& end_;
    std::deque<std::function<void()>> events_;
    int held_ = 0;  // dialogs the core waits for, nested
    bool pumping_ = false;
};

}  // namespace rfv
