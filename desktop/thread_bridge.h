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
#include <QPointer>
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
#include <variant>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/menu_model.h"
#include "app/status_model.h"
#include "desktop/hard_copy_window.h"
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
    StatusModel& status() { return status_; }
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
    void applyAxis(int axis, const GraphControl::AxisState& state,
                   const GraphControl::XLabels& labels);
    void applyCursor(int n, const GraphControl::Cursor& cursor);
    void acknowledgeCursor(int n, const GraphControl::Cursor& cursor);
    void applyBackground(Colour c) { graph_.setBackgroundColour(c); }
    void applyMenuCheck(int id, bool on) { menu_.setChecked(id, on); }
    void applyMenuEnabled(std::set<int> ids) { menuEnabled_ = std::move(ids); }
    void applyStatus(StatusModel::Kind kind, std::string text) {
        status_.show(kind, std::move(text));
    }
    // The hard copy windows whose session runs on the core, by key.
    void showHardCopy(int key, const HardCopyImage& image, bool waitText);
    std::optional<Image24> renderHardCopy(int key);
    void sizeHardCopy(int key, int width, int height);
    void closeHardCopy(int key);

private:
    void userWrote(int id, ControlChange what);
    void toCore(std::function<void(CoreEnd&)> f);
    void toView(std::function<void(CRFV520View&)> f);

    Mailbox& coreBox_;
    CoreEnd& core_;
    FormModel form_;
    GraphControl graph_;
    MenuModel menu_;
    StatusModel status_;
    QtDialogs dialogs_;
    QtMainWindow mainWindow_;
    QtBusyCursor busyCursor_;
    WaitWindowDialogs waitWindows_;
    std::map<int, QPointer<HardCopyWindowDialog>> hardCopies_;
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
    // A timer of the view expired; bytes wait on the port.
    void timer(int id);
    void portInput();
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
    bool measuringFunction(MeasuringFunctionChoice& dialog) override {
        return cross(&Dialogs::measuringFunction, dialog);
    }
    bool traceSelect(TraceSelection& dialog) override {
        return cross(&Dialogs::traceSelect, dialog);
    }
    PrintOutcome printPicture(const Image24& picture, const PrintJob& job) override {
        return crossOr(PrintOutcome::Cancelled, &Dialogs::printPicture, picture, job);
    }
    bool saveNumber(Csavenumber& dialog) override { return cross(&Dialogs::saveNumber, dialog); }
    bool setupSheet(SetupSheet& sheet) override { return cross(&Dialogs::setupSheet, sheet); }
    bool colourEditor(ColourEditor& editor) override {
        return cross(&Dialogs::colourEditor, editor);
    }
    void about(const AboutTexts& texts) override { cross(&Dialogs::about, texts); }
    void help(const HelpContents& text) override { cross(&Dialogs::help, text); }
    // The rules of these tick here, on the core; the window only shows them.
    void runModal(WaitWindow& window) override;
    void showModeless(WaitWindow& window) override { waits_.showModeless(window); }
    void closeModeless(WaitWindow& window) override { waits_.closeModeless(window); }
    void hardCopy(HardCopyDialog& dialog) override;

    // MainWindow: pictures are drawn by the window while the core waits; the
    // rest, and BusyCursor, is queued to the window with nothing to wait for.
    void place(const Rect& frame) override;
    void setShowState(ShowState state) override;
    void requestClose() override;
    std::optional<Image24> renderClientArea() override {
        return cross(&MainWindow::renderClientArea);
    }
    std::optional<Image24> renderWindow() override { return cross(&MainWindow::renderWindow); }
    void copyToClipboard(const Image24& picture) override;
    ScreenSize screenSize() const override;
    void begin() override;
    void end() override;

    // The user gave a command to the hard copy window shown under key.
    void hardCopyCommand(int key, int id);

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

    // What a crossing returns; a void one returns nothing.
    template <class R>
    using Fallback = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    // Runs show(window end, copies of the arguments...) on the window's
    // thread, waits in a loop of this thread for its answer, and copies the
    // rules objects (the arguments passed by non-const reference) back.
    // fallback() makes the answer when none comes (the program is closing).
    template <class R, class MakeFallback, class Show, class... A>
    R crossWith(MakeFallback fallback, Show show, A&... args);
    // The same method of QtDialogs or QtMainWindow, with R{} as the fallback,
    // or with the one given.
    template <class R, class Seam, class... P, class... A>
    R cross(R (Seam::*method)(P...), A&... args);
    template <class R, class Seam, class... P, class... A>
    R crossOr(Fallback<R> fallback, R (Seam::*method)(P...), A&... args);
    template <class R, class Seam>
    R cross(R (Seam::*method)());
    template <class R, class Seam>
    R cross(R (Seam::*method)() const);
    template <class Seam>
    static Seam& seamOf(WindowEnd& w);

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
    std::map<int, std::function<void(int)>> hardCopyCommands_;
    int nextHardCopy_ = 1;
    std::set<int> menuEnabled_;
};

