#include "desktop/thread_bridge.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>

#include "app/rfv520_view.h"
#include "desktop/main_menu.h"

namespace rfv {

// ---- the window's end ----

WindowEnd::WindowEnd(Mailbox& coreBox, CoreEnd& core)
    : coreBox_(coreBox),
      core_(core),
      waitWindows_([this](int key) { toCore([key](CoreEnd& c) { c.cancelWaitWindow(key); }); }) {}

void WindowEnd::takeModels(const FormModel& form, const GraphControl& graph,
                           const MenuModel& menu) {
    form_ = form;
    form_.setListener(nullptr);
    form_.setUserListener([this](int id, ControlChange what) { userWrote(id, what); });
    graph_ = graph;
    graph_.setListener(nullptr);
    graph_.setCursorChangedHandler([this](int cursor, double x, double, bool tracking) {
        ++cursorsInFlight_[cursor];
        toCore([cursor, x, tracking](CoreEnd& c) { c.drag(cursor, x, tracking); });
    });
    menu_ = menu;
    menu_.setListener(nullptr);
}

void WindowEnd::setWindow(QMainWindow* frame) {
    mainWindow_.setWindow(frame);
    dialogs_.setParent(frame);
    waitWindows_.setParent(frame);
}

void WindowEnd::toCore(std::function<void(CoreEnd&)> f) {
    coreBox_.post([core = &core_, f = std::move(f)] { f(*core); });
}

void WindowEnd::userWrote(int id, ControlChange what) {
    const ControlState* c = form_.find(id);
    if (!c) return;
    UserWrite w{id, what, {}, 0};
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
            return;
    }
    ++controlsInFlight_[id];
    toCore([w = std::move(w)](CoreEnd& core) { core.enqueue([&core, w] { core.record(w); }); });
}

// A handler of the view, run on the core in the order the events came.
void WindowEnd::toView(std::function<void(CRFV520View&)> f) {
    toCore([f = std::move(f)](CoreEnd& c) { c.enqueue([&c, f] { c.handle(f); }); });
}

void WindowEnd::onEditCommitted(int id) {
    toView([id](CRFV520View& v) { v.onEditCommitted(id); });
}
void WindowEnd::onListSelected(int id) {
    toView([id](CRFV520View& v) { v.onListSelected(id); });
}
void WindowEnd::onClicked(int id) {
    toView([id](CRFV520View& v) { v.onClicked(id); });
}
void WindowEnd::onScroll(int id, ScrollAction action, int position) {
    toView([id, action, position](CRFV520View& v) { v.onScroll(id, action, position); });
}
void WindowEnd::onSize(int width, int height) {
    // Laid out here at once, so the window follows its frame while the core
    // is busy; the core places the same and its placements win.
    placeLargeLayout(form_, width, height, 0, laidOut_);
    toView([width, height](CRFV520View& v) { v.onSize(width, height); });
}
void WindowEnd::onMenu(int id) {
    toView([id](CRFV520View& v) { v.onMenu(id); });
}

void WindowEnd::close() {
    if (closing_) return;
    closing_ = true;
    toCore([](CoreEnd& c) { c.closing(); });
    // The dialogs on screen end as Cancel; their answers reach a core that no
    // longer waits for them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
}

void WindowEnd::applyControl(const ControlState& state) {
    if (controlsInFlight_.count(state.id)) return;  // the acknowledgement brings it
    form_.replace(state);
}

void WindowEnd::acknowledgeControl(const ControlState& state) {
    auto it = controlsInFlight_.find(state.id);
    if (it != controlsInFlight_.end() && --it->second > 0) return;
    if (it != controlsInFlight_.end()) controlsInFlight_.erase(it);
    form_.replace(state);
}

void WindowEnd::applyPlot(int n, const GraphControl::Plot& plot) {
    graph_.replacePlot(n, plot);
}

void WindowEnd::applyAxis(int axis, const GraphControl::AxisState& state,
                          const GraphControl::XLabels& labels) {
    graph_.replaceAxis(axis, state);
    graph_.setXLabels(labels);
}

void WindowEnd::applyCursor(int n, const GraphControl::Cursor& cursor) {
    if (cursorsInFlight_.count(n)) return;
    graph_.replaceCursor(n, cursor);
}

void WindowEnd::acknowledgeCursor(int n, const GraphControl::Cursor& cursor) {
    auto it = cursorsInFlight_.find(n);
    if (it != cursorsInFlight_.end() && --it->second > 0) return;
    if (it != cursorsInFlight_.end()) cursorsInFlight_.erase(it);
    graph_.replaceCursor(n, cursor);
}

