/*
 * Keeps the state behind four dialogs as plain values and edit texts, with no window code. Setters
 * take what was typed or chose, and confirm() either returns the message that keeps the dialog
 * open or nothing when it may close. The dialogs with typed numbers parse the text, clamp the
 * number and write the text back, so that the edit shows the value kept; their results change only
 * after the checks have passed. The export dialog holds a pointer to its reader, which must
 * outlive it.
 */
#include "app/view_dialogs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "history/recording.h"
#include "history/utc_time.h"
#include "model/number_text.h"

namespace rfv {

namespace {

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

// The whole text must be the number: "12x", "1.5" and an empty text give nothing, and so does a
// value too large for long long.
std::optional<long long> wholeNumber(std::string_view t) {
    t = trimmed(t);
    long long v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc{} || r.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

// A number as typed, '.' for the decimal point whatever the locale.
std::optional<double> decimalNumber(std::string_view t) {
    t = trimmed(t);
    // from_chars takes a minus sign but no plus.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    // The fixed format reads no exponent, so "1e2" stops at the "e" and is refused below as not
    // fully read. The finite check is needed because from_chars accepts "inf" and "nan".
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (t.empty() || r.ec != std::errc{} || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace

AverageCountDialog::AverageCountDialog(int count)
    : text_(std::to_string(SweepHolds::clampAverageCount(count))),
      count_(SweepHolds::clampAverageCount(count)) {}

std::optional<std::string> AverageCountDialog::confirm() {
    const std::optional<long long> n = wholeNumber(text_);
    if (!n) return std::string("Enter a whole number of sweeps from 2 to 256.");
    // Clamped while still a long long: narrowing first could turn a huge number into one within
    // the range. "1000" becomes 256.
    count_ = static_cast<int>(
        std::clamp<long long>(*n, SweepHolds::kAverageMin, SweepHolds::kAverageMax));
    text_ = std::to_string(count_);
    return std::nullopt;
}

// The other members are initialised from settings_, so it must stay declared first.
WaterfallSettingsDialog::WaterfallSettingsDialog(const WaterfallSettings& current)
    : settings_(current.clamped()),
      rows_(std::to_string(settings_.rows)),
      top_(formatFixed(settings_.top, 1)),
      bottom_(formatFixed(settings_.bottom, 1)),
      follow_(settings_.followReference),
      palette_(static_cast<int>(settings_.palette)) {}

std::vector<std::string> WaterfallSettingsDialog::paletteNames() {
    std::vector<std::string> names;
    for (int p = 0; p < kPalettes; ++p) names.emplace_back(paletteName(static_cast<Palette>(p)));
    return names;
}

std::optional<std::string> WaterfallSettingsDialog::confirm() {
    const std::optional<long long> rows = wholeNumber(rows_);
    if (!rows) return std::string("Enter the rows kept as a whole number from 100 to 5000.");
    // Works on a copy, so a refusal further down leaves settings_ as it was.
    WaterfallSettings s = settings_;
    s.rows = static_cast<int>(
        std::clamp<long long>(*rows, WaterfallSettings::kRowsMin, WaterfallSettings::kRowsMax));
    s.followReference = follow_;
    // While the range follows the reference, the edge texts are not read: a bad one does not block
    // OK, and the earlier manual range is kept.
    if (!follow_) {
        const std::optional<double> top = decimalNumber(top_);
        const std::optional<double> bottom = decimalNumber(bottom_);
        if (!top || !bottom) return std::string("Enter the top and the bottom as levels in dB.");
        const double limit = WaterfallSettings::kLevelLimit;
        // The edges are clamped before the width is checked: 400 and 299.5 become 300 and 299.5,
        // only 0.5 apart, and are refused.
        const double t = std::clamp(*top, -limit, limit);
        const double b = std::clamp(*bottom, -limit, limit);
        if (t - b < WaterfallSettings::kNarrowest)
            return std::string("The bottom of the range must lie at least 1 dB below its top.");
        s.top = t;
        s.bottom = b;
    }
    // A position outside the list, such as -1, keeps the earlier palette.
    if (palette_ >= 0 && palette_ < kPalettes) s.palette = static_cast<Palette>(palette_);
    settings_ = s.clamped();
    rows_ = std::to_string(settings_.rows);
    top_ = formatFixed(settings_.top, 1);
    bottom_ = formatFixed(settings_.bottom, 1);
    return std::nullopt;
}

// Active traces count from 1 and list positions from 0, so the active number is already the next
// trace's position: 3 gives position 3, "Trace 4", and 10 wraps to 0, "Trace 1". The first hold
// held, in enum order, starts checked; with none held, confirm() refuses.
StoreHoldDialog::StoreHoldDialog(const std::array<bool, kHoldKinds>& held, int activeTrace)
    : held_(held), trace_(std::clamp(activeTrace, 1, 10) % 10) {
    for (int k = 0; k < kHoldKinds; ++k)
        if (held_[static_cast<std::size_t>(k)]) {
            hold_ = static_cast<HoldKind>(k);
            break;
        }
}

std::string_view StoreHoldDialog::holdText(HoldKind k) {
    switch (k) {
        case HoldKind::Max:
            return "Max Hold";
        case HoldKind::Min:
            return "Min Hold";
        case HoldKind::Average:
            return "Average";
    }
    return {};
}

void StoreHoldDialog::checkHold(HoldKind k) {
    if (holdEnabled(k)) hold_ = k;  // a disabled radio takes no click
}

void StoreHoldDialog::selectTrace(int t) {
    if (t >= 0 && t < 10) trace_ = t;
}

std::optional<std::string> StoreHoldDialog::confirm() const {
    if (!hold_) return std::string("Choose the hold to store.");
    return std::nullopt;
}

// count_ must be set before the setters run, since they limit each end by it.
ExportRangeDialog::ExportRangeDialog(const RecordingReader& reader, std::size_t first,
                                     std::size_t last)
    : reader_(&reader), count_(reader.sweepCount()), first_(0), last_(0) {
    setFirst(first);
    setLast(last);
}

void ExportRangeDialog::setFirst(std::size_t i) {
    // With no sweeps, count_ - 1 would wrap round to the largest size_t, hence the separate case.
    first_ = count_ ? std::min(i, count_ - 1) : 0;
}

// The end is not held against first_ here, so the two can be moved in either order; confirm()
// compares them.
void ExportRangeDialog::setLast(std::size_t i) {
    last_ = count_ ? std::min(i, count_ - 1) : 0;
}

std::string ExportRangeDialog::firstText() const {
    return count_ ? utcText(reader_->timeOf(first_)) + " UTC" : std::string{};
}

std::string ExportRangeDialog::lastText() const {
    return count_ ? utcText(reader_->timeOf(last_)) + " UTC" : std::string{};
}

std::string_view ExportRangeDialog::formatText(ExportFormat f) {
    return f == ExportFormat::RtlPower ? "rtl_power CSV" : "CSV";
}

// An empty recording has both ends at 0 and would pass the order check, so it is refused first.
// Equal ends are accepted.
std::optional<std::string> ExportRangeDialog::confirm() const {
    if (count_ == 0) return std::string("The recording holds no sweep.");
    if (last_ < first_) return std::string("The range ends before it starts.");
    return std::nullopt;
}

}  // namespace rfv
