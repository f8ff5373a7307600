#pragma once
// The whole program around one main view: the core (view, serial port,
// timers, settings file) on a thread of its own, the main frame on the
// window's thread, and the bridge between them. main(), the end-to-end tests
// and the benchmarks build it.
#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "desktop/mailbox.h"
#include "desktop/main_frame.h"
#include "desktop/thread_bridge.h"
#include "link/stop_request.h"

namespace rfv {

struct ViewContext;

struct ProgramOptions {
    // The settings folder, the device and the baud rate, as most callers give them.
    ProgramOptions(std::string folder = {}, std::string deviceOverride = {}, int baud = -1)
        : programFolder(std::move(folder)), device(std::move(deviceOverride)), baudIndex(baud) {}
    std::string programFolder;  // holds RFV520.ini
    std::string device;         // replaces the COM setting when not empty
    int baudIndex = -1;         // replaces the baud setting when not -1
    // Read from while programFolder holds no settings yet (findSettingsPlace).
    std::string firstStartFolder;
};

class Program {
public:
    explicit Program(const ProgramOptions& options);
    // Ends the core as closing the window does, and waits for it.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the window and starts the first update on the core.
    void start();
    // True once the first update has returned and the window shows its result.
    bool started() const { return started_; }
    // Runs on the window's thread once started() is true.
    void setStartedHandler(std::function<void()> h) { onStarted_ = std::move(h); }
    // Ends the view if the window has not done so (writes the settings), and
    // waits for the core to end.
    void finish();
    // 1 when the settings could not be written at the end, else 0.
    int exitStatus();

    CMainFrame& frame() { return *frame_; }
    WindowEnd& window() { return window_; }

    // Runs f with the view's context on the core's thread, after the events
    // queued before it, and returns its result; the window keeps living
    // meanwhile. Once the core has ended f is not run and the result is a
    // default value. For tests and benchmarks: the window never needs it.
    template <class F>
    auto onCore(F f) {
        using R = std::invoke_result_t<F&, ViewContext&>;
        if constexpr (std::is_void_v<R>) {
            runOnCore([&f](ViewContext& c) { f(c); });
        } else {
            std::optional<R> r;
            runOnCore([&f, &r](ViewContext& c) { r = f(c); });
            return r ? std::move(*r) : R{};
        }
    }

private:
    struct Core;
    void runOnCore(const std::function<void(ViewContext&)>& f);
    // Queues an event on the core behind the window's own.
    void toCore(std::function<void()> event);
    void beginEnd();
    void endOnCore();

    ProgramOptions options_;
    // Asked once the program is to end: the core's exchange in progress
    // stops after its command, and no further one goes out.
    StopRequest stop_;
    // The user chose to stop a memory transfer after its memory in progress.
    bool stopAfterMemory_ = false;
    Mailbox windowBox_;
    Mailbox coreBox_;  // moved to the core's thread
    QThread thread_;
    WindowEnd window_;
    CoreEnd coreEnd_;
    std::unique_ptr<Core> core_;  // made, used and destroyed on the core's thread
    std::unique_ptr<CMainFrame> frame_;
    bool started_ = false;
    bool ending_ = false;
    std::function<void()> onStarted_;
    std::mutex endMutex_;
    std::condition_variable endChanged_;
    bool ended_ = false;
    int exitStatus_ = 0;
};

}  // namespace rfv