void WindowEnd::showHardCopy(int key, const HardCopyImage& image, bool waitText) {
    if (closing_) return;
    QPointer<HardCopyWindowDialog>& d = hardCopies_[key];
    if (!d) {
        d = new HardCopyWindowDialog(
            [this, key](int id) { toCore([key, id](CoreEnd& c) { c.hardCopyCommand(key, id); }); },
            mainWindow_.window());
        d->setModal(true);
        d->showPicture(image, waitText);
        d->show();
        return;
    }
    d->showPicture(image, waitText);
}

std::optional<Image24> WindowEnd::renderHardCopy(int key) {
    auto it = hardCopies_.find(key);
    if (it == hardCopies_.end() || !it->second) return std::nullopt;
    return it->second->renderClientArea();
}

void WindowEnd::sizeHardCopy(int key, int width, int height) {
    if (auto it = hardCopies_.find(key); it != hardCopies_.end() && it->second)
        it->second->setClientSize(width, height);
}

void WindowEnd::closeHardCopy(int key) {
    auto it = hardCopies_.find(key);
    if (it == hardCopies_.end()) return;
    if (HardCopyWindowDialog* d = it->second.data()) {
        d->endDialog();
        d->deleteLater();
    }
    hardCopies_.erase(it);
}

// ---- the core's end ----

CoreEnd::CoreEnd(Mailbox& windowBox, Mailbox& coreBox, WindowEnd& window)
    : windowBox_(windowBox), coreBox_(coreBox), window_(window) {}

void CoreEnd::toWindow(std::function<void(WindowEnd&)> f) {
    windowBox_.post([w = &window_, f = std::move(f)] { f(*w); });
}

void CoreEnd::attach(CRFV520View& view) {
    view_ = &view;
    ViewContext& ctx = view.context();
    ctx.form.setListener([this, &form = ctx.form](int id, ControlChange) {
        if (const ControlState* c = form.find(id))
            toWindow([copy = *c](WindowEnd& w) { w.applyControl(copy); });
    });
    ctx.graph.setListener([this, &graph = ctx.graph](GraphControl::Change what, int index) {
        switch (what) {
            case GraphControl::Change::Plot:
                toWindow(
                    [index, copy = graph.plot(index)](WindowEnd& w) { w.applyPlot(index, copy); });
                break;
            case GraphControl::Change::Axis:
                // The X axis's tick labels come with it.
                toWindow([index, copy = graph.axis(index), labels = graph.xLabels()](WindowEnd& w) {
                    w.applyAxis(index, copy, labels);
                });
                break;
            case GraphControl::Change::Cursor:
                toWindow([index, copy = graph.cursor(index)](WindowEnd& w) {
                    w.applyCursor(index, copy);
                });
                break;
            case GraphControl::Change::Background:
                toWindow([c = graph.backgroundColour()](WindowEnd& w) { w.applyBackground(c); });
                break;
        }
    });
    ctx.menu.setListener([this, &menu = ctx.menu](int id) {
        toWindow([id, on = menu.checked(id)](WindowEnd& w) { w.applyMenuCheck(id, on); });
    });
    ctx.status.setListener([this, &status = ctx.status] {
        toWindow([kind = status.kind(), text = status.text()](WindowEnd& w) {
            w.applyStatus(kind, text);
        });
    });
    afterEvent();
}

void CoreEnd::detach() {
    if (!view_) return;
    ViewContext& ctx = view_->context();
    ctx.form.setListener(nullptr);
    ctx.graph.setListener(nullptr);
    ctx.menu.setListener(nullptr);
    ctx.status.setListener(nullptr);
    view_ = nullptr;
}

void CoreEnd::enqueue(std::function<void()> event) {
    events_.push_back(std::move(event));
    pump();
}

void CoreEnd::pump() {
    if (pumping_ || waiting_ > 0) return;
    pumping_ = true;
    while (!events_.empty()) {
        std::function<void()> e = std::move(events_.front());
        events_.pop_front();
        e();
    }
    pumping_ = false;
}

void CoreEnd::record(const UserWrite& write) {
    if (!view_) return;
    FormModel& form = view_->context().form;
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
    if (const ControlState* c = form.find(write.id))
        toWindow([copy = *c](WindowEnd& w) { w.acknowledgeControl(copy); });
}

void CoreEnd::drag(int cursor, double x, bool tracking) {
    if (!view_) return;
    GraphControl& graph = view_->context().graph;
    graph.userDragCursor(cursor, x, tracking);
    toWindow(
        [cursor, copy = graph.cursor(cursor)](WindowEnd& w) { w.acknowledgeCursor(cursor, copy); });
    afterEvent();
}

void CoreEnd::handle(const std::function<void(CRFV520View&)>& f) {
    if (!view_) return;
    f(*view_);
    afterEvent();
}

void CoreEnd::timer(int id) {
    if (!view_) return;
    view_->onTimer(id);
    afterEvent();
}

void CoreEnd::portInput() {
    if (!view_) return;
    view_->onPortInput();
    afterEvent();
}

