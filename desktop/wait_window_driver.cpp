/*
 * Keeps the open wait windows in a table by key and tells the display about their changes. A modal
 * window is ticked by a timer inside a local event loop until it has a result. A modeless one has
 * a null loop, and cancel() and cancelAll() pass it over. Both kinds leave the table through
 * end().
 */
#include "desktop/wait_window_driver.h"

#include <QEventLoop>
#include <QTimer>

namespace rfv {

int WaitWindowDriver::open(WaitWindow& window, QEventLoop* loop, bool modal) {
    const int key = nextKey_++;
    running_[key] = {&window, loop};
    // The handler refers to the window, which must therefore live until end() clears it.
    window.setChangedHandler([this, key, &window] { display_.update(key, window.state()); });
    display_.show(key, window.state(), modal);
    return key;
}

void WaitWindowDriver::end(int key) {
    auto it = running_.find(key);
    if (it == running_.end()) return;
    // Cleared first, so that later changes are not sent to the display under an ended key.
    it->second.window->setChangedHandler({});
    running_.erase(it);
    display_.close(key);
}

void WaitWindowDriver::runModal(WaitWindow& window) {
    window.open();
    // A window that opens in the progress form is not shown here.
    if (window.form() != WaitWindow::Form::AutoTune) return;
    QEventLoop loop;
    const int key = open(window, &loop, true);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&window, &loop] {
        window.tick();
        if (window.result() != WaitWindow::Result::Open) loop.quit();
    });
    // The result is tested before each exec(), so the loop is entered again if it returns while
    // the window is still open.
    timer.start(WaitWindow::kTickMs);
    while (window.result() == WaitWindow::Result::Open) loop.exec();
    timer.stop();
    end(key);
}

void WaitWindowDriver::showModeless(WaitWindow& window) {
    // A window shown again gives up its earlier key first.
    closeModeless(window);
    window.open();
    open(window, nullptr, false);
}

void WaitWindowDriver::closeModeless(WaitWindow& window) {
    for (auto& [key, r] : running_)
        if (r.window == &window && !r.loop) {
            // end() erases the entry being visited, so the walk must not go on after it.
            end(key);
            return;
        }
}

void WaitWindowDriver::cancel(int key) {
    auto it = running_.find(key);
    // A Cancel that arrives after the window has ended finds no entry and is dropped.
    if (it == running_.end() || !it->second.loop) return;
    it->second.window->cancel();
    it->second.loop->quit();
}

void WaitWindowDriver::cancelAll() {
    for (auto& [key, r] : running_)
        if (r.loop) {
            r.window->cancel();
            // The entry stays in the table here; runModal() removes it once its loop has returned.
            r.loop->quit();
        }
}

}  // namespace rfv
