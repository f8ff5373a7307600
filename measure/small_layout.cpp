/*
 * Switches the window between its large layout and a small one, where a column of texts beside the
 * graph replaces the controls. The column has no controls of its own: it borrows the large
 * layout's captions and group boxes, some for headings and some for values. chooseLayout decides
 * on a switch, enterSmallLayout hides the controls and writes the texts, and placeSmallLayout
 * positions the column for a given window size. leaveSmallLayout puts captions and accessible
 * names back, using the names that enterSmallLayout returned, so the caller must keep them in
 * between. The settings are only read.
 */
#include "measure/small_layout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "measure/form_layout.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

// Controls to hide on entering. ResultCaption, GraphUnitLabel and the two edge labels are also in
// kSummary: they are hidden with the rest and shown again by placeSmallLayout in their new places.
constexpr int kHidden[] = {
    // Control panel.
    CenterEdit, SpanList, RbwList, VbwList, RbwAutoCheck, VbwAutoCheck, SweepAutoCheck,
    ReferenceEdit, ReferenceUpDown, OffsetEdit, OffsetUpDown, AttenuatorEdit, UnitList, ScaleList,
    SweepTimeList, DetectionList, CalculationList, NumberList, ImpedanceList,
    // Measuring functions.
    MeasuringFunctionButton, BandCenterEdit, BandWidthEdit, ReferenceCenterEdit, ReferenceWidthEdit,
    RatioEdit, XdbDownEdit, ResultEdit, FunctionNameLabel,
    // Markers and peak search.
    MarkerModeList, Marker1Radio, Marker2Radio, Marker1LevelEdit, Marker2LevelEdit,
    Marker1FrequencyEdit, Marker2FrequencyEdit, PeakNormalRadio, PeakZoneRadio, PeakButton,
    NextPeakButton, ZoneCenterEdit, ZoneWidthEdit, Marker1Group, Marker2Group, PeakSearchGroup,
    // Zoom and traces.
    XZoomList, YZoomList, ActiveTraceList, ZoomGroup, HorizontalScroll, VerticalScroll,
    // The rest.
    HoldRunCheck, AutoTuneCheck, PanelFrame1, PanelFrame2, GraphUnitLabel, LeftEdgeLabel,
    RightEdgeLabel, ResultCaption};

struct Caption {
    int id;
    std::string_view text;
};

// The large layout's captions, put back on leaving.
constexpr Caption kLargeCaptions[] = {
    {CenterCaption, "Center(Hz)"},
    {SpanCaption, "Span(Hz)"},
    {RbwCaption, "RBW(Hz)"},
    {VbwCaption, "VBW(Hz)"},
    {ReferenceCaption, "Reference(dBm)"},
    {OffsetCaption, "Offset(dBm)"},
    {AttenuatorCaption, "Attenuator(dB)"},
    {ImpedanceCaption, "Impedance"},
    {ScaleCaption, "Scale"},
    {SweepTimeCaption, "Sweep Time"},
    {DetectionCaption, "Detection Mode"},
    {CalculationModeCaption, "Mode"},
    {ResultCaption, "Result"},
    {SettingsGroup, ""},
    {BandCenterCaption, "Band Center"},
    {BandWidthCaption, "Band Width"},
    {ReferenceCenterCaption, "Reference Center"},
    {ReferenceWidthCaption, "Reference Width"},
    {RatioCaption, "N% Ratio"},
    {XdbCaption, "XdB"},
    {ActiveTraceCaption, "Active Trace"},
    {XZoomCaption, "X"},
    {YZoomCaption, "Y"},
    {UnitCaption, "Unit"},
    {NumberCaption, "Number"},
    {MarkerModeCaption, "Marker Mode"},
    {Marker1LevelCaption, "Level(dBm)"},
    {Marker1FrequencyCaption, "Frequency(Hz)"},
    {Marker2LevelCaption, "Level(dBm)"},
    {Marker2FrequencyCaption, "Frequency(Hz)"},
    {ZoneCenterCaption, "Center"},
    {ZoneWidthCaption, "Width"},
    // The refreshes that follow set these again; until then they must not
    // keep a summary value.
    {LeftEdgeLabel, "min freq"},
    {RightEdgeLabel, "max freq"},
    {GraphUnitLabel, "dBm"},
};

