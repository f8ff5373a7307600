/*
 * Carries dialog and window calls between the two threads as closures. CoreDialogs posts one with
 * toWindow() and, where it needs an answer, waits in a nested event loop until the window posts
 * the answer back and wakes it. WindowDialogs runs the closures and owns the Qt objects. For the
 * hard copy and the wait windows the rules stay on the core, and a key links them to the dialog on
 * screen. Once closing() has run, the waits end and new crossings return their fallback.
 */
#include "desktop/bridge_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>

#include "desktop/thread_bridge.h"

namespace rfv {

// done() is tested before the loop is entered, so a condition that already holds returns at once.
// It is tested again after each exec(), because wake() stops all the loops, whichever one was
// meant.
void QtNestedWait::waitFor(const std::function<bool()>& done) {
    QEventLoop loop;
    loops_.push_back(&loop);
    while (!done()) loop.exec();
    // The loop is a local, so its pointer must leave the list before it goes out of scope, or a
    // later wake() would use a dead object.
    std::erase(loops_, &loop);
}

void QtNestedWait::wake() {
    // Each loop looks again at what it waits for; the inner ones go on.
    for (QEventLoop* loop : loops_) loop->quit();
}

// ---- the window's half ----

WindowDialogs::WindowDialogs(WindowEnd& end)
    : end_(end), waitWindows_([this](int key) {
          end_.toCore([key](CoreEnd& c) { c.dialogs().cancelWaitWindow(key); });
      }) {}

void WindowDialogs::setWindow(QMainWindow* frame) {
    mainWindow_.setWindow(frame);
    dialogs_.setParent(frame);
    waitWindows_.setParent(frame);
}

void WindowDialogs::endShown() {
    // Their answers reach a core that no longer waits for them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
}

void WindowDialogs::showHardCopy(int key, const HardCopyImage& image, bool waitText) {
    if (end_.closing()) return;
    // An unknown key gives a null pointer here, and so does a dialog that Qt has deleted
    // meanwhile; both lead to a new window. Later calls with the key only replace the picture.
    QPointer<HardCopyWindowDialog>& d = hardCopies_[key];
    if (!d) {
        d = new HardCopyWindowDialog(
            [this, key](int id) {
                end_.toCore([key, id](CoreEnd& c) { c.dialogs().hardCopyCommand(key, id); });
            },
            mainWindow_.window());
        d->setModal(true);
        d->showPicture(image, waitText);
        d->show();
        return;
    }
    d->showPicture(image, waitText);
}

std::optional<Image24> WindowDialogs::renderHardCopy(int key) {
    auto it = hardCopies_.find(key);
    if (it == hardCopies_.end() || !it->second) return std::nullopt;
    return it->second->renderClientArea();
}

void WindowDialogs::sizeHardCopy(int key, int width, int height) {
    if (auto it = hardCopies_.find(key); it != hardCopies_.end() && it->second)
        it->second->setClientSize(width, height);
}

void WindowDialogs::closeHardCopy(int key) {
    auto it = hardCopies_.find(key);
    if (it == hardCopies_.end()) return;
    if (HardCopyWindowDialog* d = it->second.data()) {
        d->endDialog();
        // Deletion is left to the event loop, so a handler of the dialog that is still on the
        // stack can finish.
        d->deleteLater();
    }
    hardCopies_.erase(it);
}

// ---- the core's half ----

Dialogs& CoreDialogs::dialogsOf(WindowEnd& w) {
    return w.dialogs().shownDialogs();
}

MainWindow& CoreDialogs::mainWindowOf(WindowEnd& w) {
    return w.dialogs().shownMainWindow();
}

bool CoreDialogs::closingOf(const WindowEnd& w) {
    return w.closing();
}

// Answers go straight to the core and not through the event queue: wait() holds that queue, so an
// answer put there could not end the wait.
void CoreDialogs::answer(WindowEnd& w, std::function<void()> f) {
    w.toCore([f = std::move(f)](CoreEnd&) { f(); });
}

void CoreDialogs::toWindow(std::function<void(WindowEnd&)> f) {
    end_.toWindow(std::move(f));
}

// The hold comes first, so that no queued window event runs inside the nested loop. The wait also
// ends when closing_ is set, so a caller that needs an answer has to check that it came.
void CoreDialogs::wait(const std::function<bool()>& done) {
    end_.events().hold();
    wait_->waitFor([this, &done] { return closing_ || done(); });
    end_.events().release();
}

void CoreDialogs::closing() {
    closing_ = true;
    waits_.cancelAll();
    wait_->wake();
}

void CoreDialogs::runModal(WaitWindow& window) {
    if (closing_) {
        window.open();
        if (window.form() == WaitWindow::Form::AutoTune) window.cancel();
        return;
    }
    end_.events().hold();
    waits_.runModal(window);
    end_.events().release();
}

void CoreDialogs::WaitDisplay::show(int key, const WaitWindowState& state, bool modal) {
    core_.toWindow([=](WindowEnd& w) {
        if (!w.closing())
            w.dialogs().waitWindows().show(key, state, modal);
        else if (state.stop)  // a transfer begun as the window closed ends at once
            state.stop->request();
    });
}

void CoreDialogs::WaitDisplay::update(int key, const WaitWindowState& state) {
    core_.toWindow([=](WindowEnd& w) { w.dialogs().waitWindows().update(key, state); });
}

void CoreDialogs::WaitDisplay::close(int key) {
    core_.toWindow([key](WindowEnd& w) { w.dialogs().waitWindows().close(key); });
}

namespace {
// The hard copy window as its rules on the core see it: the window draws and
// sizes itself on its own thread.
class HardCopyProxy final : public HardCopyWindow {
public:
    HardCopyProxy(std::function<std::optional<Image24>()> render,
                  std::function<void(int, int)> size, std::function<void()> end)
        : render_(std::move(render)), size_(std::move(size)), end_(std::move(end)) {}
    std::optional<Image24> renderClientArea() override { return render_(); }
    void setClientSize(int width, int height) override { size_(width, height); }
    void endDialog() override { end_(); }

private:
    std::function<std::optional<Image24>()> render_;
    std::function<void(int, int)> size_;
    std::function<void()> end_;
};
}  // namespace

// The session's timers 10 and 20 run here, on the core, where the session
// reads the line; the window shows each new piece of the picture.
void CoreDialogs::hardCopy(HardCopyDialog& dialog) {
    if (closing_) return;
    HardCopySession& session = dialog.session();
    // Keys are not reused: a command that arrives for window 1 after it ended finds no entry, even
    // when window 2 is already open.
    const int key = nextHardCopy_++;
    bool ended = false;
    QTimer send, receive;
    QObject::connect(&send, &QTimer::timeout, &send, [&session] { session.onSendTimer(); });
    QObject::connect(&receive, &QTimer::timeout, &receive,
                     [&session] { session.onReceiveTimer(); });
    auto shown = [this, key, &session] {
        toWindow([key, image = session.image(), wait = session.waitTextShown()](WindowEnd& w) {
            w.dialogs().showHardCopy(key, image, wait);
        });
    };
    shown();
    session.setChangedHandler(shown);
    session.setTimerHandler([&send, &receive](int id, int ms) {
        // An id other than SendTimer means the receive timer. A negative ms stops it; 0 or more
        // starts it, or restarts a running one with the new interval.
        QTimer& t = id == HardCopySession::SendTimer ? send : receive;
        if (ms < 0)
            t.stop();
        else
            t.start(ms);
    });
    HardCopyProxy window(
        [this, key] {
            return crossWith<std::optional<Image24>>(
                [] { return std::optional<Image24>(); },
                [key](WindowEnd& w) { return w.dialogs().renderHardCopy(key); });
        },
        [this, key](int width, int height) {
            toWindow([=](WindowEnd& w) { w.dialogs().sizeHardCopy(key, width, height); });
        },
        [this, &ended] {
            // Only marks the end: the command that called endDialog() returns first, then the wait
            // below sees the mark and hardCopy() goes on.
            ended = true;
            wait_->wake();
        });
    hardCopyCommands_[key] = [&dialog, &window](int id) { dialog.onCommand(id, window); };
    wait([&ended] { return ended; });
    // The command and the timer handler refer to locals of this call, so they must go before it
    // returns. The changed handler must be cleared before closeHardCopy() is posted: a later
    // showHardCopy() with this key would open the window again.
    hardCopyCommands_.erase(key);
    session.setTimerHandler({});
    session.setChangedHandler({});
    toWindow([key](WindowEnd& w) { w.dialogs().closeHardCopy(key); });
}

void CoreDialogs::hardCopyCommand(int key, int id) {
    auto it = hardCopyCommands_.find(key);
    if (it == hardCopyCommands_.end()) return;
    // Runs a copy, so the call does not depend on the map entry while the command waits for the
    // window in a nested loop.
    const std::function<void(int)> command = it->second;
    command(id);
}

void CoreDialogs::copyToClipboard(const Image24& picture) {
    toWindow([picture](WindowEnd& w) { w.dialogs().shownMainWindow().copyToClipboard(picture); });
}

ScreenSize CoreDialogs::screenSize() const {
    // Asked from a const seam; the crossing itself waits on this thread only.
    return const_cast<CoreDialogs*>(this)->cross(&MainWindow::screenSize);
}

void CoreDialogs::place(const Rect& frame) {
    toWindow([frame](WindowEnd& w) { w.dialogs().shownMainWindow().place(frame); });
}

void CoreDialogs::setShowState(ShowState state) {
    toWindow([state](WindowEnd& w) { w.dialogs().shownMainWindow().setShowState(state); });
}

void CoreDialogs::requestClose() {
    toWindow([](WindowEnd& w) { w.dialogs().shownMainWindow().requestClose(); });
}

// Goes to the Qt cursor even after showThrough(), which replaces only the dialogs and the main
// window.
void CoreDialogs::begin() {
    toWindow([](WindowEnd& w) { w.dialogs().busyCursor().begin(); });
}

void CoreDialogs::end() {
    toWindow([](WindowEnd& w) { w.dialogs().busyCursor().end(); });
}

}  // namespace rfv
