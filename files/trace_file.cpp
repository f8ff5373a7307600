/*
 * Prepares trace records for .dat files, checks the ones read back and turns a record's points
 * into CSV rows. For a save, recordForSave() copies the live record and fills its header from the
 * settings, while traceCsv() and memoryCsv() choose axis, reference and scale and share csvText()
 * for the rows. For a load, recordFromFile() checks only lengths; convertOlderLayout() has to come
 * before keepRecordInRange(), because it derives the unit from the kind the file named, which the
 * range check may replace. Model and unit share one word of the record, so each setter changes its
 * own bits and keeps the rest.
 */
#include "files/trace_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/level_units.h"
#include "display/trace_set.h"
#include "model/field_limits.h"
#include "model/model_table.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr std::uint32_t kModelShift = 4;
constexpr std::uint32_t kModelMask = 0x1Fu << kModelShift;  // bits 4 to 8
constexpr int kUnitCodes = 6;                               // dBm .. dBuA/m
constexpr int kUnitDbuvPerM = 4;
constexpr int kUnitDbuaPerM = 5;

constexpr int kDetailedRows = 1001;
constexpr int kNormalRows = 251;

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view lastThree(std::string_view path) {
    return path.size() >= 3 ? path.substr(path.size() - 3) : std::string_view{};
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (lower(a[k]) != lower(b[k])) return false;
    return true;
}

// An unknown model gets the first table row, so callers can use the result without a check.
const ModelRow& rowOf(int model) {
    const ModelRow* row = findModel(model);
    return row ? *row : kModelTable[0];
}

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Screen height in tenths of a dB; any scale but 2 dB/div counts as 10 dB/div.
int screenHeightOf(int scale) {
    return scale == 0 ? kScreenHeightTenthDb[0] : kScreenHeightTenthDb[1];
}

double sweepSecondsOf(int sweepTime) {
    // The index is checked before the array is read; one outside the list gives 0 seconds, which
    // puts every row of a zero-span axis at time 0.
    return sweepWords.contains(sweepTime) ? kSweepSeconds[static_cast<std::size_t>(sweepTime)] : 0;
}

// The unit a record kind's reference is measured in: 1 to 3 for the dBuV,
// dBmV and dBV records, 0 (dBm) for every other kind.
int plainUnitOfKind(int kind) {
    switch (kind) {
        case 32:
        case 33:
            return 1;
        case 34:
        case 35:
            return 2;
        case 36:
        case 37:
            return 3;
        default:
            return 0;
    }
}

bool knownKind(int kind) {
    return kind == kEmptyTraceKind || pointsForKind(kind) > 0;
}

// The x value of a CSV row: a frequency around the center, or at ZERO span a
// time over the sweep.
struct CsvAxis {
    double center;
    double step;     // Hz per point
    double seconds;  // the sweep time
    int points;      // 1001 or 251
    bool zeroSpan;

    double at(int i) const {
        // The middle row sits on the center, or at half the sweep time. With 251 points the middle
        // is 125, so row 0 is 125 steps below the center. At zero span with 1001 points and 2 s,
        // row 0 gives -500 * 2 / 1000 + 1 = 0 and row 1000 gives 2.
        const int middle = (points - 1) / 2;
        return zeroSpan ? (i - middle) * seconds / (points - 1) + seconds / 2
                        : center + (i - middle) * step;
    }
};

// Header, then one row per point: the x value as engineering text with four
// decimals, the level with two.
std::string csvText(int unit, int rows, const CsvAxis& x, double reference, int screenHeight,
                    const TraceRecord& r) {
    std::string out = "Frequency,Reference level(";
    out += unitWords.wordOr(unit);
    out += ")\r\n";
    out.reserve(out.size() + static_cast<std::size_t>(rows) * 24);
    for (int i = 0; i < rows; ++i) {
        const int p = r.recordPoints[static_cast<std::size_t>(i)];
        // A point of 200 lies on the reference and 0 lies a full screen height below it; the
        // divisor is 200 steps times 10 for tenths of a dB. With a height of 800 tenths, a point
        // of 100 gives 800 * 100 / 2000 = 40 dB below the reference.
        const double value = reference - screenHeight * (200.0 - p) / 2000.0;
        out += formatEngineering(x.at(i), 4, kAutoPrefix).text;
        out += ',';
        out += formatFixed(value, 2);
        out += "\r\n";
    }
    return out;
}

}  // namespace

std::optional<TraceFileFormat> saveFormatOf(std::string_view path) {
    const std::string_view end = lastThree(path);
    if (end == "dat") return TraceFileFormat::Binary;
    if (end == "csv") return TraceFileFormat::Csv;
    return std::nullopt;
}

std::optional<TraceFileFormat> formatOfAnyCase(std::string_view path) {
    const std::string_view end = lastThree(path);
    if (equalNoCase(end, "dat")) return TraceFileFormat::Binary;
    if (equalNoCase(end, "csv")) return TraceFileFormat::Csv;
    return std::nullopt;
}

