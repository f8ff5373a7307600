#pragma once
// The control panel of the main form: the lists, auto boxes, entry edits and
// up-down buttons of frequency, span, bandwidths, level, sweep, detection,
// calculation, impedance and marker mode, and the lists that follow the model.

namespace rfv {

struct ViewContext;
class CRFV520View;
enum class ScrollAction;

class ControlPanel {
public:
    ControlPanel(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    // Selection changes of the lists.
    void onSpanSelected();
    void onRbwSelected();
    void onVbwSelected();
    void onScaleSelected();
    void onDetectionSelected();
    void onMarkerModeSelected();
    void onSweepTimeSelected();
    void onUnitSelected();
    void onCalculationSelected();
    void onNumberSelected();
    void onImpedanceSelected();
    // Clicks of the auto boxes 1119, 1120 and 1121.
    void onAutoClicked(int box);
    // Enter in the entry edits 1030, 1034 and 1035.
    void onCenterCommitted();
    void onReferenceCommitted();
    void onOffsetCommitted();
    // The up-down buttons 1214 and 1215 step the text of their edit only.
    void onReferenceStep(ScrollAction action);
    void onOffsetStep(ScrollAction action);
    // Puts each up-down button's position back on the value its edit shows,
    // so the next step starts from there.
    void syncUpDowns();

    void applyModelLists();
    // What follows a new center frequency or span on the graph: edge labels,
    // marker readouts, the band frequencies and cursors, the zone cursors,
    // the field-strength correction.
    void followFrequencyChange();
    // The reference as edit 1034 shows it.
    int shownReference() const;

private:
    void showReference();
    void showOffset();
    void selectRbw();
    void selectVbw();
    void showSweepTime();

    ViewContext& ctx_;
    CRFV520View& view_;
};

}  // namespace rfv