// The summary column, right-anchored.
constexpr RightPlacement kSummary[] = {
    {FrequencyGroup, 160, 0, 160, 70},
    {CenterCaption, 155, 15, 80, 15},
    {SpanCaption, 155, 27, 80, 15},
    {RbwCaption, 155, 39, 80, 15},
    {VbwCaption, 155, 51, 80, 15},
    {ActiveTraceCaption, 80, 15, 75, 15},
    {XZoomCaption, 80, 27, 75, 15},
    {YZoomCaption, 80, 39, 75, 15},
    {UnitCaption, 80, 51, 75, 15},

    {LevelGroup, 160, 70, 160, 82},
    {ReferenceCaption, 155, 85, 90, 15},
    {OffsetCaption, 155, 97, 90, 15},
    {ImpedanceCaption, 155, 109, 90, 15},
    {AttenuatorCaption, 155, 121, 90, 15},
    {ScaleCaption, 155, 133, 90, 15},
    {NumberCaption, 60, 85, 55, 15},
    {MarkerModeCaption, 60, 97, 55, 15},
    {Marker1LevelCaption, 60, 109, 55, 15},
    {Marker1FrequencyCaption, 60, 121, 55, 15},
    {Marker2LevelCaption, 60, 133, 55, 15},

    {SweepGroup, 160, 150, 160, 46},
    {SweepTimeCaption, 155, 165, 110, 15},
    {DetectionCaption, 155, 177, 110, 15},
    {Marker2FrequencyCaption, 50, 165, 45, 15},
    {ZoneCenterCaption, 50, 177, 45, 15},

    {CalculationGroup, 160, 196, 160, 34},
    {CalculationModeCaption, 155, 211, 150, 15},
    {SettingsGroup, 160, 230, 160, 34},
    {ResultCaption, 155, 245, 150, 15},

    {MarkerPanelGroup, 160, 260, 160, 107},
    {BandCenterCaption, 155, 270, 95, 15},
    {BandWidthCaption, 155, 285, 95, 15},
    {ReferenceCenterCaption, 155, 300, 95, 15},
    {ReferenceWidthCaption, 155, 315, 95, 15},
    {RatioCaption, 155, 330, 95, 15},
    {XdbCaption, 155, 345, 95, 15},
    {ZoneWidthCaption, 80, 270, 75, 15},
    {LeftEdgeLabel, 80, 285, 75, 15},
    {RightEdgeLabel, 80, 300, 75, 15},
    {GraphUnitLabel, 80, 315, 75, 15},
};

// A summary value is described by the caption beside it (or the box around
// it), as the large layout describes the edge labels by what they show.
struct DescribedBy {
    // The control that displays the value, which in the large layout is often a caption itself.
    int value;
    // The control whose current text becomes the description; 0 selects the fixed text instead.
    int caption;
    std::string_view text;  // when no caption control names it
};
// ActiveTraceCaption, for example, shows the center frequency and is described by the text of
// CenterCaption, "CENTER". Only ids are stored, so the measurement rows get whatever heading the
// current function wrote.
constexpr DescribedBy kDescriptions[] = {
    {ActiveTraceCaption, CenterCaption, ""},
    {XZoomCaption, SpanCaption, ""},
    {YZoomCaption, RbwCaption, ""},
    {UnitCaption, VbwCaption, ""},
    {NumberCaption, ReferenceCaption, ""},
    {MarkerModeCaption, OffsetCaption, ""},
    {Marker1LevelCaption, ImpedanceCaption, ""},
    {Marker1FrequencyCaption, AttenuatorCaption, ""},
    {Marker2LevelCaption, ScaleCaption, ""},
    {Marker2FrequencyCaption, SweepTimeCaption, ""},
    {ZoneCenterCaption, DetectionCaption, ""},
    {CalculationModeCaption, CalculationGroup, ""},
    {ResultCaption, SettingsGroup, ""},
    {ZoneWidthCaption, BandCenterCaption, ""},
    {LeftEdgeLabel, BandWidthCaption, ""},
    {RightEdgeLabel, ReferenceCenterCaption, ""},
    {GraphUnitLabel, ReferenceWidthCaption, ""},
    {XdbCaption, 0, "Result"},
};

// Indexed by the calculation setting, so the order must follow its values.
constexpr std::array<std::string_view, 5> kCalculationNames{"Normal", "Max Hold", "Min Hold",
                                                            "Average", "OverWrite"};
