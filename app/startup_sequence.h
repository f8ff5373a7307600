#pragma once
// From the view's first update to its destruction: the preset, the settings
// file, the port, the start-up timer and the window's start size.

#include <string>

namespace rfv {

struct ViewContext;
class CRFV520View;

class StartupSequence {
public:
    StartupSequence(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    // The preset, the settings file and the form showing them, with the
    // connection announced; nothing goes on the line.
    void showStartForm();
    // The port, the start-up exchange, the start-up timer.
    void connectAtStart();
    void onStartupTimer();
    void destroy();

    void presetSettings();
    void readWriteSettingsFile(int direction);

    // What was said when the settings could not be written at exit; empty
    // while nothing failed.
    const std::string& settingsWriteFailure() const { return writeFailure_; }

private:
    ViewContext& ctx_;
    CRFV520View& view_;
    bool destroyed_ = false;
    std::string writeFailure_;
};

}  // namespace rfv
