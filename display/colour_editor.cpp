/*
 * Holds two copies of the display colours, the edited ones and the ones to go back to. A button
 * number becomes a table index by subtraction, and the same index picks the options field, so the
 * swatch table, indexOf and field must keep one order. The options are read in the constructor and
 * changed only by writeTo.
 */
#include "display/colour_editor.h"

namespace rfv {

namespace {

constexpr int kTraces = 1167, kMarkers = 1168, kCursors = 1169, kOthers = 1170;

constexpr ColourGroup kGroups[] = {
    {kTraces, "Traces"}, {kMarkers, "Markers"}, {kCursors, "Cursors"}, {kOthers, "Others"}};

// Buttons must run on from kFirstButton without a gap, in this order, since indexOf subtracts and
// does not search.
constexpr ColourSwatch kSwatchTable[ColourEditor::kSwatches] = {
    {1500, 1137, "Trace 1", kTraces},           {1501, 1140, "Trace 2", kTraces},
    {1502, 1141, "Trace 3", kTraces},           {1503, 1147, "Trace 4", kTraces},
    {1504, 1149, "Trace 5", kTraces},           {1505, 1138, "Trace 6", kTraces},
    {1506, 1151, "Trace 7", kTraces},           {1507, 1154, "Trace 8", kTraces},
    {1508, 1156, "Trace 9", kTraces},           {1509, 1158, "Trace 10", kTraces},
    {1510, 1133, "Marker 1", kMarkers},         {1511, 1134, "Marker 2", kMarkers},
    {1512, 1135, "Reference center", kCursors}, {1513, 1136, "Reference bandwidth", kCursors},
    {1514, 1139, "Reference offset", kCursors}, {1515, 1163, "Peak zone", kCursors},
    {1516, 1130, "Scale line", kOthers},        {1517, 1131, "Back ground", kOthers},
};

constexpr int kFirstButton = 1500;

// The options field of swatch k, in the order of the table.
template <class Options>
auto& field(Options& o, int k) {
    // The arrays are used from element 1: k = 0 is traceColor[1], k = 10 is markerColor[1], k = 12
    // is cursorColor[1].
    if (k < 10) return o.traceColor[static_cast<std::size_t>(k + 1)];
    if (k < 12) return o.markerColor[static_cast<std::size_t>(k - 9)];
    if (k < 16) return o.cursorColor[static_cast<std::size_t>(k - 11)];
    return k == 16 ? o.scaleLineColor : o.backgroundColor;
}

// The index of a button in the table, or -1.
int indexOf(int button) {
    const int k = button - kFirstButton;
    return k >= 0 && k < ColourEditor::kSwatches ? k : -1;
}

}  // namespace

std::span<const ColourGroup> ColourEditor::groups() {
    return kGroups;
}
std::span<const ColourSwatch> ColourEditor::swatches() {
    return kSwatchTable;
}

ColourEditor::ColourEditor(const AppOptions& options) {
    for (int k = 0; k < kSwatches; ++k) original_[static_cast<std::size_t>(k)] = field(options, k);
    current_ = original_;
}

Colour ColourEditor::colour(int button) const {
    const int k = indexOf(button);
    // Black is 0 too, so the result alone does not tell an unknown button from a black swatch.
    return k < 0 ? 0 : current_[static_cast<std::size_t>(k)];
}

void ColourEditor::choose(int button, std::optional<Colour> picked) {
    const int k = indexOf(button);
    if (k < 0 || !picked) return;
    // Only the 24 colour bits are kept.
    current_[static_cast<std::size_t>(k)] = *picked & 0xFFFFFF;
}

void ColourEditor::writeTo(AppOptions& options) const {
    for (int k = 0; k < kSwatches; ++k) field(options, k) = current_[static_cast<std::size_t>(k)];
}

}  // namespace rfv
