#include "desktop/program.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <cstdio>

#include "app/rfv520_view.h"
#include "app/settings_file_store.h"
#include "desktop/qt_seams.h"
#include "desktop/qt_serial_devices.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"

namespace rfv {

// Everything that lives on the core's thread.
struct Program::Core {
    Core(const ProgramOptions& options, const std::string& executableFolder, CoreEnd& end,
         const StopRequest& stop)
        : store(options.programFolder, SettingsFile::WorkingDirectory::EnterProgramFolder,
                options.firstStartFolder),
          timers([&end](int id) { end.timer(id); }),
          view(ViewSeams{port, clock, end.dialogs(), timers, end.dialogs(), end.dialogs(), store}),
          watch(port, [&end] { end.portInput(); }) {
        ViewContext& ctx = view.context();
        ctx.inputWatch = &watch;
        ctx.serialDevices = &serialDevices;
        // Help reads README.txt beside the program or with the installation's
        // documents, wherever the settings are kept.
        ctx.programFolder = executableFolder;
        if (!options.device.empty()) ctx.link.setDeviceOverride(options.device);
        if (options.baudIndex >= 0) ctx.link.setBaudOverride(options.baudIndex);
        ctx.link.setStopRequest(&stop);
    }
    PosixSerialPort port;
    QtSerialDevices serialDevices;
    SteadyClock clock;
    SettingsFileStore store;
    QtTimers timers;
    CRFV520View view;
    QtPortWatch watch;
};

namespace {
// Closing while memories go to or from the instrument: the transfer stops
// after the memory in progress, or the window stays.
bool askToStopTransfer(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, "RFV520",
                    "A transfer with the instrument is running.\n\n"
                    "Stop it after the memory in progress and exit?",
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Runs f on the mailbox's thread and waits for it, for the start only: the
// core has nothing to wait for yet.
void runAndWait(Mailbox& box, const std::function<void()>& f) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    box.post([&] {
        f();
        const std::lock_guard<std::mutex> lock(m);
        done = true;
        cv.notify_one();
    });
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return done; });
}
}  // namespace

Program::Program(const ProgramOptions& options)
    : options_(options), window_(coreBox_, coreEnd_), coreEnd_(windowBox_, coreBox_, window_) {
    thread_.setObjectName("rfv520 core");
    coreBox_.moveToThread(&thread_);
    thread_.start();
    std::optional<FormModel> form;
    std::optional<GraphControl> graph;
    std::optional<MenuModel> menu;
    std::optional<StatusModel> status;
    const std::string executableFolder = QCoreApplication::applicationDirPath().toStdString();
    runAndWait(coreBox_, [&] {
        core_ = std::make_unique<Core>(options_, executableFolder, coreEnd_, stop_);
        // The window opens on the PC's own settings; the instrument is asked
        // once it is shown.
        core_->view.showStartForm();
        ViewContext& ctx = core_->view.context();
        form = ctx.form;
        graph = ctx.graph;
        menu = ctx.menu;
        status = ctx.status;
        coreEnd_.attach(core_->view);
    });
    window_.takeModels(*form, *graph, *menu, *status);
    frame_ = std::make_unique<CMainFrame>(window_.form(), window_.graph(), window_.menu(),
                                          window_.events());
    frame_->showStatus(window_.status());
    window_.setWindow(frame_.get());
    frame_->setCloseHandler([this] { beginEnd(); });
    frame_->setCloseQuestion([this] {
        if (!window_.dialogs().waitWindows().stoppableShown()) return true;
        // Asked and answered: the transfer ends as its Cancel ends it.
        stopAfterMemory_ = askToStopTransfer(frame_.get());
        return stopAfterMemory_;
    });
}

Program::~Program() {
    finish();
    thread_.quit();
    thread_.wait();
    coreBox_.close();
    windowBox_.close();
    frame_.reset();
}

void Program::finish() {
    beginEnd();
    std::unique_lock<std::mutex> lock(endMutex_);
    endChanged_.wait(lock, [this] { return ended_; });
}

int Program::exitStatus() {
    const std::lock_guard<std::mutex> lock(endMutex_);
    return exitStatus_;
}

void Program::toCore(std::function<void()> event) {
    coreBox_.post([this, event = std::move(event)] { coreEnd_.enqueue(event); });
}

void Program::start() {
    frame_->show();
    toCore([this] {
        coreEnd_.handle([](CRFV520View& v) { v.connectAtStart(); });
        // Behind every change the first update made.
        windowBox_.post([this] {
            started_ = true;
            if (onStarted_) onStarted_();
        });
    });
}

// Closing the window, Exit and the termination signals come here: the
// dialogs end as Cancel, the exchange that runs stops after its request in
// progress (a memory transfer the user was asked about after its memory in
// progress), then the view's destroy path writes the settings and closes the
// port.
void Program::beginEnd() {
    if (ending_) return;
    ending_ = true;
    // Heard by the core at once, in the middle of an exchange.
    if (!stopAfterMemory_) stop_.request();
    window_.close();
    toCore([this] { endOnCore(); });
}

void Program::endOnCore() {
    int status = 0;
    if (core_) {
        core_->view.destroy();
        // The message box has said it; a script running the program hears it here.
        if (const std::string& failure = core_->view.settingsWriteFailure(); !failure.empty()) {
            std::fprintf(stderr, "rfv520: %s\n", failure.c_str());
            status = 1;
        }
        coreEnd_.detach();
        core_.reset();
    }
    // The core's loop runs on until the program goes: what still comes finds
    // no view and does nothing.
    const std::lock_guard<std::mutex> lock(endMutex_);
    ended_ = true;
    exitStatus_ = status;
    endChanged_.notify_all();
}

void Program::runOnCore(const std::function<void(ViewContext&)>& f) {
    auto done = std::make_shared<bool>(false);
    QEventLoop loop;
    auto* loopPointer = &loop;
    toCore([this, &f, done, loopPointer] {
        if (core_) f(core_->view.context());
        windowBox_.post([done, loopPointer] {
            *done = true;
            loopPointer->quit();
        });
    });
    while (!*done) loop.exec();
}

}  // namespace rfv
