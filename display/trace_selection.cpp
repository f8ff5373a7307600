/*
 * Keeps the dialog's edits in checkedTrace_ and boxes_, apart from the results, until accept()
 * takes them over.
 */
#include "display/trace_selection.h"

#include <algorithm>

namespace rfv {

TraceSelection::TraceSelection(int activeTrace, const Flags& viewed)
    : activeTrace_(activeTrace), viewed_(viewed), boxes_(viewed) {
    viewed_[0] = boxes_[0] = false;
    // An active trace outside 1 to 10 checks no radio, and accept() then leaves activeTrace_ alone
    // unless one is checked.
    checkedTrace_ = valid(activeTrace) ? activeTrace : 0;
}

void TraceSelection::checkTrace(int k) {
    if (valid(k)) checkedTrace_ = k;
}

bool TraceSelection::viewChecked(int k) const {
    return valid(k) && boxes_[static_cast<std::size_t>(k)];
}

void TraceSelection::setViewChecked(int k, bool on) {
    if (valid(k)) boxes_[static_cast<std::size_t>(k)] = on;
}

void TraceSelection::accept() {
    if (checkedTrace_ != 0) activeTrace_ = checkedTrace_;
    if (std::any_of(boxes_.begin() + 1, boxes_.end(), [](bool b) { return b; }))
        viewed_ = boxes_;
    else
        boxes_ = viewed_;
}

}  // namespace rfv
