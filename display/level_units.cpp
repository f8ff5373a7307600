/*
 * Converts reference levels in dBm into the unit a measurement or trace is shown in, and gathers
 * what the form needs to show that unit. Plain units add a fixed constant. Field-strength units go
 * through a correction row: antennaRow or probeRow picks it, Sampler turns it into screen counts,
 * smallestCounts takes the lowest over the screen, and referenceFromTenths rounds the sum to whole
 * dB. LevelUnits applies this to settings it shares with its owner and keeps the last
 * field-strength result in convertedReference_, so a compute step has to run before that result is
 * shown.
 */
#include "display/level_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/model_table.h"
#include "model/word_list.h"

namespace rfv {

namespace {

// --- Built-in tables (100 kHz, 0.01 dB) ---
constexpr std::array<std::int32_t, 5> kEa11F{8000, 8500, 9000, 9500, 10000};
// Gains pair with the frequencies by index: -368 at 8000 is -3.68 dB at 800 MHz. Both arrays of a
// row must keep the same length and order.
constexpr std::array<std::int32_t, 5> kEa11G{-368, 87, 339, 226, 98};
constexpr std::array<std::int32_t, 9> kEa12F{12500, 13000, 13500, 14000, 14500,
                                             15000, 15500, 16000, 16500};
constexpr std::array<std::int32_t, 9> kEa12G{-104, 34, 156, 352, 443, 480, 389, 334, 296};
constexpr std::array<std::int32_t, 11> kEa13F{17000, 17500, 18000, 18500, 19000, 19500,
                                              20000, 20500, 21000, 21500, 22000};
constexpr std::array<std::int32_t, 11> kEa13G{326, 441, 483, 508, 495, 378, 383, 312, 247, 206, 84};
constexpr std::array<std::int32_t, 9> kEa14F{22500, 23000, 23500, 24000, 24500,
                                             25000, 25500, 26000, 26500};
constexpr std::array<std::int32_t, 9> kEa14G{208, 290, 509, 448, 415, 375, 365, 373, 350};
constexpr std::array<std::int32_t, 5> kEa15F{3000, 3500, 4000, 4500, 5000};
constexpr std::array<std::int32_t, 5> kEa15G{0, 100, 140, 140, 0};
constexpr std::array<std::int32_t, 31> kEa16F{
    47000, 47500, 48000, 48500, 49000, 49500, 50000, 50500, 51000, 51500, 52000,
    52500, 53000, 53500, 54000, 54500, 55000, 55500, 56000, 56500, 57000, 57500,
    58000, 58500, 59000, 59500, 60000, 60500, 61000, 61500, 62000};
constexpr std::array<std::int32_t, 31> kEa16G{111, 112, 107, 120, 141, 159, 203, 219, 217, 211, 199,
                                              190, 200, 230, 235, 241, 250, 253, 278, 273, 285, 276,
                                              285, 288, 292, 300, 302, 307, 305, 311, 296};
constexpr std::array<std::int32_t, 5> kLp7tF{100, 1000, 10000, 20000, 30000};
// The 107 dB that referenceFromRow adds for probes is not in these values: 8670 at 10 MHz stands
// for 86.7 + 107 = 193.7 dB.
constexpr std::array<std::int32_t, 5> kLp7tG{8670, 6920, 5070, 4490, 4010};

// The top edge is sampled at 1004 frequencies across the screen.
constexpr int kSamples = 1004;
// Start value of the smallest sample, in counts.
constexpr std::int64_t kSmallestStart = 2000;
// Far beyond any instrument; keeps outside values from overflowing the sums.
constexpr double kFrequencyLimitKhz = 1e15;

// Converting a NaN or an out-of-range double to an integer is undefined in C++, so NaN becomes 0
// and the rest is held within 4e18, below the 64-bit limit of about 9.2e18.
std::int64_t truncToInt64(double v) {
    if (std::isnan(v)) return 0;
    v = std::clamp(v, -4e18, 4e18);
    return static_cast<std::int64_t>(v);
}

// Sums are formed in 64 bits and narrowed here, so an extreme level saturates instead of wrapping.
int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Level of one screen count in 0.01 dB.
int scaleStep(int scale) {
    // A count is 0.08 dB at scale 0 and 0.4 dB at any other, so the same correction takes a fifth
    // of the counts there.
    return scale == 0 ? 8 : 40;
}
// Impedance correction in 0.1 dB.
int impedanceCorrection(int impedance) {
    // 75 ohm against 50 ohm is 10 log10(75 / 50) = 1.76 dB, held as 18 tenths.
    return impedance == 1 ? 18 : 0;
}

enum class RowKind { Antenna, Probe };

// A correction row in kHz with the sample rules of antennas or probes. Every
// sample is in screen counts; nothing where the frequency has no logarithm.
class Sampler {
public:
    // Copies the row, so the sampler does not depend on the row's storage afterwards. The point
    // count is the shorter of the two columns and at most the capacity of f_; table frequencies in
    // 100 kHz become kHz.
    Sampler(const CorrectionRow& row, RowKind kind, int d) : kind_(kind), d_(d) {
        n_ = static_cast<int>(std::min(row.frequency.size(), row.value.size()));
        n_ = std::min(n_, static_cast<int>(f_.size()));
        for (int k = 0; k < n_; ++k) {
            f_[k] = static_cast<std::int64_t>(row.frequency[k]) * 100;
            g_[k] = row.value[k];
        }
    }

