/*
 * Edits a trace selection through its radio and View checks, then reads the active trace and the
 * viewed flags after accept().
 */
#include "display/trace_selection.h"

#include <gtest/gtest.h>

using namespace rfv;

namespace {
// Trace numbers index the flags directly, so {1, 3} sets f[1] and f[3], whereas kRadioIds[2]
// belongs to Trace3.
TraceSelection::Flags flags(std::initializer_list<int> viewed) {
    TraceSelection::Flags f{};
    for (int k : viewed) f[static_cast<std::size_t>(k)] = true;
    return f;
}
}  // namespace

// Trace 11 must leave the earlier choice of 7 standing; views {1, 3} less 1 plus 8 give {3, 8}.
TEST(TraceSelection, OpensOnTheCopyAndOkReadsTheChecks) {
    TraceSelection d(3, flags({1, 3}));
    EXPECT_EQ(d.checkedTrace(), 3);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(d.viewChecked(k), k == 1 || k == 3) << k;
    EXPECT_EQ(TraceSelection::kRadioIds[2], 1087) << "Trace3";
    EXPECT_EQ(TraceSelection::kViewIds[1], 1086) << "Trace2's View";

    d.checkTrace(7);
    d.setViewChecked(1, false);
    d.setViewChecked(8, true);
    d.checkTrace(11);  // no such trace
    d.accept();
    EXPECT_EQ(d.activeTrace(), 7);
    EXPECT_EQ(d.viewed(), flags({3, 8}));
}

// Clearing all ten boxes must not block the radio choice: the active trace still moves from 2 to
// 4.
TEST(TraceSelection, NoViewBoxCheckedKeepsTheFlags) {
    TraceSelection d(2, flags({2, 5}));
    for (int k = 1; k <= 10; ++k) d.setViewChecked(k, false);
    d.checkTrace(4);
    d.accept();
    EXPECT_EQ(d.activeTrace(), 4);
    EXPECT_EQ(d.viewed(), flags({2, 5}));
    EXPECT_TRUE(d.viewChecked(5)) << "the boxes show the kept flags again";
}
