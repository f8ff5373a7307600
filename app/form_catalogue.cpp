/*
 * Builds the main form's starting state from constant tables: which controls exist, their texts
 * and list items, which can be used at once, and the names by which they are heard. buildMainForm
 * adds the controls first, then fills the lists, then sets names, ranges and a provisional layout,
 * because the later steps address controls by ids the first step added. Two lookups beside it
 * answer which radios belong together and which edit an up-down button serves. All tables here are
 * read-only, so the changing state is in the FormModel the caller passes in.
 */
#include "app/form_catalogue.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "measure/form_layout.h"
#include "model/control_ids.h"

namespace rfv {

namespace {

using K = ControlKind;

// One control as it is first added to the form. The views point at string literals, which last for
// the whole run; a text built at run time could not be put here without an owner that outlives the
// table.
struct Entry {
    int id;
    ControlKind kind;
    std::string_view text;
    std::string_view accessibleName;  // empty: the text
};

// In the order of the resource: the graph, the right column top to bottom,
// then the band strip under the graph.
constexpr Entry kControls[] = {
    {Graph, K::Graph, "", "Spectrum graph"},
    {HorizontalScroll, K::ScrollBar, "", "Horizontal scroll"},
    {VerticalScroll, K::ScrollBar, "", "Vertical scroll"},
    {LeftEdgeLabel, K::StaticText, "min freq", "Left edge frequency"},
    {RightEdgeLabel, K::StaticText, "max freq", "Right edge frequency"},
    {GraphUnitLabel, K::StaticText, "dBm", "Level unit"},

    {ZoomGroup, K::GroupBox, "Zoom", ""},
    {XZoomCaption, K::StaticText, "X", "X zoom"},
    {XZoomList, K::List, "", "X zoom"},
    {YZoomCaption, K::StaticText, "Y", "Y zoom"},
    {YZoomList, K::List, "", "Y zoom"},
    {ActiveTraceCaption, K::StaticText, "Active Trace", ""},
    {ActiveTraceList, K::List, "", "Active Trace"},

    {SettingsGroup, K::GroupBox, "", "Settings"},
    {FrequencyGroup, K::GroupBox, "Frequency", ""},
    {CenterCaption, K::StaticText, "Center(Hz)", ""},
    {CenterEdit, K::Edit, "", "Center(Hz)"},
    {SpanCaption, K::StaticText, "Span(Hz)", ""},
    {SpanList, K::List, "", "Span(Hz)"},
    {RbwCaption, K::StaticText, "RBW(Hz)", ""},
    {RbwList, K::List, "", "RBW(Hz)"},
    {RbwAutoCheck, K::CheckBox, "Auto", "RBW Auto"},
    {VbwCaption, K::StaticText, "VBW(Hz)", ""},
    {VbwList, K::List, "", "VBW(Hz)"},
    {VbwAutoCheck, K::CheckBox, "Auto", "VBW Auto"},
    // Layout frames: nothing a user meets, so nothing to name.
    {PanelFrame1, K::Frame, "", ""},
    {PanelFrame2, K::Frame, "", ""},

    {LevelGroup, K::GroupBox, "Level", ""},
    {ReferenceCaption, K::StaticText, "Reference(dBm)", ""},
    {ReferenceEdit, K::Edit, "", "Reference(dBm)"},
    {ReferenceUpDown, K::UpDown, "", "Reference step"},
    {OffsetCaption, K::StaticText, "Offset(dBm)", ""},
    {OffsetEdit, K::Edit, "", "Offset(dBm)"},
    {OffsetUpDown, K::UpDown, "", "Offset step"},
    {AttenuatorCaption, K::StaticText, "Attenuator(dB)", ""},
    {AttenuatorEdit, K::ReadOnlyEdit, "", "Attenuator(dB)"},
    {UnitCaption, K::StaticText, "Unit", ""},
    {UnitList, K::List, "", "Unit"},
    {ScaleCaption, K::StaticText, "Scale", ""},
    {ScaleList, K::List, "", "Scale"},

    {SweepGroup, K::GroupBox, "Sweep", ""},
    {SweepTimeCaption, K::StaticText, "Sweep Time", ""},
    {SweepTimeList, K::List, "", "Sweep Time"},
    {SweepAutoCheck, K::CheckBox, "Auto", "Sweep Time Auto"},
    {DetectionCaption, K::StaticText, "Detection Mode", ""},
    {DetectionList, K::List, "", "Detection Mode"},
    {CalculationGroup, K::GroupBox, "Calculation", ""},
    {CalculationModeCaption, K::StaticText, "Mode", "Calculation Mode"},
    {CalculationList, K::List, "", "Calculation Mode"},
    {NumberCaption, K::StaticText, "Number", ""},
    {NumberList, K::List, "", "Number"},
    {ImpedanceCaption, K::StaticText, "Impedance", ""},
    {ImpedanceList, K::List, "", "Impedance"},
    {HoldRunCheck, K::CheckBox, "Hold", "Hold/Run"},
    {AutoTuneCheck, K::CheckBox, "Auto Tune", ""},
    {MeasuringFunctionButton, K::Button, "Mesuring Function", "Measuring Function"},

    {MarkerPanelGroup, K::GroupBox, "", "Markers"},
    {MarkerModeCaption, K::StaticText, "Marker Mode", ""},
    {MarkerModeList, K::List, "", "Marker Mode"},
    {Marker1Group, K::GroupBox, "Marker 1", ""},
    {Marker1Radio, K::Radio, "", "Marker 1"},
    {Marker1FrequencyCaption, K::StaticText, "Frequency(Hz)", "Marker 1 Frequency(Hz)"},
    {Marker1FrequencyEdit, K::Edit, "", "Marker 1 Frequency(Hz)"},
    {Marker1LevelCaption, K::StaticText, "Level(dBm)", "Marker 1 Level"},
    {Marker1LevelEdit, K::ReadOnlyEdit, "", "Marker 1 Level"},
    {Marker2Group, K::GroupBox, "Marker 2(Delta Reference)", ""},
    {Marker2Radio, K::Radio, "", "Marker 2"},
    {Marker2FrequencyCaption, K::StaticText, "Frequency(Hz)", "Marker 2 Frequency(Hz)"},
    {Marker2FrequencyEdit, K::Edit, "", "Marker 2 Frequency(Hz)"},
    {Marker2LevelCaption, K::StaticText, "Level(dBm)", "Marker 2 Level"},
    {Marker2LevelEdit, K::ReadOnlyEdit, "", "Marker 2 Level"},
    {PeakSearchGroup, K::GroupBox, "Peak Search", ""},
    {PeakNormalRadio, K::Radio, "Normal", "Peak Search Normal"},
    {PeakZoneRadio, K::Radio, "Zone", "Peak Search Zone"},
    {PeakButton, K::Button, "Peak", ""},
    {NextPeakButton, K::Button, "Next", ""},
    {ZoneCenterCaption, K::StaticText, "Center", "Zone Center"},
    {ZoneCenterEdit, K::Edit, "", "Zone Center"},
    {ZoneWidthCaption, K::StaticText, "Width", "Zone Width"},
    {ZoneWidthEdit, K::Edit, "", "Zone Width"},

    {FunctionNameLabel, K::StaticText, "Meas OFF", "Measuring function"},
    {BandCenterCaption, K::StaticText, "Band Center", ""},
    {BandCenterEdit, K::Edit, "", "Band Center"},
    {BandWidthCaption, K::StaticText, "Band Width", ""},
    {BandWidthEdit, K::Edit, "", "Band Width"},
    {ReferenceCenterCaption, K::StaticText, "Reference Center", ""},
    {ReferenceCenterEdit, K::Edit, "", "Reference Center"},
    {ReferenceWidthCaption, K::StaticText, "Reference Width", ""},
    {ReferenceWidthEdit, K::Edit, "", "Reference Width"},
    {RatioCaption, K::StaticText, "N% Ratio", ""},
    {RatioEdit, K::Edit, "", "N% Ratio"},
    {XdbCaption, K::StaticText, "XdB", "XdB Down"},
    {XdbDownEdit, K::Edit, "", "XdB Down"},
    {ResultCaption, K::StaticText, "Result", ""},
    {ResultEdit, K::ReadOnlyEdit, "", "Result"},
};

using Items = std::initializer_list<std::string_view>;

// The lists for both axes share these items. Each entry doubles the one before, so position i
// stands for a zoom of 2 to the power i: position 3 is "x8". Items is passed by value, but that
// copies only a view of the array, which lasts as long as this constant.
const Items kZoomItems = {"x1", "x2", "x4", "x8"};

// The span, RBW and detection lists start with the KVA710 items; the model
// lists are adapted after the instrument has been asked.
void fillLists(FormModel& form) {
    // Items go in from left to right, so the order written below is the order in the list. Moving
    // an entry changes the position of those around it.
    auto fill = [&form](int id, Items items) {
        for (auto item : items) form.addItem(id, item);
    };
    // Thirteen fixed widths stand between "Zero" at position 0 and "Full" at position 14. Those
    // two are words, not widths, so the texts cannot all be read as numbers.
    fill(SpanList, {"Zero", "200k", "500k", "1M", "2M", "5M", "10M", "20M", "50M", "100M", "200M",
                    "500M", "1G", "2G", "Full"});
    fill(RbwList, {"3k", "10k", "30k", "100k", "300k", "1M", "3M"});
    fill(VbwList, {"100", "300", "1k", "3k", "10k", "30k", "100k", "300k", "1M"});
    fill(UnitList, {"dBm", "dBuV", "dBmV", "dBV"});
    fill(ScaleList, {"2dB/div", "10dB/div"});
    fill(SweepTimeList, {"10ms", "30ms", "0.1s", "0.3s", "1s", "3s", "10s", "30s"});
    fill(DetectionList, {"PosPK", "NegPK", "SMPL"});
    fill(CalculationList, {"Normal", "MaxHold", "MinHold", "Average", "OverWR"});
    // Position k holds 2 to the power k + 1, from "2" at 0 to "1024" at 9. The last entry, "**" at
    // position 10, breaks that rule and is not a number.
    fill(NumberList, {"2", "4", "8", "16", "32", "64", "128", "256", "512", "1024", "**"});
    fill(ImpedanceList, {"50", "75"});
    fill(MarkerModeList, {"Normal", "Delta"});
    fill(XZoomList, kZoomItems);
    fill(YZoomList, kZoomItems);
    // Trace numbers start at 1 and list positions at 0, so "Trace 10" is at position 9.
    fill(ActiveTraceList, {"Trace 1", "Trace 2", "Trace 3", "Trace 4", "Trace 5", "Trace 6",
                           "Trace 7", "Trace 8", "Trace 9", "Trace 10"});
}

// Kinds that take user input start disabled until their handler is wired.
bool startsEnabled(ControlKind kind) {
    // Every kind is listed and there is no default, so a compiler that checks switches over enums
    // can point out a kind added later. The return after the switch covers a value that matches no
    // case, and leaves such a control disabled.
    switch (kind) {
        case K::Graph:
        case K::StaticText:
        case K::GroupBox:
        case K::Frame:
        case K::ReadOnlyEdit:
            return true;
        case K::Edit:
        case K::List:
        case K::CheckBox:
        case K::Radio:
        case K::Button:
        case K::ScrollBar:
        case K::UpDown:
        case K::Progress:
            return false;
    }
    return false;
}

// Controls heard by the caption beside them: the name follows the caption's
// text whenever the program changes it (units, measuring functions).
struct NamedAfter {
    // The control to be named. It may be the caption itself, as with CalculationModeCaption: its
    // bare text "Mode" says too little alone, so it is heard with a prefix added to its own text.
    int id;
    int caption;
    // Prefix and suffix are put directly around the caption's text, so each carries its own space:
    // "Marker 1 " before "Frequency(Hz)" gives "Marker 1 Frequency(Hz)", and " Down" after "XdB"
    // gives "XdB Down".
    std::string_view prefix;
    std::string_view suffix;
};
// Each id here also has a name of its own in kControls, so the loop in buildMainForm that names
// controls after themselves passes it by and this table alone sets its rule. A control listed here
// with an empty name there would be given both rules, one after the other.
constexpr NamedAfter kNamedAfter[] = {
    {XZoomList, XZoomCaption, "", " zoom"},
    {YZoomList, YZoomCaption, "", " zoom"},
    {CenterEdit, CenterCaption, "", ""},
    {SpanList, SpanCaption, "", ""},
    {RbwList, RbwCaption, "", ""},
    {VbwList, VbwCaption, "", ""},
    {ReferenceEdit, ReferenceCaption, "", ""},
    {OffsetEdit, OffsetCaption, "", ""},
    {AttenuatorEdit, AttenuatorCaption, "", ""},
    {UnitList, UnitCaption, "", ""},
    {ScaleList, ScaleCaption, "", ""},
    {ActiveTraceList, ActiveTraceCaption, "", ""},
    {SweepTimeList, SweepTimeCaption, "", ""},
    {DetectionList, DetectionCaption, "", ""},
    {CalculationModeCaption, CalculationModeCaption, "Calculation ", ""},
    {CalculationList, CalculationModeCaption, "Calculation ", ""},
    {NumberList, NumberCaption, "", ""},
    {ImpedanceList, ImpedanceCaption, "", ""},
    {MarkerModeList, MarkerModeCaption, "", ""},
    {Marker1FrequencyCaption, Marker1FrequencyCaption, "Marker 1 ", ""},
    {Marker1FrequencyEdit, Marker1FrequencyCaption, "Marker 1 ", ""},
    {Marker1LevelCaption, Marker1LevelCaption, "Marker 1 ", ""},
    {Marker1LevelEdit, Marker1LevelCaption, "Marker 1 ", ""},
    {Marker2FrequencyCaption, Marker2FrequencyCaption, "Marker 2 ", ""},
    {Marker2FrequencyEdit, Marker2FrequencyCaption, "Marker 2 ", ""},
    {Marker2LevelCaption, Marker2LevelCaption, "Marker 2 ", ""},
    {Marker2LevelEdit, Marker2LevelCaption, "Marker 2 ", ""},
    {ZoneCenterCaption, ZoneCenterCaption, "Zone ", ""},
    {ZoneCenterEdit, ZoneCenterCaption, "Zone ", ""},
    {ZoneWidthCaption, ZoneWidthCaption, "Zone ", ""},
    {ZoneWidthEdit, ZoneWidthCaption, "Zone ", ""},
    {BandCenterEdit, BandCenterCaption, "", ""},
    {BandWidthEdit, BandWidthCaption, "", ""},
    {ReferenceCenterEdit, ReferenceCenterCaption, "", ""},
    {ReferenceWidthEdit, ReferenceWidthCaption, "", ""},
    {RatioEdit, RatioCaption, "", ""},
    {XdbCaption, XdbCaption, "", " Down"},
    {XdbDownEdit, XdbCaption, "", " Down"},
    {ResultEdit, ResultCaption, "", ""},
};

// Static texts that show a value are heard as they read; what they stand
// for becomes their description.
constexpr std::pair<int, std::string_view> kValueTexts[] = {
    {LeftEdgeLabel, "Left edge frequency"},
    {RightEdgeLabel, "Right edge frequency"},
    {GraphUnitLabel, "Level unit"},
    {FunctionNameLabel, "Measuring function"},
};

// Each row is one set of radios that exclude each other. The row width of two is built into
// radioGroup as well, so a set of three needs a change in both places.
constexpr int kRadioGroups[][2] = {
    {Marker1Radio, Marker2Radio},
    {PeakNormalRadio, PeakZoneRadio},
};

}  // namespace

// Gives the whole group in table order, including the id asked for: PeakZoneRadio yields
// PeakNormalRadio and then PeakZoneRadio. An id that is in no group yields an empty vector, not a
// group of one.
std::vector<int> radioGroup(int id) {
    for (const auto& group : kRadioGroups)
        if (group[0] == id || group[1] == id) return {group[0], group[1]};
    return {};
}

// Finds the edit whose value an up-down button steps. The result 0 means that the id is not one of
// the two up-down buttons, so a caller has to test for it before using the result as a control id.
int upDownBuddy(int id) {
    switch (id) {
        case ReferenceUpDown:
            return ReferenceEdit;
        case OffsetUpDown:
            return OffsetEdit;
        default:
            return 0;
    }
}

// Meant for a form that has none of these controls yet, since it adds each one. The order of the
// steps matters: list items, naming rules and ranges all refer to controls by id, and a naming
// rule may refer to a caption that stands anywhere in the table, so the whole table is added
// before the first rule is made.
void buildMainForm(FormModel& form) {
    for (const Entry& e : kControls) {
        ControlState& c = form.add(e.id, e.kind, e.text, e.accessibleName);
        c.enabled = startsEnabled(e.kind);
        // The scroll bars appear only while the graph is zoomed.
        if (e.kind == K::ScrollBar) c.visible = false;
        // Both up-down buttons count as vertical by their kind. Of the scroll bars only
        // VerticalScroll does, so that one is picked out by id.
        c.vertical = e.id == VerticalScroll || e.kind == K::UpDown;
    }
    // Runs once the loop above has added every list. The lists are disabled at this point, but
    // they already hold their items.
    fillLists(form);
    // A control without a name of its own is heard by its caption, as it reads.
    for (const Entry& e : kControls)
        if (e.accessibleName.empty()) form.nameAfter(e.id, e.id);
    // Links each control to a caption rather than copying its text, so a caption that changes from
    // one unit to another carries its controls' names along.
    for (const NamedAfter& n : kNamedAfter) form.nameAfter(n.id, n.caption, n.prefix, n.suffix);
    // These labels were added with a fixed name, which moves to the description here.
    // LeftEdgeLabel, for example, is then heard as "min freq" or whatever text replaces it, with
    // "Left edge frequency" as its description.
    for (const auto& [id, description] : kValueTexts) {
        form.nameAfter(id, id);
        form.setAccessibleDescription(id, description);
    }
    // The limits include negative values, so code that reads this position must keep the sign.
    form.setRange(ReferenceUpDown, -123, 204);
    form.setRange(OffsetUpDown, 0, 1000);
    // Starts in the middle of the range 0 to 1000, which leaves 500 steps either way. From
    // position 0 the button could only go up.
    form.setPosition(OffsetUpDown, 500);
    // The resource's own positions: the large layout at its smallest size,
    // until the first size change places the form for the real window.
    LastSize unplaced;
    // Gives every control a place before the window's real size is known. The size record is a
    // local that ends with this function, so nothing kept in it reaches the later size changes.
    placeLargeLayout(form, kLargeLayoutMinWidth, kLargeLayoutMinHeight, 0, unplaced);
}

}  // namespace rfv
