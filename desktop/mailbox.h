#pragma once
// Closures handed from any thread to the one thread a mailbox belongs to,
// run there in the order they were posted. The queue itself is guarded by a
// std::mutex, so a thread checker sees every hand-over; Qt only carries the
// wake-up, which holds no data.
#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace rfv {

class Mailbox final : public QObject {
    Q_OBJECT
public:
    // Who runs what is posted: the thread's Qt event loop, or the caller of
    // drain() alone (a test that pumps the two ends by hand).
    enum class Wake { ByEventLoop, ByHand };

    // Belongs to the thread it is made on, or the one it is moved to.
    explicit Mailbox(Wake wake = Wake::ByEventLoop) : wake_(wake) {}

    // From any thread. Nothing is taken once the mailbox is closed.
    void post(std::function<void()> f);
    // Drops what is waiting and takes nothing more.
    void close();
    // Nothing waits to be run.
    bool idle();
    // Runs the first closure waiting; false when none was.
    bool runOne();

public slots:
    // Runs what is waiting, also from inside a nested loop of the thread: a
    // closure that runs a loop of its own lets the later ones run meanwhile.
    void drain();

private:
    const Wake wake_;
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool wakePosted_ = false;
    bool closed_ = false;
};

}  // namespace rfv