// Indexed by measurementMode, in the order of its values.
constexpr std::array<std::string_view, 7> kMeasurementNames{
    "Measure Off",        "Channnel Power",          "Adjacent Channel Power",
    "Occupied Bandwidth", "Electric Field Strength", "Magnetic Field Strength",
    "Frequency Counter"};
// Unit of the reference row by referenceUnit; the instrument's own spellings
// of the field-strength units read as those units.
constexpr std::array<std::string_view, 8> kReferenceUnits{"dBm",    "dBuV",   "dBmV",   "dBV",
                                                          "dBuV/m", "dBuA/m", "dBuV/m", "dBuA/m"};

// Must equal the value attenuatorForReference returns for the software amplifier, as it is
// compared with the attenuator passed in.
constexpr int kSoftwareAmplifier = 255;
constexpr int kMarkerDelta = 1;

// Output beyond 127 characters is cut off by snprintf; the formats used here stay far below that.
std::string printed(const char* format, auto... values) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

std::string withHz(std::string_view text) {
    return std::string(text) + "Hz";
}

// An index outside the list gives an empty text, so a setting out of range leaves a blank rather
// than reading past the table.
std::string_view wordAt(std::span<const std::string_view> list, int index) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<std::size_t>(index)]
               : std::string_view{};
}

std::string referenceText(const AnalyzerSettings& s, int shownReference) {
    std::string_view unit = wordAt(kReferenceUnits, s.referenceUnit);
    // The two field-strength modes override the chosen unit. A unit index outside the table falls
    // back to dBm, so a level of -20 reads "-20dBuV" for index 1 and "-20dBm" for index 99.
    if (s.measurementMode == MeasEf) unit = "dBuV/m";
    if (s.measurementMode == MeasMf) unit = "dBuA/m";
    if (unit.empty()) unit = "dBm";
    return printed("%d", shownReference) + std::string(unit);
}

// Fills the fixed part of the column; writeRows does the part that depends on the measuring
// function. Each value goes into the control that kSummary places beside its heading, which is why
// the ids below rarely match what they display.
void writeSummary(FormModel& f, const AnalyzerSettings& s, int model, const SummaryLevels& l) {
    const ModelRow* row = findModel(model);
    // An unknown model borrows the words of the first table row, as fullSpanIndex does.
    if (!row) row = &kModelTable[0];

    // Captions first, then their values.
    f.setText(CenterCaption, "CENTER");
    f.setText(SpanCaption, "SPAN");
    f.setText(RbwCaption, "RBW");
    f.setText(VbwCaption, "VBW");
    f.setText(ReferenceCaption, "REFERENCE");
    f.setText(OffsetCaption, "OFFSET");
    f.setText(ImpedanceCaption, "IMPEDANCE");
    f.setText(AttenuatorCaption, "ATTENUATOR");
    f.setText(ScaleCaption, "SCALE");
    f.setText(SweepTimeCaption, "SWEEP TIME");
    f.setText(DetectionCaption, "DETECTION");
    // The calculation has no separate heading: this caption holds the value itself, and its group
    // box describes it.
    f.setText(CalculationModeCaption, wordAt(kCalculationNames, s.calculation));
    // Here the group box serves as the heading, and ResultCaption inside it receives the name of
    // the measuring function.
    f.setText(SettingsGroup, "Measuring Mode");

    f.setText(ActiveTraceCaption,
              withHz(formatEngineering(s.centerFrequency, 4, kAutoPrefix).text));
    f.setText(XZoomCaption, withHz(row->spanWords().wordOr(s.span)));
    f.setText(YZoomCaption, withHz(row->rbwWords().wordOr(s.rbw)));
    f.setText(UnitCaption, withHz(vbwWords.wordOr(s.vbw)));
    f.setText(NumberCaption, referenceText(s, l.shownReference));
    f.setText(MarkerModeCaption, formatFixed(s.referenceOffset, 1) + "dB");
    // Impedance 1 means 75 ohms, and other values show 50.
    f.setText(Marker1LevelCaption, printed("%d", s.impedance == 1 ? 75 : 50));
    f.setText(Marker1FrequencyCaption, l.attenuator == kSoftwareAmplifier
                                           ? std::string("S/W AMP")
                                           : printed("%ddB", l.attenuator));
    // Scale 0 means 2 dB per division, and other values show 10.
    f.setText(Marker2LevelCaption, printed("%ddB/div", s.scale == 0 ? 2 : 10));
    f.setText(Marker2FrequencyCaption, sweepWords.wordOr(s.sweepTime));
    f.setText(ZoneCenterCaption, detectionWords.wordOr(s.detection));
    f.setText(ResultCaption, wordAt(kMeasurementNames, s.measurementMode));
    // The result edit is hidden in this layout but keeps its text, which is copied here. It is a
    // snapshot: a later change of the edit shows only when the summary is written again.
    f.setText(XdbCaption, f.text(ResultEdit));
}

