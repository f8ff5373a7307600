#pragma once
// The main frame as the view sees it: placement, show state, busy cursor,
// close, and its pictures.
#include <optional>
#include <vector>

#include "link/ui_seams.h"
#include "model/form_model.h"
#include "output/picture.h"

namespace rfv {

enum class ShowState { Normal, Maximized, Minimized };

struct ScreenSize {
    int width = 0, height = 0;
};

// Where the start-up exchange places the main frame; the frame starts there.
inline constexpr Rect kStartPlacement{0, 0, 978, 748};

class MainWindow {
public:
    virtual ~MainWindow() = default;
    // Normal placement of the frame in screen pixels.
    virtual void place(const Rect& frame) = 0;
    virtual void setShowState(ShowState state) = 0;
    // Asks the frame to close; the view's destroy path runs from the close.
    virtual void requestClose() = 0;
    // The client area (form, graph, controls) or the whole window with its
    // menu, drawn by the window itself at its logical size, wherever it is
    // and whatever covers it. Nothing when there is no window.
    virtual std::optional<Image24> renderClientArea() = 0;
    virtual std::optional<Image24> renderWindow() = 0;
    // Replaces what the clipboard holds with the picture.
    virtual void copyToClipboard(const Image24& picture) = 0;
    // The screen the window is on, in logical pixels.
    virtual ScreenSize screenSize() const = 0;
};

// Test and headless implementations: record what was asked.
class RecordingMainWindow final : public MainWindow {
public:
    void place(const Rect& frame) override { placements.push_back(frame); }
    void setShowState(ShowState state) override { states.push_back(state); }
    void requestClose() override { ++closeRequests; }
    std::optional<Image24> renderClientArea() override {
        ++renders;
        return clientPicture;
    }
    std::optional<Image24> renderWindow() override {
        ++renders;
        return windowPicture;
    }
    void copyToClipboard(const Image24& picture) override { clipboard.push_back(picture); }
    ScreenSize screenSize() const override { return screen; }
    std::vector<Rect> placements;
    std::vector<ShowState> states;
    int closeRequests = 0;
    std::optional<Image24> clientPicture, windowPicture;
    int renders = 0;
    std::vector<Image24> clipboard;
    ScreenSize screen{1280, 1024};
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
