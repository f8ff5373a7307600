#pragma once
// The one crossing between the window's thread and the core's thread. The
// core (the view, its parts, the serial link, the timers) runs on a thread of
// its own, one thing at a time as before; the window's thread only paints,
// lays out and takes input. Nothing here is shared: each end keeps its own
// models, and what crosses is a copy, handed over through a mailbox.
//
//   window thread                                 core thread
//   WindowEnd                                     CoreEnd
//     WindowModels: the form, graph, menu  ◀──      CoreModels: a copy of every change
//     and status the widgets are built on           of the view's models   (bridge_models.h)
//     WindowEvents: the user's writes and  ──▶      CoreEvents: the writes recorded in the
//     the events that follow them                   view's models, then the handler runs,
//                                                   in arrival order       (bridge_events.h)
//     WindowDialogs: a Qt dialog on a copy ◀──      CoreDialogs: the view's Dialogs,
//     of the rules, the window's placement ──▶      MainWindow and BusyCursor; the core
//     and pictures                                  waits in a loop of its own, its timers
//                                                   keep firing            (bridge_dialogs.h)
//     WindowHistory: the waterfall's rows  ◀──      CoreHistory: the waterfall's rows as
//     and the replay window                         they come, the replay's state
//                                                                          (bridge_history.h)
//
// Each thing that crosses is one pair of halves in a file of its own, one half
// on each end; each half reaches the other end only through toCore() and
// toWindow().
#include <functional>

#include "desktop/bridge_dialogs.h"
#include "desktop/bridge_events.h"
#include "desktop/bridge_history.h"
#include "desktop/bridge_models.h"
#include "desktop/mailbox.h"

class QMainWindow;

namespace rfv {

class CRFV520View;

// The window's end. Everything here runs on the window's thread.
class WindowEnd final {
public:
    WindowEnd(Mailbox& coreBox, CoreEnd& core) : coreBox_(coreBox), core_(core) {}
    WindowEnd(const WindowEnd&) = delete;
    WindowEnd& operator=(const WindowEnd&) = delete;

    // The core's models as they stood before their first change.
    void takeModels(const FormModel& form, const GraphControl& graph, const MenuModel& menu,
                    const StatusModel& status) {
        models_.take(form, graph, menu, status);
    }
    void setWindow(QMainWindow* frame);

    FormModel& form() { return models_.form(); }
    GraphControl& graph() { return models_.graph(); }
    MenuModel& menu() { return models_.menu(); }
    StatusModel& status() { return models_.status(); }
    // What the widgets report.
    WindowEvents& events() { return events_; }
    WindowModels& models() { return models_; }
    WindowDialogs& dialogs() { return dialogs_; }
    WindowHistory& history() { return history_; }

    // The main window is closing: the dialogs on screen end as Cancel, and
    // the core's later questions are answered so without showing anything.
    void close();
    bool closing() const { return closing_; }

    // Runs f on the core's thread, after what was posted before it.
    void toCore(std::function<void(CoreEnd&)> f);

private:
    Mailbox& coreBox_;
    CoreEnd& core_;
    WindowModels models_{*this};
    WindowEvents events_{*this};
    WindowDialogs dialogs_{*this};
    WindowHistory history_{*this};
    bool closing_ = false;
};

// The core's end. Everything here runs on the core's thread.
class CoreEnd final {
public:
    CoreEnd(Mailbox& windowBox, Mailbox& coreBox, WindowEnd& window)
        : windowBox_(windowBox), coreBox_(coreBox), window_(window) {}
    CoreEnd(const CoreEnd&) = delete;
    CoreEnd& operator=(const CoreEnd&) = delete;

    // Sends every change of the view's models from now on; detach() stops.
    void attach(CRFV520View& view);
    void detach();
    CRFV520View* view() const { return view_; }

    // The seams the view talks to the window through: Dialogs, MainWindow
    // and BusyCursor.
    CoreDialogs& dialogs() { return dialogs_; }
    CoreModels& models() { return models_; }
    CoreEvents& events() { return events_; }
    CoreHistory& history() { return history_; }

    // An event of the window, run in arrival order once the core is free.
    void enqueue(std::function<void()> event) { events_.enqueue(std::move(event)); }
    void handle(const std::function<void(CRFV520View&)>& f) { events_.handle(f); }
    // A timer of the view expired; bytes wait on the port.
    void timer(int id) { events_.timer(id); }
    void portInput() { events_.portInput(); }
    // The window is closing: the dialogs the core waits for end as Cancel,
    // and it asks no more.
    void closing() { dialogs_.closing(); }

    // Runs f on the window's thread, after what was posted before it.
    void toWindow(std::function<void(WindowEnd&)> f);
    // Runs f on this thread once the core is back at its own loop.
    void later(std::function<void()> f) { coreBox_.post(std::move(f)); }

private:
    Mailbox& windowBox_;
    Mailbox& coreBox_;
    WindowEnd& window_;
    CRFV520View* view_ = nullptr;
    CoreModels models_{*this};
    CoreEvents events_{*this};
    CoreDialogs dialogs_{*this};
    CoreHistory history_{*this};
};

}  // namespace rfv