// The four measurement rows: captions 1067, 1073, 1172, 1173 with their
// values, and caption 1174; an empty text clears the control.
struct Rows {
    // Captions and values are paired by index, and writeRows sends entry k of both to the same
    // row.
    std::array<std::string, 4> captions;
    std::array<std::string, 4> values;
};

// Chooses headings and values for the active function. Values are taken from the text of the
// hidden edits, so they appear just as the large layout formats them. Entries that are not
// assigned remain empty strings and blank their row.
Rows measurementRows(const FormModel& f, const AnalyzerSettings& s) {
    auto hz = [&f](int id) { return withHz(f.text(id)); };
    Rows r;
    const bool delta = s.markerMode == kMarkerDelta;
    switch (s.measurementMode) {
        case MeasCp:
            // Channel power has band rows in sub-mode 1 only; otherwise all four rows stay empty.
            if (s.cpMode == 1)
                r = {{"Band Center", "Band Width"}, {hz(BandCenterEdit), hz(BandWidthEdit)}};
            break;
        case MeasAcp:
            r = {{"Adj Ch Offset", "Adj Ch Bw"}, {hz(BandCenterEdit), hz(BandWidthEdit)}};
            // The first two rows are common to all sub-modes. Mode 0 adds one reference row, mode
            // 1 adds center and width, and any other mode leaves rows three and four empty.
            if (s.acpMode == 0) {
                r.captions[2] = "Adj Ref Center";
                r.values[2] = hz(ReferenceCenterEdit);
            } else if (s.acpMode == 1) {
                r.captions[2] = "Reference Center";
                r.values[2] = hz(ReferenceCenterEdit);
                r.captions[3] = "Reference Width";
                r.values[3] = hz(ReferenceWidthEdit);
            }
            break;
        case MeasObw:
            // Occupied bandwidth needs a single row: the percentage in sub-mode 0, the dB drop
            // otherwise.
            if (s.obwMode == 0)
                r = {{"N% Ratio"}, {f.text(RatioEdit) + "%"}};
            else
                r = {{"XdB DOWN"}, {f.text(XdbDownEdit) + "dB"}};
            break;
        // Functions without rows of their own, including Measure Off, show the two markers. In
        // delta mode only the headings of the second pair change; the values come from the same
        // marker 2 edits.
        default:
            r = {{"MKR1 FREQ", "MKR1 LEVEL", delta ? "DELTA FREQ" : "MKR2 FREQ",
                  delta ? "DELTA LEVEL" : "MKR2 LEVEL"},
                 {hz(Marker1FrequencyEdit), f.text(Marker1LevelEdit), hz(Marker2FrequencyEdit),
                  f.text(Marker2LevelEdit)}};
            break;
    }
    return r;
}

void writeRows(FormModel& f, const AnalyzerSettings& s) {
    const Rows r = measurementRows(f, s);
    // The two id lists run in parallel: row k has its heading in kCaptions[k] and its value in
    // kValues[k]. The order must match the rows in kSummary and the pairs in kDescriptions.
    constexpr int kCaptions[] = {BandCenterCaption, BandWidthCaption, ReferenceCenterCaption,
                                 ReferenceWidthCaption};
    constexpr int kValues[] = {ZoneWidthCaption, LeftEdgeLabel, RightEdgeLabel, GraphUnitLabel};
    // All four rows are written even when empty, so nothing remains of the function shown before.
    for (std::size_t k = 0; k < 4; ++k) f.setText(kCaptions[k], r.captions[k]);
    for (std::size_t k = 0; k < 4; ++k) f.setText(kValues[k], r.values[k]);
    // This caption stands in the column but has no value, and would otherwise keep its
    // large-layout text.
    f.setText(RatioCaption, "");
}

}  // namespace

