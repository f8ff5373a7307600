#include "output/print_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace rfv {
namespace {

TEST(PrintLayout, ScalesToFitCentresAcrossAndFollowsTheOrientation) {
    struct Case {
        const char* page;
        int w, h, pageW, pageH;
        bool portrait;
        PrintPlacement want;  // scale checked separately
    };
    const std::vector<Case> cases = {
        // A4 at 96 dpi: the window is wider than the page, a scale below 1.
        {"A4 96 dpi portrait", 978, 748, 794, 1123, true, {0, 25, 50, 694, 530}},
        {"A4 96 dpi landscape", 978, 748, 1123, 794, false, {0, 83, 50, 907, 694}},
        // At 600 dpi it is scaled up.
        {"A4 600 dpi portrait", 978, 748, 4960, 7016, true, {0, 25, 50, 4860, 3717}},
        {"A4 600 dpi landscape", 978, 748, 7016, 4960, false, {0, 306, 50, 6354, 4860}},
        // A wide picture: centred down in landscape, 50 from the top in portrait.
        {"wide landscape", 1200, 300, 1123, 794, false, {0, 25, 269, 1023, 255}},
        {"wide portrait", 1200, 300, 1123, 794, true, {0, 25, 50, 1023, 255}},
        // The picture fills the allowance exactly when it fits it exactly.
        {"exact", 100, 50, 300, 250, false, {0, 25, 75, 200, 100}},
    };
    for (const Case& c : cases) {
        const auto p = placeOnPage(c.w, c.h, c.pageW, c.pageH, c.portrait);
        ASSERT_TRUE(p) << c.page;
        EXPECT_EQ(p->x, c.want.x) << c.page;
        EXPECT_EQ(p->y, c.want.y) << c.page;
        EXPECT_EQ(p->width, c.want.width) << c.page;
        EXPECT_EQ(p->height, c.want.height) << c.page;
        const double f = std::min(double(c.pageW - 100) / c.w, double(c.pageH - 100) / c.h);
        EXPECT_DOUBLE_EQ(p->scale, f) << c.page;
    }
}

TEST(PrintLayout, NothingWhenThePictureWouldBeSmallerThanAPixel) {
    struct Case {
        int w, h, pageW, pageH;
    };
    for (const Case& c : std::vector<Case>{{978, 748, 100, 1000},  // no room across
                                           {978, 748, 1000, 90},   // none down
                                           {2000, 10, 101, 5000},  // 1 x 0 pixels
                                           {0, 748, 1000, 1000},   // no picture
                                           {978, -1, 1000, 1000}})
        EXPECT_FALSE(placeOnPage(c.w, c.h, c.pageW, c.pageH, true))
            << c.w << "x" << c.h << " on " << c.pageW << "x" << c.pageH;
}

}  // namespace
}  // namespace rfv