    int size() const { return n_; }
    std::int64_t frequency(int k) const { return f_[k]; }
    // Half open: the last point itself is outside, so the search in sampleAt finds a point above x
    // before the row ends. In a row of one point nothing is inside.
    bool inside(std::int64_t x) const { return x >= f_[0] && x < f_[n_ - 1]; }

    // x inside, i with F[i-1] <= x < F[i].
    std::optional<std::int64_t> sample(std::int64_t x, int i) const {
        if (kind_ == RowKind::Antenna) {
            // The product of a gain difference and a frequency difference can exceed 64 bits,
            // hence the wider type. The division drops the fraction: at 825 MHz between -368 (800
            // MHz) and 87 (850 MHz), 455 * 25000 / 50000 gives 227, so g is -141.
            const __int128 dg = g_[i] - g_[i - 1];
            const __int128 g = g_[i - 1] + dg * (x - f_[i - 1]) / (f_[i] - f_[i - 1]);
            return antennaCounts(x, static_cast<std::int64_t>(g));
        }
        const std::int64_t x100 = x / 100;
        const std::int64_t lo100 = f_[i - 1] / 100;
        const std::int64_t hi100 = f_[i] / 100;
        // The logarithms below need positive arguments. A frequency under 100 kHz has already
        // become 0 through the integer division and gives no sample.
        if (x100 <= 0 || lo100 <= 0 || hi100 <= 0) return std::nullopt;
        const int q = f_[i] >= 1000000 ? 4 : f_[i] >= 100000 ? 3 : 2;
        double divisor = std::log10(static_cast<double>(hi100)) - q;
        if (std::trunc(divisor) == 0) divisor = 1;
        const double v =
            (std::log10(static_cast<double>(x100)) - std::log10(static_cast<double>(lo100))) *
                static_cast<double>(g_[i] - g_[i - 1]) / divisor +
            static_cast<double>(g_[i - 1]);
        return probeCounts(truncToInt64(v));
    }

    // The correction at table point k itself (a table end).
    std::optional<std::int64_t> pointSample(int k) const {
        // The table end's own frequency enters the antenna factor here, not a frequency of the
        // screen.
        if (kind_ == RowKind::Antenna) return antennaCounts(f_[k], g_[k]);
        return probeCounts(g_[k]);
    }

    // The sample of x: i is kept from call to call, since x only grows.
    std::optional<std::int64_t> sampleAt(std::int64_t x, int& i) const {
        while (x >= f_[i]) ++i;
        // Because x is inside, i stops at the last point at the latest. Then F[i-1] <= x < F[i]
        // holds, so the antenna interpolation never divides by zero, even where two table
        // frequencies are equal. Callers start i at 1 to keep i - 1 valid.
        return sample(x, i);
    }

private:
    std::optional<std::int64_t> antennaCounts(std::int64_t x, std::int64_t g) const {
        const std::int64_t x100 = x / 100;
        if (x100 <= 0) return std::nullopt;
        // The factor from dBm to dBuV/m at x, in 0.01 dB, less the gain.
        const double factor =
            100.0 * (20.0 * std::log10(0.2294294884 * static_cast<double>(x100) / 10.0) + 90.0);
        // A higher gain lowers the correction. At 800 MHz the factor is about 13527.5; a gain of
        // -368 raises it to 13895, which at 8 per count gives 1736 counts.
        const std::int64_t e = truncToInt64(factor - static_cast<double>(g));
        return truncToInt64(static_cast<double>(e / d_) + 0.5);
    }
    std::optional<std::int64_t> probeCounts(std::int64_t v) const {
        return truncToInt64(static_cast<double>(v / d_) + 0.5);
    }