// Large needs both minimum sizes; missing one is enough for small. The start phase holds back only
// the change to small, not the way back. When the layout already fits the size the answer is None,
// so repeated size events do not switch again.
LayoutSwitch chooseLayout(int width, int height, bool smallLayout, bool startPhase) {
    const bool large = width >= kLargeLayoutMinWidth && height >= kLargeLayoutMinHeight;
    if (!large && !startPhase && !smallLayout) return LayoutSwitch::ToSmall;
    if (large && smallLayout) return LayoutSwitch::ToLarge;
    return LayoutSwitch::None;
}

std::span<const int> hiddenInSmallLayout() {
    return kHidden;
}

// Call this once per change to small. On a second call the controls would already carry summary
// names, and the returned list could no longer restore the large layout's. Nothing is positioned
// here; placeSmallLayout has to follow, and it also makes the column visible.
AccessibleNames enterSmallLayout(FormModel& form, const AnalyzerSettings& s, int model,
                                 const SummaryLevels& levels) {
    // The large layout's names, before the summary's texts replace its captions.
    AccessibleNames large;
    for (const RightPlacement& p : kSummary)
        large.push_back({p.id, form.accessibleName(p.id), form.accessibleDescription(p.id)});
    for (int id : kHidden) form.setVisible(id, false);
    writeSummary(form, s, model, levels);
    writeRows(form, s);
    // A value shown in a caption's place must not be read out as that
    // caption, nor described as what the large layout showed there.
    for (const RightPlacement& p : kSummary) {
        // Both write steps must have run by now, since the name is copied from the text on
        // display.
        form.setAccessibleName(p.id, form.text(p.id));
        // Clears the descriptions of the whole column first; the next loop then fills in those
        // that have a heading. The reverse order would erase them.
        form.setAccessibleDescription(p.id, "");
    }
    for (const DescribedBy& d : kDescriptions)
        form.setAccessibleDescription(d.value, d.caption ? form.text(d.caption) : d.text);
    return large;
}

// Can run for each new window size, since it changes only positions and visibility and leaves
// texts and names alone.
void placeSmallLayout(FormModel& form, int width, int height, int border) {
    // At every size: only the summary stands beside the graph, whatever
    // showed meanwhile.
    for (int id : kHidden)
        if (std::none_of(std::begin(kSummary), std::end(kSummary),
                         [id](const RightPlacement& p) { return p.id == id; }))
            form.setVisible(id, false);
    // Comes after the hiding loop and shows every column entry, including the four labels that
    // enterSmallLayout hid. The table's d is measured from the right edge, so the column follows
    // the window's width while y, w and h stay fixed.
    for (const RightPlacement& p : kSummary) {
        form.setRect(p.id, {rightAnchoredX(width, p.d, border), p.y, p.w, p.h});
        form.setVisible(p.id, true);
    }
    // The graph takes what the column leaves; in a window narrower than the column its width stops
    // at 0 instead of going negative.
    form.setRect(Graph, {0, 0, std::max(0, width - kSummaryColumnWidth), height});
}

// Restores visibility, texts and accessible names, but of the geometry only the size of one label.
// Other controls keep the summary's rectangles until the large layout places them.
void leaveSmallLayout(FormModel& form, const AccessibleNames& names) {
    // The scroll bars are left hidden here; the remaining controls are shown without regard to the
    // measuring function.
    for (int id : kHidden)
        if (id != HorizontalScroll && id != VerticalScroll) form.setVisible(id, true);
    // The summary sized the right edge label; the large layout keeps its own.
    const Rect label = form.rect(RightEdgeLabel);
    // Position is kept and only width and height are reset, from the summary's 75 by 15.
    form.setRect(RightEdgeLabel, {label.x, label.y, kEdgeLabelWidth, kEdgeLabelHeight});
    for (const Caption& c : kLargeCaptions) form.setText(c.id, c.text);
    // The names come from the list saved on entering, not from the captions, because an accessible
    // name may differ from the text on display.
    for (const AccessibleText& t : names) {
        form.setAccessibleName(t.id, t.name);
        form.setAccessibleDescription(t.id, t.description);
    }
}

}  // namespace rfv