// The menu's enabled states follow the view's handlers.
void CoreEnd::afterEvent() {
    if (!view_) return;
    std::set<int> enabled;
    for (const MenuEntry& e : mainMenuEntries())
        if (e.kind == MenuEntryKind::Item && view_->menuEnabled(e.id)) enabled.insert(e.id);
    if (enabled == menuEnabled_) return;
    menuEnabled_ = enabled;
    toWindow(
        [ids = std::move(enabled)](WindowEnd& w) mutable { w.applyMenuEnabled(std::move(ids)); });
}

void CoreEnd::wait(const std::function<bool()>& done, QEventLoop& loop) {
    ++waiting_;
    loops_.push_back(&loop);
    while (!done() && !closing_) loop.exec();
    std::erase(loops_, &loop);
    --waiting_;
    // Events that came meanwhile run once the core is back at its own loop.
    if (waiting_ == 0 && !pumping_ && !events_.empty()) coreBox_.post([this] { pump(); });
}

void CoreEnd::closing() {
    closing_ = true;
    waits_.cancelAll();
    for (QEventLoop* loop : loops_) loop->quit();
}

void CoreEnd::runModal(WaitWindow& window) {
    if (closing_) {
        window.open();
        if (window.form() == WaitWindow::Form::AutoTune) window.cancel();
        return;
    }
    ++waiting_;
    waits_.runModal(window);
    --waiting_;
    if (waiting_ == 0 && !pumping_ && !events_.empty()) coreBox_.post([this] { pump(); });
}

void CoreEnd::WaitDisplay::show(int key, const WaitWindowState& state, bool modal) {
    core_.toWindow([=](WindowEnd& w) {
        if (!w.closing()) w.waitWindows().show(key, state, modal);
    });
}

void CoreEnd::WaitDisplay::update(int key, const WaitWindowState& state) {
    core_.toWindow([=](WindowEnd& w) { w.waitWindows().update(key, state); });
}

void CoreEnd::WaitDisplay::close(int key) {
    core_.toWindow([key](WindowEnd& w) { w.waitWindows().close(key); });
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
void CoreEnd::hardCopy(HardCopyDialog& dialog) {
    if (closing_) return;
    HardCopySession& session = dialog.session();
    const int key = nextHardCopy_++;
    bool ended = false;
    QEventLoop loop;
    QTimer send, receive;
    QObject::connect(&send, &QTimer::timeout, &loop, [&session] { session.onSendTimer(); });
    QObject::connect(&receive, &QTimer::timeout, &loop,
                     [&session] { session.onReceiveTimer(); });
    auto shown = [this, key, &session] {
        toWindow([key, image = session.image(), wait = session.waitTextShown()](WindowEnd& w) {
            w.showHardCopy(key, image, wait);
        });
    };
    shown();
    session.setChangedHandler(shown);
    session.setTimerHandler([&send, &receive](int id, int ms) {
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
                [key](WindowEnd& w) { return w.renderHardCopy(key); });
        },
        [this, key](int width, int height) {
            toWindow([=](WindowEnd& w) { w.sizeHardCopy(key, width, height); });
        },
        [&ended, &loop] {
            ended = true;
            loop.quit();
        });
    hardCopyCommands_[key] = [&dialog, &window](int id) { dialog.onCommand(id, window); };
    wait([&ended] { return ended; }, loop);
    hardCopyCommands_.erase(key);
    session.setTimerHandler({});
    session.setChangedHandler({});
    toWindow([key](WindowEnd& w) { w.closeHardCopy(key); });
}

void CoreEnd::hardCopyCommand(int key, int id) {
    auto it = hardCopyCommands_.find(key);
    if (it == hardCopyCommands_.end()) return;
    const std::function<void(int)> command = it->second;
    command(id);
}

void CoreEnd::copyToClipboard(const Image24& picture) {
    toWindow([picture](WindowEnd& w) { w.mainWindow().copyToClipboard(picture); });
}

ScreenSize CoreEnd::screenSize() const {
    // Asked from a const seam; the crossing itself waits on this thread only.
    return const_cast<CoreEnd*>(this)->cross(&MainWindow::screenSize);
}

void CoreEnd::place(const Rect& frame) {
    toWindow([frame](WindowEnd& w) { w.mainWindow().place(frame); });
}

void CoreEnd::setShowState(ShowState state) {
    toWindow([state](WindowEnd& w) { w.mainWindow().setShowState(state); });
}

void CoreEnd::requestClose() {
    toWindow([](WindowEnd& w) { w.mainWindow().requestClose(); });
}

void CoreEnd::begin() {
    toWindow([](WindowEnd& w) { w.busyCursor().begin(); });
}

void CoreEnd::end() {
    toWindow([](WindowEnd& w) { w.busyCursor().end(); });
}

}  // namespace rfv
