#pragma once
// Message boxes and file choosers the view asks for. The desktop shows Qt
// dialogs; tests script the answers and record what was shown.
#include <optional>
#include <string>
#include <vector>

#include "link/ui_seams.h"
#include "link/wait_window.h"

namespace rfv {


// One filter of a file chooser: "Data file (*.dat)" with the patterns "*.dat".
struct FileFilter {
    std::string description;
    std::string patterns;  // ";"-separated, e.g. "*.txt;*.csv"
};

struct FileChooserRequest {
    std::vector<FileFilter> filters;
    std::string defaultExtension;  // without the dot, added when the name has none
    std::string initialName;
};

class Dialogs : public MessageSink, public WaitWindowHost {
public:
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> openFile(const FileChooserRequest& request) = 0;
    virtual std::optional<std::string> saveFile(const FileChooserRequest& request) = 0;
};

// A shown message, as tests see it.
struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Information;
    bool operator==(const ShownMessage&) const = default;
};

// Records every message; file choosers answer from queues (empty: cancelled).
class RecordingDialogs final : public Dialogs {
public:
    void messageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    std::optional<std::string> openFile(const FileChooserRequest& request) override {
        openRequests.push_back(request);
        return take(openAnswers);
    }
    std::optional<std::string> saveFile(const FileChooserRequest& request) override {
        saveRequests.push_back(request);
        return take(saveAnswers);
    }

    // Ticks the window as its timer would: until it ends, or cancels after
    // cancelAfterTicks ticks when that is set.
    void runModal(WaitWindow& window) override {
        ++waitWindowsShown;
        for (int t = 0; window.result() == WaitWindow::Result::Open && t <= WaitWindow::kMaxTicks + 1;
             ++t) {
            if (cancelAfterTicks >= 0 && t == cancelAfterTicks) {
                window.cancel();
                break;
            }
            window.tick();
        }
        lastWaitMessage = window.message();
    }

    std::vector<ShownMessage> messages;
    int waitWindowsShown = 0;
    int cancelAfterTicks = -1;
    std::string lastWaitMessage;
    std::vector<FileChooserRequest> openRequests, saveRequests;
    std::vector<std::optional<std::string>> openAnswers, saveAnswers;

private:
    static std::optional<std::string> take(std::vector<std::optional<std::string>>& q) {
        if (q.empty()) return std::nullopt;
        auto a = q.front();
        q.erase(q.begin());
        return a;
    }
};

}  // namespace rfv