bool hasDatEnding(std::string_view path) {
    return equalNoCase(lastThree(path), "dat");
}

int modelOfRecord(const TraceRecord& r) {
    return static_cast<int>((r.recordUnitModel & kModelMask) >> kModelShift);
}
void setModelOfRecord(TraceRecord& r, int model) {
    // The mask drops anything of the model above five bits, so a large number cannot spill into
    // other bits of the word; model 3 becomes 0x30.
    const auto bits = (static_cast<std::uint32_t>(model) << kModelShift) & kModelMask;
    r.recordUnitModel = (r.recordUnitModel & ~kModelMask) | bits;
}
int unitOfRecord(const TraceRecord& r) {
    return static_cast<int>(r.recordUnitModel & kUnitCodeMask);
}
void setUnitOfRecord(TraceRecord& r, int unit) {
    r.recordUnitModel =
        (r.recordUnitModel & ~kUnitCodeMask) | (static_cast<std::uint32_t>(unit) & kUnitCodeMask);
}

std::int8_t recordFormatFor(int model) {
    return model == kModelKva730 ? 3 : 2;
}

TraceRecord recordForSave(const TraceRecord& live, int k, const AnalyzerSettings& s,
                          const AppOptions& o) {
    TraceRecord r = live;
    if (k == 28 || k == 29) {
        // A field-strength record keeps its reference in its own unit.
        setUnitOfRecord(r, k == 28 ? kUnitDbuvPerM : kUnitDbuaPerM);
        r.recordKind = k;
    } else {
        // These kinds are kept and take the unit of the settings; every kind not named here or
        // above is replaced by the one the settings imply.
        if (k == 30 || k == 32 || k == 34 || k == 36) {
            setUnitOfRecord(r, s.referenceUnit);
            r.recordKind = k;
        } else {
            // In any other measurement mode the unit bits copied from the live record stay as they
            // are.
            if (s.measurementMode == MeasEf) setUnitOfRecord(r, kUnitDbuvPerM);
            if (s.measurementMode == MeasMf) setUnitOfRecord(r, kUnitDbuaPerM);
            r.recordKind = acquiredTraceKind(s, o.detailedTrace == 1);
        }
        r.recordReference = s.referenceLevel;
    }
    r.recordCenter = s.centerFrequency;
    r.recordDetection = s.detection;
    r.recordRbw = s.rbw;
    r.recordVbw = s.vbw;
    r.recordScale = s.scale;
    r.recordSpan = s.span;
    r.recordSweepTime = s.sweepTime;
    setModelOfRecord(r, o.model);
    r.recordFormat = recordFormatFor(o.model);
    return r;
}

void referenceToDbm(TraceRecord& r) {
    // Neither the kind nor the unit bits change here, so nothing marks the record as converted and
    // a second call would subtract the constant again.
    r.recordReference = clampToInt(static_cast<std::int64_t>(r.recordReference) -
                                   unitConstant(plainUnitOfKind(r.recordKind)));
}

int limitMemoryReference(TraceRecord& r, int model) {
    const int constant = unitConstant(plainUnitOfKind(r.recordKind));
    // The limit applies in dBm, so the constant is taken off first and added back after. Were it
    // 107, a stored 130 would be 23 dBm, limited to 10 and stored again as 117.
    const int level = limitInteger(NumberField::ReferenceLevel,
                                   static_cast<std::int64_t>(r.recordReference) - constant, model);
    r.recordReference = clampToInt(static_cast<std::int64_t>(level) + constant);
    return level;
}

std::string traceCsv(const TraceRecord& r, int kind, const AnalyzerSettings& s, int model) {
    const ModelRow& row = rowOf(model);
    // An empty trace still gets the full 1001 rows.
    const int rows = kind == kEmptyTraceKind ? kDetailedRows : pointsForKind(kind);
    // Detailed rows step by the current span, the others by the record's.
    const bool detailed = rows == kDetailedRows;
    // Center, sweep time and the zero-span choice come from the settings, not from the record. The
    // factors 100 and 400 make both row counts cover the same width for the same span: 1000
    // intervals of 100 and 250 intervals of 400 both give 100000 times the span step.
    const CsvAxis x{s.centerFrequency,
                    detailed ? row.spanStep(s.span) * 100.0 : row.spanStep(r.recordSpan) * 400.0,
                    sweepSecondsOf(s.sweepTime), detailed ? kDetailedRows : kNormalRows,
                    s.span == 0};
    // The offset is added before rounding to a whole number, so a fraction in it can shift all
    // rows by a whole unit but never shows in the decimals.
    const int reference = roundHalfAway(r.recordReference + s.referenceOffset);
    return csvText(unitOfRecord(r), rows, x, reference, screenHeightOf(s.scale), r);
}