    RowKind kind_;
    // Hundredths of a dB per screen count, from scaleStep; it must not be 0, as both count
    // conversions divide by it.
    int d_;
    int n_ = 0;
    std::array<std::int64_t, 31> f_{};  // kHz
    // Gains or factors in 0.01 dB, as in the table.
    std::array<std::int64_t, 31> g_{};
};

// The smallest correction over the screen, in counts.
std::optional<std::int64_t> smallestCounts(const Sampler& s, const FieldStrengthInput& in) {
    const int n = s.size();
    // An empty row has to leave here: inside() and the frequency(n - 1) lookup further down would
    // otherwise index before the first element.
    if (n == 0) return std::nullopt;
    const ModelRow* row = findModel(in.model);
    // Hz per display point. An unknown model gives 0 and so takes the center frequency branch
    // below.
    const std::int64_t h = row ? 100 * static_cast<std::int64_t>(row->spanStep(in.span)) : 0;
    const std::int64_t step = h / 1000;
    const double c =
        std::clamp(in.centerFrequency, -kFrequencyLimitKhz * 1000, kFrequencyLimitKhz * 1000);

    std::optional<std::int64_t> m;
    // Below 1 kHz per point (spans ZERO, 200K, 500K) the kHz samples would not
    // move; the center frequency's correction stands for the screen instead.
    if (step > 0) {
        // The screen in kHz, from 501 points left of the center to 503 right of it. With h =
        // 100000 Hz the step is 100 kHz and the first sample lies 50.1 MHz below the center.
        const std::int64_t start = truncToInt64((-501.0 * static_cast<double>(h) + c) / 1000);
        const std::int64_t stop = truncToInt64((503.0 * static_cast<double>(h) + c) / 1000);
        int i = 1;
        for (int j = 0; j < kSamples; ++j) {
            const std::int64_t x = start + j * step;
            if (x > stop) break;
            // Samples off the table are skipped, not ended on: a screen that starts below the
            // table may still reach it.
            if (!s.inside(x)) continue;
            auto sample = s.sampleAt(x, i);
            if (sample && (!m || *sample < *m)) m = sample;
        }
    } else if (const std::int64_t xc = truncToInt64(c / 1000); s.inside(xc)) {
        int i = 1;
        m = s.sampleAt(xc, i);
    }
    // The smallest sample starts from 2000 counts: a correction above that
    // (a strongly negative antenna gain, a large probe factor) is capped.
    if (m) return std::min<std::int64_t>(*m, kSmallestStart);
    // No sample on the table: the correction of the table end nearest to the
    // screen (or of the center frequency when the table lies between samples).
    const std::int64_t xc = truncToInt64(c / 1000);
    if (xc < s.frequency(0)) return s.pointSample(0);
    if (xc >= s.frequency(n - 1)) return s.pointSample(n - 1);
    // The two returns above leave xc between the first and last table frequency, which bounds the
    // search. A row of one point never gets this far, since one of them applies to it.
    int i = 1;
    return s.sampleAt(xc, i);
}

// (10 L + E + impedance + 10005) / 10 - 1000: tenths rounded to dB, halves up.
int referenceFromTenths(int level, std::int64_t tenths, int impedance) {
    // The 5 rounds and the 10000 keeps the sum positive for ordinary levels, so that integer
    // division rounds down; subtracting 1000 takes it off again. For -30 dBm and 1388 tenths at 50
    // ohm: -300 + 1388 + 10005 = 11093, then 1109 - 1000 = 109.
    const std::int64_t sum =
        10 * static_cast<std::int64_t>(level) + tenths + impedanceCorrection(impedance) + 10005;
    return clampToInt(sum / 10 - 1000);
}

// Unit texts by position: logarithmic, linear.
struct UnitTextRow {
    UnitTexts logarithmic;
    UnitTexts linear;
};
// Indexed by UnitPosition. The reference caption is the same in both columns, because the
// reference stays logarithmic when the axis and marker texts turn linear.
constexpr std::array<UnitTextRow, 6> kUnitTexts{{
    {{"dBm", "Level(dBm)", "Reference(dBm)"}, {"W", "Level(W)", "Reference(dBm)"}},
    {{"dBuV", "Level(dBuV)", "Reference(dBuV)"}, {"uV", "Level(uV)", "Reference(dBuV)"}},
    {{"dBmV", "Level(dBmV)", "Reference(dBmV)"}, {"mV", "Level(mV)", "Reference(dBmV)"}},
    {{"dBV", "Level(dBV)", "Reference(dBV)"}, {"V", "Level(V)", "Reference(dBV)"}},
    {{"dBuV/m", "Level(dBuV/m)", "Reference(dBuV/m)"}, {"V/m", "Level(V/m)", "Reference(dBuV/m)"}},
    {{"dBuA/m", "Level(dBuA/m)", "Reference(dBuA/m)"}, {"A/m", "Level(A/m)", "Reference(dBuA/m)"}},
}};

// In UnitPosition order, with the four plain units first: unitListItems cuts the shorter list off
// the front, and selected positions index into it.
constexpr std::array<std::string_view, 6> kUnitItems{"dBm", "dBuV",   "dBmV",
                                                     "dBV", "dBuV/m", "dBuA/m"};

bool isAntennaKind(int kind) {
    // Kind 28 counts as an antenna kind although antennaRowOfKind has no row for it: its reference
    // comes from the trace record. Kind 29 is the same case among the probes.
    return (kind >= 10 && kind <= 15) || (kind >= 20 && kind <= 25) || kind == 28 || kind == 38 ||
           kind == 39;
}
bool isProbeKind(int kind) {
    return kind == 16 || kind == 17 || kind == 26 || kind == 27 || kind == 29;
}

// Antenna row of a measured E/F kind, or -1.
int antennaRowOfKind(int kind) {
    // Rows do not follow the kinds in order: 14 and 24 lead to row 5, while 15 and 25 lead to row
    // 4, the user table. A row therefore cannot be computed from the kind's last digit.
    switch (kind) {
        case 10:
        case 20:
            return 0;
        case 11:
        case 21:
            return 1;
        case 12:
        case 22:
            return 2;
        case 13:
        case 23:
            return 3;
        case 14:
        case 24:
            return 5;
        case 15:
        case 25:
            return 4;
        case 38:
        case 39:
            return 6;
        default:
            return -1;
    }
}
// Probe row of a measured M/F kind, or -1.
int probeRowOfKind(int kind) {
    switch (kind) {
        case 16:
        case 26:
            return 0;
        case 17:
        case 27:
            return 1;
        default:
            return -1;
    }
}

// The reference from the smallest correction over the screen: E = m d / 10
// tenths of a dB; probe factors are given from 107.0 dB (dBuV) on.
std::optional<int> referenceFromRow(const std::optional<CorrectionRow>& row, RowKind kind,
                                    const FieldStrengthInput& in) {
    if (!row) return std::nullopt;
    const int d = scaleStep(in.scale);
    auto m = smallestCounts(Sampler{*row, kind, d}, in);
    if (!m) return std::nullopt;
    // Counts times 0.01 dB per count, divided by 10, are tenths of a dB. A probe value of 6920 at
    // scale 0 is 865 counts, so 865 * 8 / 10 + 1070 = 1762, or 176.2 dB.
    const std::int64_t tenths = *m * d / 10 + (kind == RowKind::Probe ? 1070 : 0);
    return referenceFromTenths(in.referenceLevel, tenths, in.impedance);
}

// A user table ends before its first negative frequency (the preset fills
// unused entries with -200). The probe table needs that end: without a
// negative entry it is not used. The antenna table may use all 10.
std::optional<CorrectionRow> userRow(const UserTable& t, bool fullAllowed) {
    const auto& f = t.frequency;
    const auto firstNegative = std::find_if(f.begin(), f.end(), [](auto v) { return v < 0; });
    const auto n = static_cast<std::size_t>(firstNegative - f.begin());
    if (n == 0 || (n == f.size() && !fullAllowed)) return std::nullopt;
    // Both spans view the user table itself, so the row may be used only while that table lives.
    // Entries after the first negative frequency stay out even if they are positive again.
    return CorrectionRow{std::span{f}.first(n), std::span{t.value}.first(n)};
}

}  // namespace

// The constants hold for 50 ohm, where 0 dBm is about 0.224 V: 107 dBuV, 47 dBmV or -13 dBV.
// Field-strength units get 0, as they have no fixed constant.
int unitConstant(int unit) {
    switch (unit) {
        case UnitDbuv:
            return 107;
        case UnitDbmv:
            return 47;
        case UnitDbv:
            return -13;
        default:
            return 0;
    }
}

int unitOfSettings(const AnalyzerSettings& s) {
    if (s.measurementMode == MeasEf) return UnitDbuvPerM;
    if (s.measurementMode == MeasMf) return UnitDbuaPerM;
    return s.referenceUnit >= UnitDbm && s.referenceUnit <= UnitDbv ? s.referenceUnit : UnitDbm;
}

std::optional<int> dbmToUnit(int unitPosition) {
    if (unitPosition < UnitDbm || unitPosition > UnitDbv) return std::nullopt;
    return unitConstant(unitPosition);
}

std::string_view unitName(int unitPosition) {
    // Looks in the full list, so that the field-strength units have a name even while the form
    // lists only the plain ones.
    const auto all = unitListItems(true);
    if (unitPosition < 0 || unitPosition >= static_cast<int>(all.size())) return {};
    return all[static_cast<std::size_t>(unitPosition)];
}

int roundHalfAway(double x) {
    if (std::isnan(x)) return 0;
    // The limits apply before the cast, since casting a double beyond int is undefined. Halves go
    // outward: -2.5 becomes -3.
    return static_cast<int>(std::clamp(std::round(x), double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

int roundedReference(double level, double offset, int unit) {
    // Rounds before the constant is added, which matters for negative halves: -0.5 dBm in dBuV
    // gives -1 + 107 = 106, while rounding the sum 106.5 would give 107.
    return clampToInt(static_cast<std::int64_t>(roundHalfAway(level + offset)) +
                      unitConstant(unit));
}

double linearLevel(int u, double x) {
    switch (u) {
        case UnitDbm:
            // Power goes by x / 10 where the voltage units use x / 20. The added 5e-13 W is a
            // floor: however low the level, the result does not reach 0.
            return std::pow(10.0, x / 10) / 1000 + 5e-13;
        case UnitDbuv:
            return std::pow(10.0, x / 20) / 1000000;
        case UnitDbmv:
            return std::pow(10.0, x / 20) / 1000;
        case UnitDbv:
            return std::pow(10.0, x / 20);
        case UnitDbuvPerM:
        case UnitDbuaPerM:
            // Subtracting 120 dB turns micro units into whole ones: 120 dBuV/m is 1 V/m.
            return std::pow(10.0, (x - 120) / 20);
        default:
            return 0;
    }
}

std::optional<CorrectionRow> antennaRow(int a, const UserCorrectionTables& user) {
    switch (a) {
        case 0:
            return CorrectionRow{kEa11F, kEa11G};
        case 1:
            return CorrectionRow{kEa12F, kEa12G};
        case 2:
            return CorrectionRow{kEa13F, kEa13G};
        case 3:
            return CorrectionRow{kEa14F, kEa14G};
        case kUserAntennaRow:
            return userRow(user.antenna, true);
        case 5:
            return CorrectionRow{kEa15F, kEa15G};
        case 6:
            return CorrectionRow{kEa16F, kEa16G};
        default:
            return std::nullopt;
    }
}

std::optional<CorrectionRow> probeRow(int p, const UserCorrectionTables& user) {
    if (p == 0) return CorrectionRow{kLp7tF, kLp7tG};
    if (p == kUserProbeRow) return userRow(user.probe, false);
    return std::nullopt;
}

FieldStrengthInput fieldStrengthInput(const AnalyzerSettings& s, int model) {
    // Filled by position, so the order must match the members of FieldStrengthInput. Most of them
    // are int, and a swapped pair would compile unnoticed.
    return {s.referenceLevel, s.impedance, s.centerFrequency, s.span, model, s.scale};
}

std::optional<int> antennaReference(int a, const FieldStrengthInput& in,
                                    const UserCorrectionTables& user) {
    return referenceFromRow(antennaRow(a, user), RowKind::Antenna, in);
}

std::optional<int> probeReference(int p, const FieldStrengthInput& in,
                                  const UserCorrectionTables& user) {
    return referenceFromRow(probeRow(p, user), RowKind::Probe, in);
}

std::optional<UnitTexts> unitTexts(int unitPosition, int conversion) {
    if (unitPosition < 0 || unitPosition >= static_cast<int>(kUnitTexts.size())) {
        return std::nullopt;
    }
    const auto& row = kUnitTexts[static_cast<std::size_t>(unitPosition)];
    return conversion == 0 ? row.logarithmic : row.linear;
}

std::span<const std::string_view> unitListItems(bool fieldStrength) {
    return std::span{kUnitItems}.first(fieldStrength ? 6 : 4);
}

// --- LevelUnits ---

FieldStrengthInput LevelUnits::input(int level) const {
    // The level replaces the one from the settings, so that any level can be converted with the
    // current antenna, span and scale, not just the reference.
    FieldStrengthInput in = fieldStrengthInput(settings_, options_.model);
    in.referenceLevel = level;
    return in;
}

void LevelUnits::computeAntennaReference(int a) {
    if (auto r = antennaReference(a, input(settings_.referenceLevel), tables_)) {
        convertedReference_ = *r;
    }
}

void LevelUnits::computeProbeReference(int p) {
    if (auto r = probeReference(p, input(settings_.referenceLevel), tables_)) {
        convertedReference_ = *r;
    }
}

// In the field-strength modes this also overwrites convertedReference_, with the result for the
// level passed in. An unusable row returns the value of an earlier computation instead, so the
// result may belong to another level.
int LevelUnits::referenceForSettings(int level) {
    if (settings_.measurementMode == MeasEf) {
        if (auto r = antennaReference(settings_.efAntenna, input(level), tables_)) {
            convertedReference_ = *r;
        }
        return convertedReference_;
    }
    if (settings_.measurementMode == MeasMf) {
        if (auto r = probeReference(settings_.mfProbe, input(level), tables_)) {
            convertedReference_ = *r;
        }
        return convertedReference_;
    }
    return clampToInt(static_cast<std::int64_t>(level) + unitConstant(settings_.referenceUnit));
}

// Kinds 0 and 1 take the plain unit of the settings even while a field strength is measured; kind
// 2 follows the measurement mode. Measured antenna and probe kinds name their own row, whatever
// row the settings select, and store the result in convertedReference_.
std::optional<int> LevelUnits::referenceForTrace(int level, int traceKind, int recordReference) {
    const auto plus = [level](int k) { return clampToInt(static_cast<std::int64_t>(level) + k); };
    if (traceKind == 0 || traceKind == 1) return plus(unitConstant(settings_.referenceUnit));
    if (traceKind == 2) return referenceForSettings(level);
    if (int a = antennaRowOfKind(traceKind); a >= 0) {
        if (auto r = antennaReference(a, input(level), tables_)) convertedReference_ = *r;
        return convertedReference_;
    }
    if (int p = probeRowOfKind(traceKind); p >= 0) {
        if (auto r = probeReference(p, input(level), tables_)) convertedReference_ = *r;
        return convertedReference_;
    }
    switch (traceKind) {
        case 28:
        case 29:
        case 30:
        case 31:
            // The record's reference is returned as it stands; level plays no part for these four
            // kinds.
            return recordReference;
        case 32:
        case 33:
            return plus(107);
        case 34:
        case 35:
            return plus(47);
        case 36:
        case 37:
            return plus(-13);
        default:
            return std::nullopt;
    }
}

// traceUnits gets here only for antenna kinds, so the branch for kind 2 serves settingUnits. Kinds
// that match no branch keep the earlier convertedReference_, which is then what the form shows.
void LevelUnits::computeAntennaForKind(int traceKind, int recordReference) {
    if (traceKind == 2) {
        computeAntennaReference(settings_.efAntenna);
    } else if (traceKind == 28) {
        convertedReference_ = recordReference;
    } else if (int a = antennaRowOfKind(traceKind); a >= 0) {
        computeAntennaReference(a);
    }
}

// Counterpart for probes: kind 29 brings its reference from the record, and kind 2 takes the probe
// selected in the settings.
void LevelUnits::computeProbeForKind(int traceKind, int recordReference) {
    if (traceKind == 2) {
        computeProbeReference(settings_.mfProbe);
    } else if (traceKind == 29) {
        convertedReference_ = recordReference;
    } else if (int p = probeRowOfKind(traceKind); p >= 0) {
        computeProbeReference(p);
    }
}

UnitsShown LevelUnits::fieldStrengthShown(int unitPosition) const {
    UnitsShown shown;
    shown.texts = unitTexts(unitPosition, settings_.conversion);
    shown.unitItems = unitListItems(true);
    shown.selectedUnit = unitPosition;
    shown.unitListEnabled = false;
    // The offset is added only for display, and convertedReference_ stays without it. Storing the
    // sum would add the offset again at the next refresh.
    shown.referenceEdit = roundHalfAway(convertedReference_ + settings_.referenceOffset);
    return shown;
}

// Leaves texts and referenceEdit empty, which tells the form to keep what it has. For a unit
// outside the list this is the whole answer, and no item gets selected.
UnitsShown LevelUnits::plainUnitShown(int selected) const {
    UnitsShown shown;
    shown.unitItems = unitListItems(false);
    shown.selectedUnit = selected;
    shown.unitListEnabled = true;
    return shown;
}

// Expects shownLevel in dBm whatever the unit, as roundedReference adds the unit's constant
// itself. The unit must be one of the four plain ones, since the list holds no others.
UnitsShown LevelUnits::loggedUnitShown(int unit, int shownLevel) const {
    UnitsShown shown = plainUnitShown(unit);
    shown.texts = unitTexts(unit, settings_.conversion);
    shown.referenceEdit = roundedReference(shownLevel, settings_.referenceOffset, unit);
    return shown;
}

// The measurement mode decides before referenceUnit does. In the field-strength modes the compute
// step has to come first, because fieldStrengthShown reads the convertedReference_ it leaves.
UnitsShown LevelUnits::settingUnits(int traceKind, int recordReference) {
    if (settings_.measurementMode == MeasEf) {
        computeAntennaForKind(traceKind, recordReference);
        return fieldStrengthShown(UnitDbuvPerM);
    }
    if (settings_.measurementMode == MeasMf) {
        computeProbeForKind(traceKind, recordReference);
        return fieldStrengthShown(UnitDbuaPerM);
    }
    const int unit = settings_.referenceUnit;
    if (unit >= UnitDbm && unit <= UnitDbv) return loggedUnitShown(unit, settings_.referenceLevel);
    return plainUnitShown(unit);
}

// Here the trace kind decides, not the measurement mode, so a stored antenna trace shows dBuV/m
// even while plain levels are measured. Antenna and probe kinds are settled before the switch,
// which handles the plain units.
UnitsShown LevelUnits::traceUnits(int traceKind, int recordReference) {
    if (isAntennaKind(traceKind)) {
        computeAntennaForKind(traceKind, recordReference);
        return fieldStrengthShown(UnitDbuvPerM);
    }
    if (isProbeKind(traceKind)) {
        computeProbeForKind(traceKind, recordReference);
        return fieldStrengthShown(UnitDbuaPerM);
    }
    // A loaded record in dBuV, dBmV or dBV brings its reference level in that
    // unit; the setting is in dBm.
    const auto loadedRecord = [&](int unit) {
        // Writes into the settings shared with the owner, so later conversions start from the
        // record's level. A record at 87 dBuV sets 87 - 107 = -20 dBm, and loggedUnitShown adds
        // the 107 back, showing 87 when the offset is 0.
        settings_.referenceLevel =
            clampToInt(static_cast<std::int64_t>(recordReference) - unitConstant(unit));
        return loggedUnitShown(unit, settings_.referenceLevel);
    };
    switch (traceKind) {
        case 0:
        case 1:
        case 2: {
            const int unit = settings_.referenceUnit;
            if (unit >= UnitDbm && unit <= UnitDbv) {
                return loggedUnitShown(unit, settings_.referenceLevel);
            }
            return plainUnitShown(unit);
        }
        case 30:
        case 31:
            // These kinds are shown in dBm whatever referenceUnit says, from the level already in
            // the settings; recordReference is not used and the settings stay unchanged.
            return loggedUnitShown(UnitDbm, settings_.referenceLevel);
        case 32:
        case 33:
            return loadedRecord(UnitDbuv);
        case 34:
        case 35:
            return loadedRecord(UnitDbmv);
        case 36:
        case 37:
            return loadedRecord(UnitDbv);
        default:
            return plainUnitShown(settings_.referenceUnit);
    }
}

}  // namespace rfv
