/*
 * Works out which sweeps of the history form the waterfall and how their levels become colours.
 * The model keeps ids, not levels: add moves the newest id on and starts a new run when the
 * segment changes, and firstRowId bounds the rows by that run, the history's oldest sweep and the
 * row setting. Row lookups, slots and hover texts rest on that range. A level is placed within
 * colourRange and then looked up in a table built once per palette. A sweep must be in the history
 * before its rows can be shown.
 */
#include "history/waterfall.h"

#include <algorithm>
#include <cmath>

#include "history/utc_time.h"
#include "model/number_text.h"

namespace rfv {

namespace {

// The order must follow the values of Palette, which index this array and the tables in
// paletteTable.
constexpr std::array<std::string_view, kPalettes> kPaletteNames{"Classic", "Grey", "Hot", "Ocean"};

constexpr PaletteColour rgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}

// Dark blue through cyan, green and yellow to red: the usual spectrum waterfall.
constexpr PaletteStop kClassic[] = {{0.0, rgb(0, 0, 48)},     {0.25, rgb(0, 64, 255)},
                                    {0.45, rgb(0, 224, 224)}, {0.6, rgb(0, 224, 0)},
                                    {0.8, rgb(255, 224, 0)},  {1.0, rgb(255, 0, 0)}};
constexpr PaletteStop kGrey[] = {{0.0, rgb(0, 0, 0)}, {1.0, rgb(255, 255, 255)}};
constexpr PaletteStop kHot[] = {{0.0, rgb(0, 0, 0)},
                                {0.4, rgb(224, 0, 0)},
                                {0.75, rgb(255, 224, 0)},
                                {1.0, rgb(255, 255, 255)}};
constexpr PaletteStop kOcean[] = {
    {0.0, rgb(0, 0, 0)}, {0.5, rgb(0, 96, 160)}, {1.0, rgb(160, 255, 255)}};

std::span<const PaletteStop> stopsOf(Palette p) {
    switch (p) {
        case Palette::Grey:
            return kGrey;
        case Palette::Hot:
            return kHot;
        case Palette::Ocean:
            return kOcean;
        case Palette::Classic:
            break;
    }
    return kClassic;
}

// The shifts 0, 8 and 16 pick red, green and blue, matching how rgb packs them.
unsigned channel(PaletteColour c, int shift) {
    return (c >> shift) & 0xFFu;
}

PaletteTable makeTable(Palette p) {
    const std::span<const PaletteStop> stops = stopsOf(p);
    PaletteTable t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double x = static_cast<double>(i) / (t.size() - 1);
        // k ends at the upper stop of the pair around x. For Hot, entry 51 has x = 0.2, halfway
        // between the stops at 0.0 and 0.4, so its red is 112.
        std::size_t k = 1;
        while (k + 1 < stops.size() && stops[k].position < x) ++k;
        const PaletteStop& a = stops[k - 1];
        const PaletteStop& b = stops[k];
        // Two stops at one position would divide by zero; the upper one's colour is taken instead.
        const double f = b.position > a.position
                             ? std::clamp((x - a.position) / (b.position - a.position), 0.0, 1.0)
                             : 1.0;
        // The difference is taken in double, as a channel that falls toward the next stop would
        // wrap round in unsigned arithmetic.
        auto mix = [&](int shift) {
            const double v =
                channel(a.colour, shift) +
                (static_cast<double>(channel(b.colour, shift)) - channel(a.colour, shift)) * f;
            return static_cast<unsigned>(std::lround(v));
        };
        t[i] = rgb(mix(0), mix(8), mix(16));
    }
    return t;
}

}  // namespace

std::string_view paletteName(Palette p) {
    // A negative value becomes a huge index here, so the one comparison below catches both ends.
    const auto i = static_cast<std::size_t>(p);
    return i < kPaletteNames.size() ? kPaletteNames[i] : std::string_view{};
}

