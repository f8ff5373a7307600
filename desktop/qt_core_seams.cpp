/*
 * Connects timers, serial input and termination signals to Qt's event loop. Each source ends in a
 * plain callback that runs from the loop of the thread owning the Qt object behind it. That thread
 * must therefore run an event loop, or nothing is delivered.
 */
#include "desktop/qt_core_seams.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>

namespace rfv {

QtTimers::QtTimers(std::function<void(int)> onTimeout) : onTimeout_(std::move(onTimeout)) {}

QtTimers::~QtTimers() {
    // The timers have no QObject parent, so they are deleted here.
    for (auto& [id, t] : timers_) delete t;
}

void QtTimers::start(int id, int ms) {
    // A reference into the map: a new id gets a null entry, which the next lines fill in place.
    QTimer*& t = timers_[id];
    if (!t) {
        t = new QTimer;
        QObject::connect(t, &QTimer::timeout, t, [this, id] {
            if (onTimeout_) onTimeout_(id);
        });
    }
    // Starting a running timer begins its interval anew. The timer repeats until stopped; a
    // negative time becomes 0, which fires on every pass of the event loop.
    t->start(std::max(0, ms));
}

void QtTimers::stop(int id) {
    if (auto it = timers_.find(id); it != timers_.end()) it->second->stop();
}

bool QtTimers::isRunning(int id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

QtPortWatch::QtPortWatch(const PosixSerialPort& port, std::function<void()> onInput)
    : port_(port), onInput_(std::move(onInput)) {}

QtPortWatch::~QtPortWatch() {
    delete notifier_;
}

// Called from the notifier's own signal too: it is switched off there, and
// only deleted later.
void QtPortWatch::watch(bool on) {
    const int fd = port_.descriptor();
    // A port opened again may have a new descriptor.
    if (notifier_ && notifier_->socket() != fd) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    // Only switched off, so the same descriptor can be watched again without a new notifier.
    if (!on || fd < 0) {
        if (notifier_) notifier_->setEnabled(false);
        return;
    }
    if (!notifier_) {
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] {
            if (onInput_) onInput_();
        });
    }
    notifier_->setEnabled(true);
}

namespace {
int pipeFds[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void wakeOnSignal(int) {
    // The signal may interrupt code that is about to read errno, which write can change.
    const int saved = errno;
    const char byte = 1;
    // If the pipe is full the byte is lost without harm: the unread ones already wake the loop.
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}
}  // namespace

bool onTerminationSignals(QObject& context, std::function<void()> onSignal) {
    // The pipe is made once and kept for later calls.
    if (pipeFds[0] < 0) {
        if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    }
    auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context,
                     [onSignal = std::move(onSignal)] {
                         char buffer[16];
                         // Empties the pipe, or the notifier would fire again at once. Reading
                         // ends because the pipe is non-blocking; several signals waiting together
                         // give one call.
                         while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
                         }
                         if (onSignal) onSignal();
                     });
    struct sigaction sa = {};
    sa.sa_handler = wakeOnSignal;
    sigemptyset(&sa.sa_mask);
    // System calls that can be restarted go on after the signal instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGINT, &sa, nullptr) == 0;
}

}  // namespace rfv
