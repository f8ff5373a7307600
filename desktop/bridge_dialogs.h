#pragma once
// Dialogs, core to window and back: the view's Dialogs, MainWindow and
// BusyCursor seams. A dialog is shown by the window on a copy of its rules
// while the core waits in a loop of its own, so the core's timers keep firing
// as they would under a modal dialog on one thread; the rules come back as the
// user left them. The window's placement, its pictures, the clipboard and the
// busy cursor go the same way.
//
//   core thread                                 window thread
//   CoreDialogs: each seam method crosses ──▶   WindowDialogs: the Qt dialog on the
//   with copies of its arguments and            copies, the window's placement and
//   waits for the answer                  ◀──   pictures; the answer, and the rules as
//                                               the user left them
//   wait windows and the hard copy: their ──▶   WindowDialogs shows each new state;
//   rules tick on the core                ◀──   the user's Cancel and commands go back
//
// When the program closes, the dialogs on screen end as Cancel, and a crossing
// whose answer never came returns a default value: nothing chosen, Cancel.
#include <QEventLoop>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "desktop/hard_copy_window.h"
#include "desktop/qt_seams.h"
#include "desktop/wait_window_driver.h"

class QMainWindow;

namespace rfv {

class CoreEnd;
class WindowEnd;

// How the core waits for the window: in a loop of its own thread, so that its
// timers and the window's answer come in meanwhile.
class NestedWait {
public:
    virtual ~NestedWait() = default;
    // Returns once done() is true.
    virtual void waitFor(const std::function<bool()>& done) = 0;
    // Something a wait may be waiting for has happened.
    virtual void wake() = 0;
};

// The program's: Qt's event loop, one nested per wait.
class QtNestedWait final : public NestedWait {
public:
    void waitFor(const std::function<bool()>& done) override;
    void wake() override;

private:
    std::vector<QEventLoop*> loops_;
};

// The window's half. Everything here runs on the window's thread.
class WindowDialogs {
public:
    explicit WindowDialogs(WindowEnd& end);
    WindowDialogs(const WindowDialogs&) = delete;
    WindowDialogs& operator=(const WindowDialogs&) = delete;

    void setWindow(QMainWindow* frame);
    // The core's dialogs and main window calls are shown through these
    // instead of Qt's (a test without a window).
    void showThrough(Dialogs& dialogs, MainWindow& mainWindow) {
        shownDialogs_ = &dialogs;
        shownMainWindow_ = &mainWindow;
    }
    Dialogs& shownDialogs() { return *shownDialogs_; }
    MainWindow& shownMainWindow() { return *shownMainWindow_; }
    QtMainWindow& mainWindow() { return mainWindow_; }
    QtBusyCursor& busyCursor() { return busyCursor_; }
    WaitWindowDialogs& waitWindows() { return waitWindows_; }

    // The hard copy windows whose session runs on the core, by key.
    void showHardCopy(int key, const HardCopyImage& image, bool waitText);
    std::optional<Image24> renderHardCopy(int key);
    void sizeHardCopy(int key, int width, int height);
    void closeHardCopy(int key);

    // The main window is closing: the dialogs on screen end as Cancel.
    void endShown();

private:
    WindowEnd& end_;
    QtDialogs dialogs_;
    QtMainWindow mainWindow_;
    QtBusyCursor busyCursor_;
    WaitWindowDialogs waitWindows_;
    std::map<int, QPointer<HardCopyWindowDialog>> hardCopies_;
    Dialogs* shownDialogs_ = &dialogs_;
    MainWindow* shownMainWindow_ = &mainWindow_;
};

// The core's half: the seams the view talks to the window through.
// Everything here runs on the core's thread.
class CoreDialogs final : public Dialogs, public MainWindow, public BusyCursor {
public:
    explicit CoreDialogs(CoreEnd& end) : end_(end) {}
    CoreDialogs(const CoreDialogs&) = delete;
    CoreDialogs& operator=(const CoreDialogs&) = delete;

    // The core waits for the window through `wait` from now on (a test that
    // pumps the two ends by hand).
    void waitThrough(NestedWait& wait) { wait_ = &wait; }
    // The window is closing: the dialogs the core waits for end as Cancel,
    // and it asks no more.
    void closing();
    // The user cancelled a wait window.
    void cancelWaitWindow(int key) { waits_.cancel(key); }
    // The user gave a command to the hard copy window shown under key.
    void hardCopyCommand(int key, int id);

