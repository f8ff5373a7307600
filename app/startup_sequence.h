#pragma once
// From the view's first update to its destruction: the preset, the settings
// file, the port, the start-up timer and the window's start size.

namespace rfv {

struct ViewContext;
class CRFV520View;

class StartupSequence {
public:
    StartupSequence(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    void firstUpdate();
    void onStartupTimer();
    void destroy();

    void presetSettings();
    void readWriteSettingsFile(int direction);

private:
    ViewContext& ctx_;
    CRFV520View& view_;
    bool destroyed_ = false;
};

}  // namespace rfv
