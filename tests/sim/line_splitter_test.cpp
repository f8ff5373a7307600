#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/pty_server.h"

using rfv::sim::LineSplitter;

namespace {
std::vector<std::string> split(LineSplitter& s, const std::vector<std::string>& chunks) {
    std::vector<std::string> lines;
    for (const auto& c : chunks) s.feed(c, [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
}
}  // namespace

TEST(LineSplitter, CrLfCrAndLfEachEndOneLine) {
    LineSplitter s;
    using V = std::vector<std::string>;
    EXPECT_EQ(split(s, {"FREQ?\r\nSPAN?\r\n"}), (V{"FREQ?", "SPAN?"}));
    EXPECT_EQ(split(s, {"\r\n"}), (V{""}));                  // the line probe: one empty line
    EXPECT_EQ(split(s, {"\r", "\n", "\r\n"}), (V{"", ""}));  // CR LF split over two reads
    EXPECT_EQ(split(s, {"MODEL\n", "VER\r"}), (V{"MODEL", "VER"}));
    EXPECT_EQ(split(s, {"\n"}), (V{}));          // belongs to the CR before it
    EXPECT_EQ(split(s, {"\n\n"}), (V{"", ""}));  // two LF alone: two lines
    EXPECT_EQ(split(s, {"RE", "F?"}), (V{}));
    EXPECT_EQ(split(s, {"\r\n"}), (V{"REF?"}));
}

TEST(LineSplitter, EndlessLineIsCut) {
    LineSplitter s;
    std::string huge(100000, 'A');
    auto lines = split(s, {huge, "\r\n"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), LineSplitter::kMaxLine);
}
