#pragma once
// Every control of the main form (dialog 101) as the resource creates it:
// kind, caption, initial list items, accessible name, the starting enabled
// and visible state, and its place in the large layout at its smallest size.
#include <vector>

#include "model/form_model.h"

namespace rfv {

// Adds the controls of the main form to an empty model. Controls whose
// handlers are not wired yet start disabled; the view enables what it handles.
void buildMainForm(FormModel& form);

// The radio buttons of the group that `id` belongs to, `id` included; a click
// checks one and clears the others. Empty for a control that is no radio.
std::vector<int> radioGroup(int id);

// The edit an up-down button is bound to (it takes the keyboard focus when
// the button is released, so that Enter commits the value), or 0.
int upDownBuddy(int id);

}  // namespace rfv