std::string memoryCsv(const TraceRecord& r, int model) {
    // Unlike traceCsv(), this takes nothing from the current settings and adds no reference
    // offset, and the row count does not depend on the record's kind.
    const CsvAxis x{r.recordCenter, rowOf(model).spanStep(r.recordSpan) * 400.0,
                    sweepSecondsOf(r.recordSweepTime), kNormalRows, r.recordSpan == 0};
    return csvText(unitOfRecord(r), kNormalRows, x, r.recordReference,
                   screenHeightOf(r.recordScale), r);
}

std::optional<TraceRecord> recordFromFile(std::span<const std::uint8_t> bytes,
                                          const TraceRecord& current) {
    namespace L = trace_layout;
    // The header must be there in full before the kind is read from it; the kind then tells how
    // many point bytes the second length check demands.
    if (bytes.size() < L::kPoints) return std::nullopt;
    std::uint32_t kind = 0;
    // The kind is stored with its lowest byte first, so the bytes 1C 00 00 00 give 28 on any host.
    for (std::size_t i = 0; i < 4; ++i) kind |= std::uint32_t{bytes[L::kKind + i]} << (8 * i);
    const auto points = static_cast<std::size_t>(pointsForKind(static_cast<std::int32_t>(kind)));
    if (bytes.size() < L::kPoints + points) return std::nullopt;
    // Starting from the current record keeps its bytes wherever a shorter file ends, and the copy
    // stops at the image size, so extra bytes of a longer file are ignored.
    TraceRecord::Image image = current.toBytes();
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return TraceRecord::fromBytes(image);
}

void convertOlderLayout(TraceRecord& r) {
    if (r.recordFormat >= 2) return;
    r.recordFormat = 2;
    setModelOfRecord(r, 0);
    const int k = r.recordKind;
    int unit = -1;
    if (k == 0 || k == 1 || k == 2 || k == 30 || k == 31) unit = 0;
    if (k == 16 || k == 17 || k == 26 || k == 27 || k == 29) unit = kUnitDbuaPerM;
    if (k == 32 || k == 33) unit = 1;
    if (k == 34 || k == 35) unit = 2;
    if (k == 36 || k == 37) unit = 3;
    if ((k >= 10 && k <= 15) || (k >= 20 && k <= 25) || k == 28 || k == 38 || k == 39)
        unit = kUnitDbuvPerM;
    // A kind in none of the lists leaves unit at -1, and the record keeps the unit bits it came
    // with.
    if (unit >= 0) setUnitOfRecord(r, unit);
}

void keepRecordInRange(TraceRecord& r, const RecordFallback& current) {
    const AnalyzerSettings& s = current.settings;
    const ModelRow& row = rowOf(current.model);
    // Read before the model bits may be replaced below, because the span check needs the model the
    // record came with.
    const int recordModel = modelOfRecord(r);
    if (!findModel(recordModel)) setModelOfRecord(r, current.model);
    // The unit field can hold codes up to 15, but only 0 to 5 name a unit.
    if (unitOfRecord(r) >= kUnitCodes) setUnitOfRecord(r, s.referenceUnit);
    // The kind is settled before the reference, whose fallback at the end is converted into the
    // unit this kind implies.
    if (!knownKind(r.recordKind))
        r.recordKind = knownKind(current.traceKind) ? current.traceKind : kEmptyTraceKind;

    const NumberRange center = numberRange(NumberField::CenterFrequency, current.model);
    if (!std::isfinite(r.recordCenter) || r.recordCenter < center.low ||
        r.recordCenter > center.high)
        r.recordCenter = s.centerFrequency;
    // The same index names another width on another model (5G or FULL).
    const ModelRow* recordRow = findModel(recordModel);
    // The index has to be in the current model's list and name the same width on both models. When
    // the record's model is unknown there is no second name to compare, and the list check alone
    // decides.
    const bool sameSpan = inList(ListField::Span, r.recordSpan, current.model) &&
                          (!recordRow || recordRow->spanWords().wordOr(r.recordSpan) ==
                                             row.spanWords().wordOr(r.recordSpan));
    if (!sameSpan) r.recordSpan = s.span;

    // Lists as the form offers them for the model in force.
    auto keepInList = [&current](std::int32_t& field, ListField list, int fallback) {
        if (!inList(list, field, current.model)) field = fallback;
    };
    keepInList(r.recordRbw, ListField::Rbw, s.rbw);
    keepInList(r.recordVbw, ListField::Vbw, s.vbw);
    keepInList(r.recordSweepTime, ListField::SweepTime, s.sweepTime);
    keepInList(r.recordDetection, ListField::Detection, s.detection);
    keepInList(r.recordScale, ListField::Scale, s.scale);
    // In the record's own unit: the range of a reference in any unit.
    if (r.recordReference < kShownReferenceMin || r.recordReference > kShownReferenceMax)
        r.recordReference = clampToInt(static_cast<std::int64_t>(s.referenceLevel) +
                                       unitConstant(plainUnitOfKind(r.recordKind)));
}

}  // namespace rfv
