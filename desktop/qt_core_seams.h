#pragma once
// The view's seams that need only Qt's core and its event loop: numbered
// timers, the watch on the serial port's input, and the termination signals.
// The window and the capture without a window both run on them.
#include <QObject>
#include <functional>
#include <map>

#include "app/timers.h"
#include "link/posix_serial_port.h"

class QSocketNotifier;
class QTimer;

namespace rfv {

// One QTimer per timer number; each expiry goes to the handler.
class QtTimers final : public Timers {
public:
    explicit QtTimers(std::function<void(int id)> onTimeout);
    ~QtTimers() override;
    void start(int id, int ms) override;
    void stop(int id) override;
    bool isRunning(int id) const;

private:
    std::function<void(int)> onTimeout_;
    std::map<int, QTimer*> timers_;
};

// Watches the open port's descriptor on the thread that made it (the
// core's) and calls onInput when bytes are there to read.
class QtPortWatch final : public PortInputWatch {
public:
    QtPortWatch(const PosixSerialPort& port, std::function<void()> onInput);
    ~QtPortWatch() override;
    void watch(bool on) override;

private:
    const PosixSerialPort& port_;
    std::function<void()> onInput_;
    QSocketNotifier* notifier_ = nullptr;
};

// SIGTERM and SIGINT call onSignal from the event loop of context's thread,
// never from the signal handler itself; the handler only wakes the loop.
// False when the handlers could not be installed.
bool onTerminationSignals(QObject& context, std::function<void()> onSignal);

}  // namespace rfv
