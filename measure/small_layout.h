#pragma once
// The small layout of the main form: below 966 x 690 the graph takes almost
// the whole window, every control is hidden and a read-only summary of the
// settings, the measuring function and the markers stands in a narrow column
// at the right edge. The summary reuses static texts of the panel.
#include <span>
#include <string>
#include <vector>

#include "model/form_model.h"
#include "model/settings.h"

namespace rfv {

// Room the graph leaves for the summary column.
inline constexpr int kSummaryColumnWidth = 170;

enum class LayoutSwitch { None, ToSmall, ToLarge };

// What a client size of width x height asks for. During the start phase the
// form never becomes small.
LayoutSwitch chooseLayout(int width, int height, bool smallLayout, bool startPhase);

// The controls hidden while the layout is small.
std::span<const int> hiddenInSmallLayout();

// What the summary shows besides the form's own texts: the reference level
// as the settings' unit shows it, and the attenuator (255: the software
// amplifier).
struct SummaryLevels {
    int shownReference = 0;
    int attenuator = 0;
};

// The accessible names and descriptions of the large layout, kept while the
// summary's controls are named by what they show and described by the
// caption beside them.
struct AccessibleText {
    int id = 0;
    std::string name;
    std::string description;
};
using AccessibleNames = std::vector<AccessibleText>;

// Hides the controls and writes the summary and the measurement rows, once,
// from the settings, the model's words and the texts the form holds now.
// Returns the names to give back on leaving.
AccessibleNames enterSmallLayout(FormModel& form, const AnalyzerSettings& s, int model,
                                 const SummaryLevels& levels);
// Places the summary column and the graph; placing a control shows it, and
// every other control stays hidden.
void placeSmallLayout(FormModel& form, int width, int height, int border);
// Shows again what entering hid, except the scroll bars (the zoom decides
// theirs), and puts back the captions, names, descriptions and the right
// edge label's size of the large layout.
void leaveSmallLayout(FormModel& form, const AccessibleNames& names);

}  // namespace rfv
