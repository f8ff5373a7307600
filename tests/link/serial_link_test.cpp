#include "link/serial_link.h"

#include <gtest/gtest.h>

using namespace rfv;

TEST(ReadTimeouts, Table) {
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, 100, 3), (ReadTimeouts{60, 20, 401}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Short, 100, 3), (ReadTimeouts{20, 6, 201}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, 100, 1), (ReadTimeouts{180, 60, 1201}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Short, 100, 0), (ReadTimeouts{60, 20, 601}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, 0, 3), (ReadTimeouts{0, 0, 1}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Short, 33, 5), (ReadTimeouts{6, 1, 67}));
}

TEST(ReplyCompare, FoldsOnlyAsciiLettersAndCountsNul) {
    EXPECT_EQ(sameStartNoCase("comp", "COMP", 4), 0);
    EXPECT_EQ(sameStartNoCase("OK", "OKAY", 4), 3);
    EXPECT_EQ(sameStart("comp", "COMP", 4), 1);
    EXPECT_EQ(sameStartNoCase("dBu{", "DBU[", 4), 4);  // { and [ are not folded
    EXPECT_EQ(findText("xxTRACE", "TRACE"), 2);
    EXPECT_EQ(findText(std::string_view("ab\0TRACE", 8), "TRACE"), -1);
    EXPECT_EQ(findText("abc", "d"), -1);
}

TEST(DeviceNames, ComPortsAndOverrides) {
    unsetenv("RFV520_COM3");
    EXPECT_EQ(deviceForPort(0), "/dev/ttyS0");
    EXPECT_EQ(deviceForPort(7), "/dev/ttyS7");
    EXPECT_EQ(deviceForPort(8), "");
    setenv("RFV520_COM3", "/dev/ttyUSB0", 1);
    EXPECT_EQ(deviceForPort(2), "/dev/ttyUSB0");
    unsetenv("RFV520_COM3");
}