bool paletteOfName(std::string_view name, Palette& out) {
    for (std::size_t i = 0; i < kPaletteNames.size(); ++i) {
        const std::string_view n = kPaletteNames[i];
        if (n.size() != name.size()) continue;
        bool same = true;
        for (std::size_t c = 0; c < n.size() && same; ++c) {
            auto lower = [](char ch) {
                return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
            };
            same = lower(n[c]) == lower(name[c]);
        }
        if (same) {
            out = static_cast<Palette>(i);
            return true;
        }
    }
    // No match leaves out untouched, so a caller keeps its present palette.
    return false;
}

std::span<const PaletteStop> paletteStops(Palette p) {
    return stopsOf(p);
}

const PaletteTable& paletteTable(Palette p) {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::array<PaletteTable, kPalettes> tables{
        makeTable(Palette::Classic), makeTable(Palette::Grey), makeTable(Palette::Hot),
        makeTable(Palette::Ocean)};
    const auto i = static_cast<std::size_t>(p);
    return tables[i < tables.size() ? i : 0];
}

WaterfallSettings WaterfallSettings::clamped() const {
    WaterfallSettings s = *this;
    s.rows = std::clamp(rows, kRowsMin, kRowsMax);
    // Finiteness is tested first because std::clamp would hand a NaN straight back.
    auto edge = [](double v, double fallback) {
        return std::isfinite(v) ? std::clamp(v, -kLevelLimit, kLevelLimit) : fallback;
    };
    s.top = edge(top, 0);
    s.bottom = edge(bottom, -80);
    // A top of -90 with a bottom of -80 becomes a top of -79.
    if (s.top - s.bottom < kNarrowest) {
        // The top moves up where it can, else the bottom down.
        if (s.bottom + kNarrowest <= kLevelLimit)
            s.top = s.bottom + kNarrowest;
        else
            s.bottom = s.top - kNarrowest;
    }
    if (static_cast<int>(palette) < 0 || static_cast<int>(palette) >= kPalettes)
        s.palette = Palette::Classic;
    return s;
}

bool WaterfallModel::add(const SweepView& sweep) {
    if (!sweep.valid()) return false;
    // After clear, newest_ is 0, so the next sweep restarts the run even within the same segment,
    // and the sweeps before it stay hidden.
    const bool restart = newest_ == 0 || sweep.segment != segment_;
    if (restart) {
        segment_ = sweep.segment;
        startId_ = sweep.id;
    }
    newest_ = sweep.id;
    return restart;
}

void WaterfallModel::clear() {
    newest_ = 0;
}

std::uint64_t WaterfallModel::firstRowId() const {
    if (newest_ == 0) return 0;
    std::uint64_t first = std::max(startId_, history_.oldestId());
    const auto rows = static_cast<std::uint64_t>(settings_.rows);
    // The guard keeps the unsigned subtraction from wrapping while ids are still below the row
    // count. With newest 1200 and 500 rows, the first id is 701.
    if (newest_ >= rows) first = std::max(first, newest_ - rows + 1);
    return first;
}

int WaterfallModel::rowCount() const {
    // If the history no longer holds the newest sweep, there are no rows, and the lookups that
    // check rowCount then give their empty results.
    if (newest_ == 0 || newest_ > history_.newestId() || newest_ < history_.oldestId()) return 0;
    return static_cast<int>(newest_ - firstRowId() + 1);
}

const SweepShape* WaterfallModel::shape() const {
    return rowCount() > 0 ? history_.sweep(newest_).shape : nullptr;
}

int WaterfallModel::columns() const {
    const SweepShape* s = shape();
    return s ? s->points : 0;
}

SweepView WaterfallModel::row(int r) const {
    if (r < 0 || r >= rowCount()) return {};
    // Rows are found by counting ids down from the newest, which relies on consecutive ids within
    // a run.
    return history_.sweep(newest_ - static_cast<std::uint64_t>(r));
}

