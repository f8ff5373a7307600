#pragma once
// The main frame as the view sees it: placement, show state, busy cursor, close.
#include <vector>

#include "model/form_model.h"

namespace rfv {

enum class ShowState { Normal, Maximized, Minimized };

class MainWindow {
public:
    virtual ~MainWindow() = default;
    // Normal placement of the frame in screen pixels.
    virtual void place(const Rect& frame) = 0;
    virtual void setShowState(ShowState state) = 0;
    // Asks the frame to close; the view's destroy path runs from the close.
    virtual void requestClose() = 0;
};

// The busy (wait) cursor over the whole program, shown around long exchanges.
class BusyCursor {
public:
    virtual ~BusyCursor() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
};

// Shows the busy cursor for a scope.
class BusyScope {
public:
    explicit BusyScope(BusyCursor& c) : c_(c) { c_.begin(); }
    ~BusyScope() { c_.end(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyCursor& c_;
};

// Test and headless implementations: record what was asked.
class RecordingMainWindow final : public MainWindow {
public:
    void place(const Rect& frame) override { placements.push_back(frame); }
    void setShowState(ShowState state) override { states.push_back(state); }
    void requestClose() override { ++closeRequests; }
    std::vector<Rect> placements;
    std::vector<ShowState> states;
    int closeRequests = 0;
};

class CountingBusyCursor final : public BusyCursor {
public:
    void begin() override {
        ++depth;
        ++begun;
    }
    void end() override { --depth; }
    int depth = 0;
    int begun = 0;
};

}  // namespace rfv
