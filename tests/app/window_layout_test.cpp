// The view's size handler: when the form switches between its layouts, and
// what the small one refuses.
#include <gtest/gtest.h>

#include "app/menu_ids.h"
#include "model/control_ids.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

struct LayoutView : ViewHarness {
    LayoutView() {
        port.attached = true;
        view.firstUpdate();
        view.onSize(1000, 720);
    }
    void endStartPhase() { view.onTimer(static_cast<int>(ViewTimer::Startup)); }
};

TEST(WindowLayout, TheStartPhaseKeepsLargeAndTheNextSizeDecides) {
    LayoutView h;
    h.view.onSize(500, 400);
    EXPECT_EQ(h.ctx.display.smallLayout, 0) << "still starting";
    EXPECT_TRUE(h.ctx.form.visible(CenterEdit));
    h.endStartPhase();
    h.view.onSize(500, 400);
    EXPECT_EQ(h.ctx.display.smallLayout, 1);
    EXPECT_FALSE(h.ctx.form.visible(CenterEdit));
    EXPECT_EQ(h.ctx.form.rect(Graph), (Rect{0, 0, 330, 400}));
    EXPECT_EQ(h.ctx.form.text(CenterCaption), "CENTER");

    h.view.onSize(966, 690);
    EXPECT_EQ(h.ctx.display.smallLayout, 0);
    EXPECT_TRUE(h.ctx.form.visible(CenterEdit));
    EXPECT_EQ(h.ctx.form.text(CenterCaption), "Center(Hz)");
    EXPECT_EQ(h.ctx.form.text(GraphUnitLabel), "dBm") << "the trace units shown again";
    EXPECT_EQ(h.ctx.form.rect(Graph), (Rect{0, 0, 700, 600}));
    EXPECT_EQ(h.ctx.form.rect(CenterEdit), (Rect{747, 84, 79, 19}));
}

TEST(WindowLayout, TheSummaryShowsTheSoftwareAmplifier) {
    LayoutView h;
    h.endStartPhase();
    h.ctx.settings.referenceLevel = -45;
    h.ctx.settings.referenceOffset = 0;
    h.view.onSize(1200, 689);
    ASSERT_EQ(h.ctx.display.smallLayout, 1);
    EXPECT_EQ(h.ctx.form.text(AttenuatorCaption), "ATTENUATOR");
    EXPECT_EQ(h.ctx.form.text(Marker1FrequencyCaption), "S/W AMP");
    EXPECT_EQ(h.ctx.form.text(NumberCaption), "-45dBm");
    // Written once: it does not follow later changes while small.
    h.ctx.settings.referenceLevel = 0;
    h.view.onSize(1100, 600);
    EXPECT_EQ(h.ctx.form.text(Marker1FrequencyCaption), "S/W AMP");
}

TEST(WindowLayout, ASmallWindowRefusesItsCommandsAndSendsNothing) {
    LayoutView h;
    h.endStartPhase();
    h.view.onSize(965, 800);
    ASSERT_EQ(h.ctx.display.smallLayout, 1);
    h.sender.sent.clear();
    const std::string writtenBefore = h.port.written;
    h.view.onMenu(MeasuringFunction);
    h.view.onClicked(MeasuringFunctionButton);
    h.view.onMenu(AllReading);
    h.view.onMenu(Preset);
    h.view.onMenu(MarkerToCf);
    EXPECT_TRUE(h.sender.sent.empty());
    EXPECT_EQ(h.port.written, writtenBefore);
    ASSERT_EQ(h.dialogs.messages.size(), 5u);
    for (const ShownMessage& m : h.dialogs.messages)
        EXPECT_EQ(m, (ShownMessage{"When a window is small it is not able to use it.", "",
                                   MessageIcon::Warning}));
    // Others go on.
    h.view.onMenu(About);
    EXPECT_EQ(h.dialogs.aboutShown.size(), 1u);
    EXPECT_EQ(h.dialogs.messages.size(), 5u);
}

}  // namespace