int WaterfallModel::slotOfRow(int r) const {
    if (r < 0 || r >= rowCount()) return -1;
    // The slot depends on the sweep's id, not its row, so it stays put as new sweeps arrive. With
    // 500 rows, sweep 1203 has slot 203 until sweep 1703 takes it; changing the row setting moves
    // the slots.
    return static_cast<int>((newest_ - static_cast<std::uint64_t>(r)) %
                            static_cast<std::uint64_t>(settings_.rows));
}

ColourRange WaterfallModel::colourRange() const {
    if (!settings_.followReference) return {settings_.bottom, settings_.top};
    const SweepShape* s = shape();
    // Without rows there is no shape to follow, so the manual edges serve.
    if (!s) return {settings_.bottom, settings_.top};
    return {s->screenBottom(), s->topLevel};
}

int WaterfallModel::colourIndex(float level) const {
    // Must come before the arithmetic: a NaN would pass through the clamp, and converting it to
    // int is undefined.
    if (std::isnan(level)) return -1;
    const ColourRange r = colourRange();
    const double f = (static_cast<double>(level) - r.bottom) / (r.top - r.bottom);
    // Adding 0.5 rounds to the nearest index: in a range of -80 to 0, a level of -40 gives 127.5
    // and so 128. Levels outside the range take the end colours.
    return static_cast<int>(std::clamp(f, 0.0, 1.0) * 255.0 + 0.5);
}

void WaterfallModel::colourRow(int r, std::span<PaletteColour> out, PaletteColour missing) const {
    const SweepView v = row(r);
    const PaletteTable& table = paletteTable(settings_.palette);
    const ColourRange range = colourRange();
    // Computed once for the row; scaling and rounding must stay in step with colourIndex.
    const double scale = 255.0 / (range.top - range.bottom);
    const std::size_t n = std::min(out.size(), v.levels.size());
    for (std::size_t i = 0; i < n; ++i) {
        const float l = v.levels[i];
        if (std::isnan(l)) {
            out[i] = missing;
            continue;
        }
        const double f = std::clamp((l - range.bottom) * scale, 0.0, 255.0);
        out[i] = table[static_cast<std::size_t>(f + 0.5)];
    }
    // Columns beyond the row's levels are filled too, so no old colours remain in out.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), missing);
}

WaterfallModel::Hover WaterfallModel::hover(int r, int column) const {
    const SweepView v = row(r);
    if (!v.valid() || column < 0 || column >= v.shape->points) return {};
    Hover h;
    h.valid = true;
    h.timeUtcMs = v.timeUtcMs;
    h.frequencyHz = v.frequencyOf(column);
    // May be NaN while valid is true: the point exists but has no level, which hoverText words as
    // "no level".
    h.level = v.levels[static_cast<std::size_t>(column)];
    h.unit = v.shape->unit;
    return h;
}

std::string WaterfallModel::hoverText(int r, int column) const {
    const Hover h = hover(r, column);
    if (!h.valid) return {};
    std::string text = utcText(h.timeUtcMs);
    text += "  ";
    text += formatEngineering(h.frequencyHz, 4, kAutoPrefix).text;
    text += "  ";
    if (std::isnan(h.level)) {
        text += "no level";
    } else {
        text += formatFixed(h.level, 2);
        text += ' ';
        text += levelUnitText(h.unit);
    }
    return text;
}

std::string WaterfallModel::description() const {
    const int n = rowCount();
    if (n == 0) return "No rows";
    // Measured between the times of the oldest and newest rows: three rows one second apart read
    // "3 rows over 00:00:02", and a single row reads 00:00:00.
    const std::int64_t span = row(0).timeUtcMs - row(n - 1).timeUtcMs;
    return std::to_string(n) + (n == 1 ? " row" : " rows") + " over " + elapsedText(span);
}

}  // namespace rfv
