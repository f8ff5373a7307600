/*
 * Fits the form to the size it is given and switches between the large and the small layout when
 * chooseLayout asks for it. The cases hold the work done once per switch, while the placing after
 * them runs on every call and follows the d.smallLayout they have just set. The refusal queries
 * leave the question of the present layout to the context.
 */
#include "app/window_layout_part.h"

#include <algorithm>
#include <cmath>

#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "measure/panel_lists.h"
#include "measure/small_layout.h"
#include "model/control_ids.h"

namespace rfv {

namespace {

constexpr int kRefusedMenus[] = {
    LoadKva,     LoadKvaTraceOnly,  LoadKvaParamOnly, LoadPc,     LoadPcTraceOnly, LoadPcParamOnly,
    TraceSelect, AllReading,        AllSetting,       Conversion, Preset,          AutoTune,
    HoldRun,     MeasuringFunction, MarkerToCf,
};

}  // namespace

void WindowLayoutPart::layoutView(int width, int height) {
    FormModel& form = ctx_.form;
    if (!form.find(Graph)) return;
    DisplayState& d = ctx_.display;
    // Qt's client area has no frame inside it: nothing to allow for the border.
    const int border = 0;
    switch (chooseLayout(width, height, d.smallLayout != 0, d.startPhase)) {
        case LayoutSwitch::ToSmall: {
            d.smallLayout = 1;
            const AnalyzerSettings& s = ctx_.settings;
            const SummaryLevels levels{
                static_cast<int>(std::lround(ctx_.referenceForSettings(roundedReference(s)))),
                attenuatorForReference(s.referenceLevel)};
            // The names handed back here are what leaveSmallLayout needs to undo the switch, so
            // they are kept until then.
            largeNames_ = enterSmallLayout(form, s, ctx_.options.model, levels);
            break;
        }
        case LayoutSwitch::ToLarge:
            d.smallLayout = 0;
            leaveSmallLayout(form, largeNames_);
            // laidOut_ may still hold a size from the small layout, so it is cleared before
            // placeLargeLayout gets it as the last size.
            laidOut_ = {};
            view_.refreshEdgeLabels();
            view_.refreshMeasurementPanel();
            view_.showTraceUnits();
            break;
        case LayoutSwitch::None:
            break;
    }
    if (d.smallLayout)
        placeSmallLayout(form, width, height, border);
    else
        placeLargeLayout(form, width, height, border, laidOut_);
    laidOut_ = {width, height};
}

bool WindowLayoutPart::refusedMenu(int id) {
    // The id is tested first because refusedInSmallLayout also tells the user why; asking it about
    // an unlisted command would show that for one that goes ahead.
    if (std::find(std::begin(kRefusedMenus), std::end(kRefusedMenus), id) ==
        std::end(kRefusedMenus))
        return false;
    return ctx_.refusedInSmallLayout();
}

bool WindowLayoutPart::refusedControl(int id) {
    return id == MeasuringFunctionButton && ctx_.refusedInSmallLayout();
}

}  // namespace rfv
