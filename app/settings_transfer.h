#pragma once
// The whole setting set between PC and instrument: All Reading, All Setting,
// the start-up exchange and Preset, and how their results fill the form.

namespace rfv {

struct ViewContext;
class CRFV520View;

class SettingsTransfer {
public:
    SettingsTransfer(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    void readAllSettings();
    void sendAllSettings();
    void startExchange();
    // The form, the graph and the lists on the PC's own settings; nothing is
    // sent or asked, no setting changes. The start shows them so until the
    // instrument has been asked.
    void showStartForm();

    // Menu commands All Reading, All Setting and Preset (the view refuses them
    // while the layout is small).
    void onAllReading();
    void onAllSetting();
    void onPreset();

private:
    // sendCommand for All Reading and All Setting; false once the exchange
    // has to end.
    bool ask(int id);
    void reopenAndTransfer(bool reading);
    void showCenterFrequency();
    void showReferenceEdits();
    void showBandEdits();
    void showPeakSearchMode();
    void showUpDowns();
    void displaySteps();
    void showOwnSettings(bool measurementOff);
    void showGraph();

    ViewContext& ctx_;
    CRFV520View& view_;
    int unansweredInARow_ = 0;
    bool transferEnded_ = false;  // the last transfer stopped before its end
};

}  // namespace rfv
