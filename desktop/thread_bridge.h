#pragma once
// The one crossing between the window's thread and the core's thread. The
// core (the view, its parts, the serial link, the timers) runs on a thread of
// its own, one thing at a time as before; the window's thread only paints,
// lays out and takes input. Nothing here is shared: each end keeps its own
// models, and what crosses is a copy, handed over through a mailbox.
//
//   window thread                                 core thread
//   WindowEnd: form, graph, menu mirrors,   ──▶   CoreEnd: user writes recorded in the
//   the real Qt seams, ViewEvents                 view's models, then the handler runs
//                                           ◀──   copies of every model change
//   Qt dialog on a copy of the rules        ◀──   Dialogs seam: the core waits in a loop
//                                                 of its own, its timers keep firing
#include <QEventLoop>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/menu_model.h"
#include "desktop/mailbox.h"
#include "desktop/qt_seams.h"
#include "desktop/view_events.h"
#include "desktop/wait_window_driver.h"
#include "display/graph_control.h"
#include "measure/form_layout.h"
#include "model/form_model.h"

namespace rfv {

class CoreEnd;
class CRFV520View;

// A user's write into a control, as the window's form recorded it.
struct UserWrite {
    int id = 0;
    ControlChange what = ControlChange::Text;
    std::string text;  // Text
    int value = 0;     // Selection, Checked, Range (the position)
};

// The window's end. Everything here runs on the window's thread.
class WindowEnd final : public ViewEvents {
public:
    WindowEnd(Mailbox& coreBox, CoreEnd& core);
    WindowEnd(const WindowEnd&) = delete;
    WindowEnd& operator=(const WindowEnd&) = delete;

    // The core's models as they stood before their first change.
    void takeModels(const FormModel& form, const GraphControl& graph, const MenuModel& menu);

    FormModel& form() { return form_; }
    GraphControl& graph() { return graph_; }
    MenuModel& menu() { return menu_; }
    QtDialogs& dialogs() { return dialogs_; }
    QtMainWindow& mainWindow() { return mainWindow_; }
    QtBusyCursor& busyCursor() { return busyCursor_; }
    WaitWindowDialogs& waitWindows() { return waitWindows_; }
    void setWindow(QMainWindow* frame);

    // What the window reports; each goes to the core with the value it carries.
    void onEditCommitted(int id) override;
    void onListSelected(int id) override;
    void onClicked(int id) override;
    void onScroll(int id, ScrollAction action, int position) override;
    void onSize(int width, int height) override;
    void onMenu(int id) override;
    bool menuEnabled(int id) const override { return menuEnabled_.count(id) != 0; }

    // The main window is closing: the dialogs on screen end as Cancel, and
    // the core's later questions are answered so without showing anything.
    void close();
    bool closing() const { return closing_; }

    // From the core.
    void applyControl(const ControlState& state);
    void acknowledgeControl(const ControlState& state);
    void applyPlot(int n, const GraphControl::Plot& plot);
    void applyAxis(int axis, const GraphControl::AxisState& state);
    void applyCursor(int n, const GraphControl::Cursor& cursor);
    void acknowledgeCursor(int n, const GraphControl::Cursor& cursor);
    void applyBackground(Colour c) { graph_.setBackgroundColour(c); }
    void applyMenuCheck(int id, bool on) { menu_.setChecked(id, on); }
    void applyMenuEnabled(std::set<int> ids) { menuEnabled_ = std::move(ids); }

private:
    void userWrote(int id, ControlChange what);
    void toCore(std::function<void(CoreEnd&)> f);

    Mailbox& coreBox_;
    CoreEnd& core_;
    FormModel form_;
    GraphControl graph_;
    MenuModel menu_;
    QtDialogs dialogs_;
    QtMainWindow mainWindow_;
    QtBusyCursor busyCursor_;
    WaitWindowDialogs waitWindows_;
    std::set<int> menuEnabled_;
    // User writes on their way to the core: until the core has them, its
    // copies of that control or cursor are older than what the window shows.
    std::map<int, int> controlsInFlight_, cursorsInFlight_;
    LastSize laidOut_;
    bool closing_ = false;
};

// The core's end: the seams the view talks to the window through, and the
// queue of the window's events. Everything here runs on the core's thread.
class CoreEnd final : public Dialogs, public MainWindow, public BusyCursor {
public:
    CoreEnd(Mailbox& windowBox, Mailbox& coreBox, WindowEnd& window);
    CoreEnd(const CoreEnd&) = delete;
    CoreEnd& operator=(const CoreEnd&) = delete;

    // Sends every change of the view's models from now on; detach() stops.
    void attach(CRFV520View& view);
    void detach();
    bool attached() const { return view_ != nullptr; }

