#pragma once
// Dialog 152 "Hard copy": the analyzer's screen in a resizable window. The
// window hosts the session's two timers, shows its picture stretched over
// the client area with "Please wiat..." while the transfer runs, and hands
// the commands of its popup menu (MENU_HC, "Hide menu") here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/hard_copy_session.h"
#include "output/picture.h"

namespace rfv {

class Dialogs;

enum HardCopyCommand : int {
    HardCopySave = 32818,
    HardCopyDefault = 32819,
    HardCopyClose = 32820,
};

// The window as the dialog's rules see it.
class HardCopyWindow {
public:
    virtual ~HardCopyWindow() = default;
    // The client area as shown, at its present logical size.
    virtual std::optional<Image24> renderClientArea() = 0;
    virtual void setClientSize(int width, int height) = 0;
    virtual void endDialog() = 0;
};

class HardCopyDialog {
public:
    static constexpr int kDefaultWidth = HardCopyImage::kWidth;
    static constexpr int kDefaultHeight = HardCopyImage::kHeight;

    HardCopyDialog(SerialLink& link, const AppOptions& options, Dialogs& dialogs);

    HardCopySession& session() { return session_; }
    const HardCopySession& session() const { return session_; }

    // Save (a 24-bit BMP of the client area at its present size), Default
    // (back to 352 x 250) and Close.
    void onCommand(int id, HardCopyWindow& window);

private:
    Dialogs& dialogs_;
    HardCopySession session_;
};

// The picture as a screen reader hears it: its name, and a description that
// follows the transfer ("Instrument screen, 7 of 22 strips").
inline constexpr std::string_view kHardCopyPictureName = "Instrument screen";
std::string hardCopyPictureDescription(const HardCopyImage& image);

// Records what the rules asked of the window; renders a scripted picture.
class RecordingHardCopyWindow final : public HardCopyWindow {
public:
    std::optional<Image24> renderClientArea() override {
        ++renders;
        return picture;
    }
    void setClientSize(int width, int height) override { sizes.push_back({width, height}); }
    void endDialog() override { ++closes; }

    struct Size {
        int width, height;
        bool operator==(const Size&) const = default;
    };
    std::optional<Image24> picture;
    int renders = 0;
    std::vector<Size> sizes;
    int closes = 0;
};

}  // namespace rfv
