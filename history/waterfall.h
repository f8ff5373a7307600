#pragma once
// The waterfall of the live sweeps: the newest rows of the current segment,
// newest first, read from the sweep history (nothing is copied here), with a
// colour range and a palette. The raw levels stay in the history, so a new
// colour range recolours every row; a new sweep is one new row.
//
// For a colour map that takes one row per sweep, row r (0 the newest) stands
// in slot slotOfRow(r) of a map of settings().rows rows: the slots form a
// ring, the newest sweep overwriting the oldest. The map's data range is
// colourRange(), set explicitly, never taken from the data.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "history/sweep_history.h"
#include "history/sweep_shape.h"

namespace rfv {

enum class Palette : int { Classic = 0, Grey = 1, Hot = 2, Ocean = 3 };
inline constexpr int kPalettes = 4;
// "Classic", "Grey", "Hot", "Ocean"; nothing for another value.
std::string_view paletteName(Palette p);
// The palette of a name (letter case ignored), or nothing.
bool paletteOfName(std::string_view name, Palette& out);

// 0x00BBGGRR, as the program's other colours.
using PaletteColour = std::uint32_t;
struct PaletteStop {
    double position;  // 0 (bottom of the range) to 1 (top)
    PaletteColour colour;
};
// The palette's stops from bottom to top, for a gradient.
std::span<const PaletteStop> paletteStops(Palette p);
// 256 colours from bottom to top.
using PaletteTable = std::array<PaletteColour, 256>;
const PaletteTable& paletteTable(Palette p);

struct ColourRange {
    double bottom = -80;
    double top = 0;
    bool operator==(const ColourRange&) const = default;
};

struct WaterfallSettings {
    static constexpr int kRowsMin = 100;
    static constexpr int kRowsMax = 5000;
    static constexpr int kRowsDefault = 500;
    static constexpr double kLevelLimit = 300;  // a manual edge lies within +-300
    static constexpr double kNarrowest = 1;     // dB between the manual edges

    int rows = kRowsDefault;
    // Follow the reference level and scale of the sweeps shown, or the
    // manual edges below.
    bool followReference = true;
    double top = 0;
    double bottom = -80;
    Palette palette = Palette::Classic;

    bool operator==(const WaterfallSettings&) const = default;
    // Rows to 100..5000, the edges to +-300 with top at least 1 dB above
    // bottom, an unknown palette to Classic.
    WaterfallSettings clamped() const;
};

class WaterfallModel {
public:
    explicit WaterfallModel(const SweepHistory& history) : history_(history) {}

    void setSettings(const WaterfallSettings& s) { settings_ = s.clamped(); }
    const WaterfallSettings& settings() const { return settings_; }

    // A sweep just added to the history. True when it starts the waterfall
    // again (another segment: the rows so far are of another shape).
    bool add(const SweepView& sweep);
    // No rows until the next sweep.
    void clear();

    // Rows shown now: at most settings().rows, of the current segment, kept
    // in the history.
    int rowCount() const;
    int columns() const;
    const SweepShape* shape() const;
    // Row 0 is the newest sweep; an invalid view outside 0..rowCount()-1.
    SweepView row(int r) const;
    int slotOfRow(int r) const;

    // The explicit data range: the shape's screen (top edge to bottom edge)
    // while following the reference, else the manual edges.
    ColourRange colourRange() const;
    // The palette index (0..255) of a level; a NaN level has none (-1).
    int colourIndex(float level) const;
    // One row coloured, for a picture of rows: out takes columns() colours;
    // a NaN level takes `missing`.
    void colourRow(int r, std::span<PaletteColour> out, PaletteColour missing) const;

    // What lies under the pointer.
    struct Hover {
        bool valid = false;
        std::int64_t timeUtcMs = 0;
        double frequencyHz = 0;
        float level = 0;  // NaN: not delivered
        int unit = 0;
    };
    Hover hover(int row, int column) const;
    // "2024-05-01 12:00:03.250  999.5000M  -45.20 dBm"; empty off the rows.
    std::string hoverText(int row, int column) const;
    // For the colour map's accessible description: "500 rows over 00:01:40".
    std::string description() const;

private:
    std::uint64_t firstRowId() const;

    const SweepHistory& history_;
    WaterfallSettings settings_;
    std::uint64_t segment_ = 0;
    std::uint64_t newest_ = 0;   // 0: no rows
    std::uint64_t startId_ = 0;  // the first sweep of the segment shown
};

}  // namespace rfv
