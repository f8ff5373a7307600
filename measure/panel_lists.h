#pragma once
// Rules that fill the control panel's lists from the settings: the items that
// depend on the model, the span, the measuring function and the calculation,
// and the attenuator text. Each rule is idempotent: it adds or removes items
// by their text until the list is what the settings call for, however often
// and from whatever state it runs.
#include <string>

#include "model/form_model.h"
#include "model/settings.h"

namespace rfv {

// Attenuator for a reference level in dBm; 255 means the software amplifier.
int attenuatorForReference(int level);
// The attenuator as edit 1014 shows it ("S/W AMP" for 255).
std::string attenuatorText(int level);

// Reference level plus offset, rounded half away from zero.
int roundedReference(const AnalyzerSettings& s);

// The model's FULL span, its last (index 14, or 15 on KVA730).
int fullSpanIndex(int model);

// RBW and detection items of the model. The RBW list keeps its position; a
// detection of QP or AV becomes PosPK (0) where the model has neither.
void applyModelListItems(FormModel& form, AnalyzerSettings& s, int model);

// Number list 1002 by the calculation and its count: its items ("512",
// "1024" and "**" are left out in Average) and selection, and with
// applyNumberListRule also enabled for MaxHold, MinHold and Average only.
void applyNumberItems(FormModel& form, const AnalyzerSettings& s);
void applyNumberListRule(FormModel& form, const AnalyzerSettings& s);

// Leading sweep-time items left out for the span, model and measuring function.
int sweepItemsLeftOut(const AnalyzerSettings& s, const AppOptions& o);

// The span list (the model's spans, FULL left out in FC mode), the sweep-time
// list (its leading items left out by span, model and FC mode; a sweep time
// no longer offered rises to the first one offered, and nothing is sent), the
// Number list's items by the calculation, the selections, and center edit 1030
// disabled at the FULL span.
void applyPanelListRules(FormModel& form, AnalyzerSettings& s, const AppOptions& o);

// The sweep time at a position of list 1012 as it stands, and back.
int sweepTimeAt(const FormModel& form, int position);
int sweepTimePosition(const FormModel& form, int sweepTime);

}  // namespace rfv
