#pragma once
// The measuring functions: the Measuring Function dialog and what choosing a
// function sends and shows, the measurement panel's enabled controls and
// cursors for the function, and the spurious-free option.

namespace rfv {

struct ViewContext;
class CRFV520View;

class MeasuringFunctions {
public:
    // Waits before the antenna and probe commands, and how often each is tried.
    static constexpr int kAntennaWaitMs = 300;
    static constexpr int kAntennaTries = 5;
    static constexpr int kProbeWaitMs = 2000;
    static constexpr int kProbeTries = 10;

    MeasuringFunctions(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    // Menu command 32786 and button 1009.
    void openMeasuringFunction();
    void refreshMeasurementPanel();
    // Menu command 32826.
    void toggleSpuriousFree();

private:
    void sendAndShow();
    void sendAntenna();
    void sendProbe();
    void applyAntennaPreset();
    void showResult();

    ViewContext& ctx_;
    CRFV520View& view_;
};

}  // namespace rfv