    // Dialogs: each crosses the same way (cross below).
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
    bool limitLines(LimitLinesDialog& dialog) override {
        return cross(&Dialogs::limitLines, dialog);
    }
    bool scanExport(ScanExportDialog& dialog) override {
        return cross(&Dialogs::scanExport, dialog);
    }
    void about(const AboutTexts& texts) override { cross(&Dialogs::about, texts); }
    void help(const HelpContents& text) override { cross(&Dialogs::help, text); }
    bool averageCount(AverageCountDialog& dialog) override {
        return cross(&Dialogs::averageCount, dialog);
    }
    bool waterfallSettings(WaterfallSettingsDialog& dialog) override {
        return cross(&Dialogs::waterfallSettings, dialog);
    }
    bool storeHold(StoreHoldDialog& dialog) override { return cross(&Dialogs::storeHold, dialog); }
    bool exportRange(ExportRangeDialog& dialog) override {
        return cross(&Dialogs::exportRange, dialog);
    }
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

private:
    // Shows the wait windows on the window's thread.
    class WaitDisplay final : public WaitWindowDisplay {
    public:
        explicit WaitDisplay(CoreDialogs& core) : core_(core) {}
        void show(int key, const WaitWindowState& state, bool modal) override;
        void update(int key, const WaitWindowState& state) override;
        void close(int key) override;

    private:
        CoreDialogs& core_;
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
    // The window end as a crossing sees it, on the window's thread.
    static Dialogs& dialogsOf(WindowEnd& w);
    static MainWindow& mainWindowOf(WindowEnd& w);
    static bool closingOf(const WindowEnd& w);
    // Posts the answer of a crossing back to the core's thread.
    static void answer(WindowEnd& w, std::function<void()> f);

    // Waits in a loop of its own until done() or the program closes; the
    // window's events wait meanwhile.
    void wait(const std::function<bool()>& done);
    void toWindow(std::function<void(WindowEnd&)> f);

    CoreEnd& end_;
    bool closing_ = false;
    QtNestedWait qtWait_;
    NestedWait* wait_ = &qtWait_;
    WaitDisplay waitDisplay_{*this};
    WaitWindowDriver waits_{waitDisplay_};
    std::map<int, std::function<void(int)>> hardCopyCommands_;
    int nextHardCopy_ = 1;
};

template <class R, class MakeFallback, class Show, class... A>
R CoreDialogs::crossWith(MakeFallback fallback, Show show, A&... args) {
    struct Call {
        std::tuple<std::remove_const_t<A>...> args;
        std::optional<Fallback<R>> answer;  // written on the window's thread
        bool answered = false;              // written on the core's
    };
    auto result = [&fallback](std::optional<Fallback<R>>& answer) -> R {
        if constexpr (std::is_void_v<R>) {
            (void)fallback;  // a question without an answer falls back to nothing
            (void)answer;
        } else {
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
        if (!closingOf(w)) {
            if constexpr (std::is_void_v<R>) {
                std::apply([&](auto&... a) { show(w, a...); }, call->args);
                call->answer.emplace();
            } else {
                call->answer = std::apply([&](auto&... a) { return show(w, a...); }, call->args);
            }
        }
        answer(w, [call, core] {
            call->answered = true;
            core->wait_->wake();
        });
    });
    wait([&call] { return call->answered; });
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
R CoreDialogs::cross(R (Seam::*method)(P...), A&... args) {
    return crossWith<R>(
        [] { return Fallback<R>{}; },
        [method](WindowEnd& w, auto&... a) { return (seamOf<Seam>(w).*method)(a...); }, args...);
}

template <class R, class Seam, class... P, class... A>
R CoreDialogs::crossOr(Fallback<R> fallback, R (Seam::*method)(P...), A&... args) {
    return crossWith<R>(
        [fallback] { return fallback; },
        [method](WindowEnd& w, auto&... a) { return (seamOf<Seam>(w).*method)(a...); }, args...);
}

template <class R, class Seam>
R CoreDialogs::cross(R (Seam::*method)()) {
    return crossWith<R>([] { return Fallback<R>{}; },
                        [method](WindowEnd& w) { return (seamOf<Seam>(w).*method)(); });
}

template <class R, class Seam>
R CoreDialogs::cross(R (Seam::*method)() const) {
    return crossWith<R>([] { return Fallback<R>{}; },
                        [method](WindowEnd& w) { return (seamOf<Seam>(w).*method)(); });
}

template <class Seam>
Seam& CoreDialogs::seamOf(WindowEnd& w) {
    if constexpr (std::is_base_of_v<Seam, Dialogs>)
        return dialogsOf(w);
    else
        return mainWindowOf(w);
}

}  // namespace rfv
