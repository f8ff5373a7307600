#pragma once
// The main frame as the view sees it: placement, show state, busy cursor, close.
#include <vector>

#include "link/ui_seams.h"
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