    // An event of the window, run in arrival order once the core is free:
    // after the exchange that is running, and after any dialog the core waits
    // for (a modal dialog holds the main window's input).
    void enqueue(std::function<void()> event);
    void record(const UserWrite& write);
    void drag(int cursor, double x, bool tracking);
    void handle(const std::function<void(CRFV520View&)>& f);
    // A timer of the view expired.
    void timer(int id);
    // The window is closing: the dialogs the core waits for end as Cancel,
    // and it asks no more.
    void closing();
    // The user cancelled a wait window.
    void cancelWaitWindow(int key) { waits_.cancel(key); }

    // Dialogs: each crosses the same way (cross below); an answer that never
    // came (the program is closing) is the default value: nothing chosen,
    // Cancel.
    void messageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        cross(&Dialogs::messageBox, text, caption, icon);
    }
    std::optional<std::string> openFile(const FileChooserRequest& request) override {
        return cross(&Dialogs::openFile, request);
    }
    std::optional<std::string> saveFile(const FileChooserRequest& request) override {
        return cross(&Dialogs::saveFile, request);
    }
    bool markerConversion(MarkerConversion& dialog) override {
        return cross(&Dialogs::markerConversion, dialog);
    }
    // The wait window's rules tick here, on the core; the window only shows them.
    void runModal(WaitWindow& window) override;
    void showModeless(WaitWindow& window) override { waits_.showModeless(window); }
    void closeModeless(WaitWindow& window) override { waits_.closeModeless(window); }

    // MainWindow and BusyCursor: queued to the window, nothing to wait for.
    void place(const Rect& frame) override;
    void setShowState(ShowState state) override;
    void requestClose() override;
    void begin() override;
    void end() override;

private:
    // Shows the wait windows on the window's thread.
    class WaitDisplay final : public WaitWindowDisplay {
    public:
        explicit WaitDisplay(CoreEnd& core) : core_(core) {}
        void show(int key, const WaitWindowState& state, bool modal) override;
        void update(int key, const WaitWindowState& state) override;
        void close(int key) override;

    private:
        CoreEnd& core_;
    };

    template <class R>
    struct Answer {
        std::optional<R> value;
        R take() { return value ? std::move(*value) : R{}; }
    };

    // Runs a dialog of QtDialogs on the window's thread with copies of the
    // arguments, waits in a loop of this thread for the answer, and copies the
    // rules objects back.
    template <class R, class Seam, class... P, class... A>
    R cross(R (Seam::*method)(P...), A&... args);

    // Waits in a loop of its own until done() or the program closes.
    void wait(const std::function<bool()>& done, QEventLoop& loop);
    void pump();
    void afterEvent();
    void toWindow(std::function<void(WindowEnd&)> f);

    Mailbox& windowBox_;
    Mailbox& coreBox_;
    WindowEnd& window_;
    CRFV520View* view_ = nullptr;
    std::deque<std::function<void()>> events_;
    int waiting_ = 0;  // dialogs the core waits for, nested
    bool pumping_ = false;
    bool closing_ = false;
    std::vector<QEventLoop*> loops_;
    WaitDisplay waitDisplay_{*this};
    WaitWindowDriver waits_{waitDisplay_};
    std::set<int> menuEnabled_;
};

template <class R, class Seam, class... P, class... A>
R CoreEnd::cross(R (Seam::*method)(P...), A&... args) {
    static_assert(std::is_base_of_v<Seam, Dialogs>);
    struct Call {
        std::tuple<std::remove_const_t<A>...> args;
        std::conditional_t<std::is_void_v<R>, bool, Answer<R>> answer{};
        bool shown = false;     // written on the window's thread
        bool answered = false;  // written on the core's
        QEventLoop* loop = nullptr;
    };
    auto fallback = [] {
        if constexpr (!std::is_void_v<R>) return R{};
    };
    if (closing_) return fallback();
    auto call = std::make_shared<Call>(Call{{args...}});
    toWindow([call, method, core = this](WindowEnd& w) {
        if (!w.closing()) {
            Dialogs& d = w.dialogs();
            if constexpr (std::is_void_v<R>)
                std::apply([&](auto&... a) { (d.*method)(a...); }, call->args);
            else
                call->answer.value =
                    std::apply([&](auto&... a) { return (d.*method)(a...); }, call->args);
            call->shown = true;
        }
        core->coreBox_.post([call] {
            call->answered = true;
            if (call->loop) call->loop->quit();
        });
    });
    QEventLoop loop;
    call->loop = &loop;
    wait([&call] { return call->answered; }, loop);
    call->loop = nullptr;
    if (!call->answered || !call->shown) return fallback();
    // The rules objects come back as the user left them; what was passed
    // read-only stays as it is.
    auto back = [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto refs = std::forward_as_tuple(args...);
        (
            [&] {
                using T = std::tuple_element_t<I, std::tuple<A...>>;
                if constexpr (!std::is_const_v<T>) std::get<I>(refs) = std::get<I>(call->args);
            }(),
            ...);
    };
    back(std::index_sequence_for<A...>{});
    if constexpr (!std::is_void_v<R>) return call->answer.take();
}

}  // namespace rfv
