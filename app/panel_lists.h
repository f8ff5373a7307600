#pragma once
// Rules that fill the control panel's lists from the settings: the lists that
// depend on the model, the Number list, the sweep-time list and the attenuator.
#include <string>

#include "model/form_model.h"
#include "model/settings.h"

namespace rfv {

struct ViewContext;

// Attenuator for a reference level in dBm; 255 means the software amplifier.
int attenuatorForReference(int level);
// The attenuator as edit 1014 shows it ("S/W AMP" for 255).
std::string attenuatorText(int level);

// Reference level plus offset, rounded half away from zero.
int roundedReference(const AnalyzerSettings& s);

// Adapts the span, RBW and detection lists to the model. A span above 2G is
// brought back to 2G and sent (command 101).
void applyModelLists(ViewContext& ctx);

// Number list 1002 by the calculation and its count.
void applyNumberListRule(FormModel& form, const AnalyzerSettings& s);

// Leading sweep-time items left out for the span, model and measuring function.
int sweepItemsLeftOut(const AnalyzerSettings& s, const AppOptions& o);
// Sweep-time list 1012 and center edit 1030 for the span: the items left out,
// a sweep time that is no longer offered raised to the first one (nothing is
// sent), the sweep time selected, and 1030 disabled at the FULL span.
void applySweepTimeListRule(FormModel& form, AnalyzerSettings& s, const AppOptions& o);

}  // namespace rfv
