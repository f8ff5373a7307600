#pragma once
// Dialog 141 "Trace Select": the active trace and the ten "View" boxes. The
// dialog window only shows these rules; the view takes the result.
#include <array>

#include "display/trace_set.h"

namespace rfv {

class TraceSelection {
public:
    // Radio buttons and "View" boxes of traces 1 to 10, in trace order.
    static constexpr std::array<int, kStoredTraces> kRadioIds{1084, 1085, 1087, 1088, 1091,
                                                              1092, 1095, 1096, 1099, 1100};
    static constexpr std::array<int, kStoredTraces> kViewIds{1083, 1086, 1089, 1090, 1093,
                                                             1094, 1097, 1098, 1101, 1102};
    using Flags = std::array<bool, kStoredTraces + 1>;  // [1..10]

    // Copies of the trace set's choice; the radio of the active trace and the
    // boxes of the viewed traces start checked.
    TraceSelection(int activeTrace, const Flags& viewed);

    // Trace k = 1..10; other numbers are ignored or read unchecked.
    int checkedTrace() const { return checkedTrace_; }  // 0: no radio checked
    void checkTrace(int k);
    bool viewChecked(int k) const;
    void setViewChecked(int k, bool on);

    // OK, once the window has left the user's checks here: the checked radio
    // gives the active trace; with no "View" box checked the flags keep their
    // values and the boxes show them again.
    void accept();

    int activeTrace() const { return activeTrace_; }
    const Flags& viewed() const { return viewed_; }

private:
    static bool valid(int k) { return k >= 1 && k <= kStoredTraces; }
    int activeTrace_;
    Flags viewed_;
    int checkedTrace_;
    Flags boxes_;
};

}  // namespace rfv