template <class R, class MakeFallback, class Show, class... A>
R CoreEnd::crossWith(MakeFallback fallback, Show show, A&... args) {
    struct Call {
        std::tuple<std::remove_const_t<A>...> args;
        std::optional<Fallback<R>> answer;  // written on the window's thread
        bool answered = false;              // written on the core's
        QEventLoop* loop = nullptr;
    };
    auto result = [&fallback](std::optional<Fallback<R>>& answer) -> R {
        if constexpr (!std::is_void_v<R>) {
            if (answer) return std::move(*answer);
            return fallback();
        }
    };
    if (closing_) {
        std::optional<Fallback<R>> none;
        return result(none);
    }
    auto call = std::make_shared<Call>(Call{{args...}, std::nullopt});
    toWindow([call, show, core = this](WindowEnd& w) {
        if (!w.closing()) {
            if constexpr (std::is_void_v<R>) {
                std::apply([&](auto&... a) { show(w, a...); }, call->args);
                call->answer.emplace();
            } else {
                call->answer = std::apply([&](auto&... a) { return show(w, a...); }, call->args);
            }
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
    if (!call->answered || !call->answer) {
        std::optional<Fallback<R>> none;
        return result(none);
    }
    // The rules objects come back as the user left them; what was passed
    // read-only stays as it is.
    auto back = [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto refs = std::forward_as_tuple(args...);
        (void)refs;  // nothing to copy back when every argument is read-only
        (
            [&] {
                using T = std::tuple_element_t<I, std::tuple<A...>>;
                if constexpr (!std::is_const_v<T>) std::get<I>(refs) = std::get<I>(call->args);
            }(),
            ...);
    };
    back(std::index_sequence_for<A...>{});
    return result(call->answer);
}

template <class R, class Seam, class... P, class... A>
R CoreEnd::cross(R (Seam::*method)(P...), A&... args) {
    return crossWith<R>(
        [] { return Fallback<R>{}; },
        [method](WindowEnd& w, auto&... a) { return (seamOf<Seam>(w).*method)(a...); }, args...);
}

template <class R, class Seam, class... P, class... A>
R CoreEnd::crossOr(Fallback<R> fallback, R (Seam::*method)(P...), A&... args) {
    return crossWith<R>(
        [fallback] { return fallback; },
        [method](WindowEnd& w, auto&... a) { return (seamOf<Seam>(w).*method)(a...); }, args...);
}

template <class R, class Seam>
R CoreEnd::cross(R (Seam::*method)()) {
    return crossWith<R>([] { return Fallback<R>{}; },
                        [method](WindowEnd& w) { return (seamOf<Seam>(w).*method)(); });
}

template <class R, class Seam>
R CoreEnd::cross(R (Seam::*method)() const) {
    return crossWith<R>([] { return Fallback<R>{}; },
                        [method](WindowEnd& w) { return (seamOf<Seam>(w).*method)(); });
}

template <class Seam>
Seam& CoreEnd::seamOf(WindowEnd& w) {
    if constexpr (std::is_base_of_v<Seam, Dialogs>)
        return w.dialogs();
    else
        return w.mainWindow();
}

}  // namespace rfv
