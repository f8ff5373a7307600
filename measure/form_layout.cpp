#include "measure/form_layout.h"

#include <algorithm>

#include "model/control_ids.h"

namespace rfv {

namespace {

// The band strip under the graph.
constexpr BottomPlacement kBottomStrip[] = {
    {BandCenterEdit, 158, 53, 70, 19},
    {BandWidthEdit, 158, 33, 70, 19},
    {ReferenceCenterEdit, 324, 53, 70, 19},
    {ReferenceWidthEdit, 324, 33, 70, 19},
    {RatioEdit, 453, 53, 61, 19},
    {XdbDownEdit, 453, 33, 61, 19},
    {ResultEdit, 569, 33, 140, 19},
    {FunctionNameLabel, 530, 53, 105, 19},
    {BandCenterCaption, 80, 49, 72, 15},
    {BandWidthCaption, 80, 28, 72, 15},
    {ReferenceCenterCaption, 234, 49, 88, 15},
    {ReferenceWidthCaption, 234, 28, 88, 15},
    {RatioCaption, 399, 49, 49, 15},
    {XdbCaption, 424, 28, 24, 15},
    {ResultCaption, 530, 28, 35, 15},
    {GraphUnitLabel, 4, 49, 58, 15},
    {LeftEdgeLabel, 28, 64, 72, 15},
};

// Sub-columns of the panel: frequency and level at distance 214, sweep and
// calculation at 99. A caption stands above its control, slightly to the
// left; an Auto box shares the caption's line at the right.
constexpr int kLeftColumn = 214;
constexpr int kRightColumn = 99;
constexpr int kCaptionLeft = 226;  // captions start a little left of their controls
constexpr int kRightCaption = 115;
constexpr int kListWidth = 79;
constexpr int kEditWidth = 63;
constexpr int kRowHeight = 19;
constexpr int kCaptionHeight = 14;

constexpr RightPlacement kRightColumnTable[] = {
    // Zoom and active trace.
    {ZoomGroup, 241, 2, 137, 45},
    {XZoomCaption, 234, 22, 10, kCaptionHeight},
    {XZoomList, 222, 19, 44, kRowHeight},
    {YZoomCaption, 171, 22, 10, kCaptionHeight},
    {YZoomList, 159, 19, 44, kRowHeight},
    {ActiveTraceCaption, kRightColumn, 4, kListWidth, kCaptionHeight},
    {ActiveTraceList, kRightColumn, 19, kListWidth, kRowHeight},

    // Settings frame.
    {SettingsGroup, 241, 45, 236, 401},
    {FrequencyGroup, 233, 53, 107, 180},
    {CenterCaption, kCaptionLeft, 69, 94, kCaptionHeight},
    {CenterEdit, kLeftColumn, 84, kListWidth, kRowHeight},
    {SpanCaption, kCaptionLeft, 107, 94, kCaptionHeight},
    {SpanList, kLeftColumn, 122, kListWidth, kRowHeight},
    {RbwCaption, kCaptionLeft, 145, 50, kCaptionHeight},
    {RbwAutoCheck, 170, 144, 42, 16},
    {RbwList, kLeftColumn, 160, kListWidth, kRowHeight},
    {VbwCaption, kCaptionLeft, 183, 50, kCaptionHeight},
    {VbwAutoCheck, 170, 182, 42, 16},
    {VbwList, kLeftColumn, 198, kListWidth, kRowHeight},
    // Two frames of the resource that draw nothing.
    {PanelFrame1, 253, 128, 110, 38},
    {PanelFrame2, 253, 166, 110, 38},

    {LevelGroup, 233, 236, 107, 204},
    // Up to just inside the frame: "Reference(dBuV/m)" is the longest text.
    {ReferenceCaption, kCaptionLeft, 252, 99, kCaptionHeight},
    {ReferenceEdit, kLeftColumn, 267, kEditWidth, kRowHeight},
    {ReferenceUpDown, 152, 267, 16, kRowHeight},
    {OffsetCaption, kCaptionLeft, 290, 94, kCaptionHeight},
    {OffsetEdit, kLeftColumn, 305, kEditWidth, kRowHeight},
    {OffsetUpDown, 152, 305, 16, kRowHeight},
    {AttenuatorCaption, kCaptionLeft, 328, 94, kCaptionHeight},
    {AttenuatorEdit, kLeftColumn, 343, kListWidth, kRowHeight},
    {UnitCaption, kCaptionLeft, 366, 94, kCaptionHeight},
    {UnitList, kLeftColumn, 381, kListWidth, kRowHeight},
    {ScaleCaption, kCaptionLeft, 404, 94, kCaptionHeight},
    {ScaleList, kLeftColumn, 419, kListWidth, kRowHeight},

    {SweepGroup, 119, 53, 105, 99},
    // No room beside the caption here: the Auto box sits on the frame's title line.
    {SweepAutoCheck, 60, 54, 43, 14},
    {SweepTimeCaption, kRightCaption, 69, 92, kCaptionHeight},
    {SweepTimeList, kRightColumn, 84, kListWidth, kRowHeight},
    {DetectionCaption, kRightCaption, 109, 92, kCaptionHeight},
    {DetectionList, kRightColumn, 124, kListWidth, kRowHeight},

    {CalculationGroup, 119, 154, 105, 99},
    {CalculationModeCaption, kRightCaption, 170, 92, kCaptionHeight},
    {CalculationList, kRightColumn, 185, kListWidth, kRowHeight},
    {NumberCaption, kRightCaption, 210, 92, kCaptionHeight},
    {NumberList, kRightColumn, 225, kListWidth, kRowHeight},

    {ImpedanceCaption, 121, 275, 56, kCaptionHeight},
    {ImpedanceList, 64, 272, 44, kRowHeight},
    {HoldRunCheck, 119, 309, 105, 40},
    {AutoTuneCheck, 119, 366, 105, 28},
    {MeasuringFunctionButton, 119, 405, 105, 28},

    // Marker and peak-search frame.
    {MarkerPanelGroup, 241, 444, 236, 242},
    {MarkerModeCaption, 225, 459, 100, kCaptionHeight},
    {MarkerModeList, kRightColumn, 456, kListWidth, kRowHeight},

    {Marker1Group, 233, 478, 219, 60},
    {Marker1Radio, 228, 515, 16, 16},
    {Marker1FrequencyCaption, 208, 498, 96, kCaptionHeight},
    {Marker1FrequencyEdit, 208, 513, 96, kRowHeight},
    {Marker1LevelCaption, 106, 498, 80, kCaptionHeight},
    {Marker1LevelEdit, 106, 513, 80, kRowHeight},

    {Marker2Group, 233, 538, 219, 60},
    {Marker2Radio, 228, 575, 16, 16},
    {Marker2FrequencyCaption, 208, 558, 96, kCaptionHeight},
    {Marker2FrequencyEdit, 208, 573, 96, kRowHeight},
    {Marker2LevelCaption, 106, 558, 80, kCaptionHeight},
    {Marker2LevelEdit, 106, 573, 80, kRowHeight},

    {PeakSearchGroup, 233, 600, 219, 83},
    {PeakNormalRadio, 228, 623, 62, 16},
    {PeakZoneRadio, 228, 659, 62, 16},
    {PeakButton, 160, 619, 66, 22},
    {NextPeakButton, 88, 619, 66, 22},
    {ZoneCenterCaption, 160, 644, 66, kCaptionHeight},
    {ZoneCenterEdit, 160, 659, 66, kRowHeight},
    {ZoneWidthCaption, 88, 644, 66, kCaptionHeight},
    {ZoneWidthEdit, 88, 659, 66, kRowHeight},
};

// The right edge label and the scroll bars keep the size they have; before
// their first placement they take the resource's size.
constexpr int kScrollBarThickness = 17;

int keptOr(int kept, int fallback) {
    return kept > 0 ? kept : fallback;
}

}  // namespace

std::span<const RightPlacement> rightColumnPlacements() {
    return kRightColumnTable;
}
std::span<const BottomPlacement> bottomStripPlacements() {
    return kBottomStrip;
}

void placeLargeLayout(FormModel& form, int width, int height, int border, LastSize& last) {
    if (height != last.height) {
        for (const BottomPlacement& p : kBottomStrip) {
            form.setRect(p.id, {p.x, height - p.e, p.w, p.h});
            form.setVisible(p.id, true);
        }
    }
    if (width != last.width) {
        for (const RightPlacement& p : kRightColumnTable) {
            form.setRect(p.id, {rightAnchoredX(width, p.d, border), p.y, p.w, p.h});
            form.setVisible(p.id, true);
        }
    }

    // A client area below the large layout's size leaves the graph empty
    // rather than with a negative size.
    const int graphWidth = std::max(0, width - kGraphRightMargin);
    const int graphHeight = std::max(0, height - kGraphBottomMargin);
    form.setRect(Graph, {0, 0, graphWidth, graphHeight});

    const Rect label = form.rect(RightEdgeLabel);
    form.setRect(RightEdgeLabel,
                 {width - border - 325, height - 64, keptOr(label.w, kEdgeLabelWidth),
                  keptOr(label.h, kEdgeLabelHeight)});
    const Rect hbar = form.rect(HorizontalScroll);
    form.setRect(HorizontalScroll,
                 {0, height - 85, graphWidth, keptOr(hbar.h, kScrollBarThickness)});
    const Rect vbar = form.rect(VerticalScroll);
    form.setRect(VerticalScroll,
                 {width - border - 265, 0, keptOr(vbar.w, kScrollBarThickness), graphHeight});

    last.width = width;
    last.height = height;
}

}  // namespace rfv
