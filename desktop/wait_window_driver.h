#pragma once
// Runs wait windows' rules on the thread that calls it: opens them, ticks the
// auto-tune form every 500 ms in a loop of this thread until it has its
// result, and tells a display each change. The display may live on another
// thread; it reports the user's Cancel back through cancel().
#include <map>

#include "desktop/wait_window_dialog.h"
#include "link/wait_window.h"

class QEventLoop;

namespace rfv {

class WaitWindowDriver {
public:
    explicit WaitWindowDriver(WaitWindowDisplay& display) : display_(display) {}
    WaitWindowDriver(const WaitWindowDriver&) = delete;
    WaitWindowDriver& operator=(const WaitWindowDriver&) = delete;

    void runModal(WaitWindow& window);
    void showModeless(WaitWindow& window);
    void closeModeless(WaitWindow& window);
    // The user cancelled the window shown under key; nothing once it has ended.
    void cancel(int key);
    // Cancels every modal window still running (the program is closing).
    void cancelAll();

private:
    struct Running {
        WaitWindow* window;
        QEventLoop* loop;  // null for a progress window
    };
    int open(WaitWindow& window, QEventLoop* loop, bool modal);
    void end(int key);

    WaitWindowDisplay& display_;
    int nextKey_ = 1;
    std::map<int, Running> running_;
};

}  // namespace rfv
