/*
 * Queues functions under a mutex and runs them in posting order, either on the thread that calls
 * runOne() or, through a queued wake, on the one this object lives in.
 */
#include "desktop/mailbox.h"

namespace rfv {

void Mailbox::post(std::function<void()> f) {
    bool wake = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
        queue_.push_back(std::move(f));
        // One pending wake serves all posts until drain() starts.
        wake = !wakePosted_ && wake_ == Wake::ByEventLoop;
        wakePosted_ = wakePosted_ || wake;
    }
    if (wake) QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void Mailbox::close() {
    // Destroyed after the lock is released, so a captured object's destructor may call post()
    // without deadlock.
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(queue_);
    }
}

bool Mailbox::idle() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty();
}

bool Mailbox::runOne() {
    std::function<void()> f;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return false;
        f = std::move(queue_.front());
        queue_.pop_front();
    }
    f();
    return true;
}

void Mailbox::drain() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Cleared before the loop, so a post during it wakes again.
        wakePosted_ = false;
    }
    while (runOne()) {
    }
}

}  // namespace rfv
