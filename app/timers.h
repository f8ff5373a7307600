#pragma once
// The view's numbered timers. The desktop runs them on QTimer and delivers
// each expiry to CRFV520View::onTimer(id); tests fire them by hand.
#include <map>

namespace rfv {

// The view's timer numbers.
enum class ViewTimer : int {
    Accumulate = 1,      // one-shot fetch of an accumulated trace
    Startup = 3,         // one-shot 1 ms after the first update
    Completion = 5,      // 500 ms poll for sweep complete
    ReplayTick = 6,      // 50 ms while a recording plays
    RecordingFlush = 7,  // 1 s while recording: the sweeps kept go to the file
};

class Timers {
public:
    virtual ~Timers() = default;
    // Starts or restarts a repeating timer; the view stops one-shot timers in
    // their handler.
    virtual void start(int id, int ms) = 0;
    virtual void stop(int id) = 0;
};

// Tells the view when bytes wait on the serial port, so that a completion
// is taken up when it arrives rather than at the next poll. The desktop
// watches the port's descriptor; each arrival calls CRFV520View::onPortInput.
class PortInputWatch {
public:
    virtual ~PortInputWatch() = default;
    virtual void watch(bool on) = 0;
};

// Keeps the running timers and their periods; a test fires one through the
// view (view.onTimer(id)) when it sees it running.
class ManualTimers final : public Timers {
public:
    void start(int id, int ms) override { running_[id] = ms; }
    void stop(int id) override { running_.erase(id); }
    bool isRunning(int id) const { return running_.count(id) != 0; }
    // Period of a running timer, or -1.
    int period(int id) const {
        auto it = running_.find(id);
        return it == running_.end() ? -1 : it->second;
    }
    const std::map<int, int>& running() const { return running_; }

private:
    std::map<int, int> running_;
};

}  // namespace rfv
