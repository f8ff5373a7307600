/*
 * Brings values from outside into the bounds the settings allow. Finite numbers go through
 * numberRange to limitNumber or limitInteger, which move them to the nearest bound. List indexes
 * go through listSize to inList, and one outside its list is replaced by a preset. limitSettings
 * applies both to a whole set of settings and checks the model first, because some ranges and
 * lists depend on it.
 */
#include "model/field_limits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "model/model_table.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr double kBandWidthMax = 3.3e9;  // the same on every model
constexpr double kAnyFinite = std::numeric_limits<double>::max();
// Far beyond any instrument, and small enough that every whole hertz is a
// double: the settings file then reads back exactly what it wrote.
constexpr double kFrequencyLimit = 1e15;

// The lists the main form and the setup dialog offer.
constexpr int kFormRbwItems = 7;         // 3k to 3M; ALL only on the wire
constexpr int kFormVbwItems = 9;         // 100 to 1M; ALL and OFF only on the wire
constexpr int kFormUnitItems = 4;        // dBm to dBV; the field-strength units follow the mode
constexpr int kFormDetectionItems = 3;   // PosPK, NegPK, SMPL
constexpr int kFormDetectionItemsE = 5;  // and QP, AV on KVA710E
constexpr int kStartWindowSizes = 3;     // Normal, Maximum, Minimum
constexpr int kStartSetups = 2;          // All Reading, All Setting
constexpr int kSwitchStates = 2;
constexpr int kAntennasKva730 = 7;  // EA16 too
constexpr int kAntennasOthers = 6;  // EA11 to EA15 and USER

// A model that findModel does not know gets the first row of the table, so the callers need no
// check for null.
const ModelRow& rowOf(int model) {
    const ModelRow* row = findModel(model);
    return row ? *row : kModelTable[0];
}

// The preset goes in without a check of its own, so it has to be an index the list holds for this
// model.
void keepInList(int& field, ListField list, int model, int preset) {
    if (!inList(list, field, model)) field = preset;
}

void limit(double& field, NumberField f, int model) {
    field = limitNumber(f, field, model);
}

void limit(int& field, NumberField f, int model) {
    field = limitInteger(f, field, model);
}

// A sweep count the instrument does not offer goes back to its preset.
void keepSweepCount(int& field, NumberField f, int preset) {
    // A count is not rounded to a neighbour: 100 lies within the range but is no power of two, so
    // the preset replaces it.
    if (!validSweepCount(f, field)) field = preset;
}

}  // namespace

// Only the center frequency reads the model; the other ranges are the same for every model, so
// validSweepCount can pass 0 for it.
NumberRange numberRange(NumberField field, int model) {
    switch (field) {
        case NumberField::CenterFrequency:
            return {0, rowOf(model).upperLimitHz};
        case NumberField::ReferenceLevel:
            return {-60, 10};
        case NumberField::ReferenceOffset:
            return {-50, 50};
        case NumberField::ShownReference:
            return {kShownReferenceMin, kShownReferenceMax};
        case NumberField::BandWidth:
            return {0, kBandWidthMax};
        case NumberField::ObwRatio:
            return {80, 99.9};
        case NumberField::ObwDown:
            return {0.1, 80};
        case NumberField::HoldCount:
            return {0, 1024};
        case NumberField::AverageCount:
            return {2, 256};
        case NumberField::Timeout:
            return {0, 200};
        case NumberField::Interval:
            return {50, 150};
        case NumberField::ZonePosition:
            return {-1e6, 1e6};
        case NumberField::ZoneWidth:
            return {0, 2002};
        case NumberField::Frequency:
            return {-kFrequencyLimit, kFrequencyLimit};
    }
    // Reached only by a value outside the enumerators, since every one of them returns above.
    // Without a default label the compiler can warn about an enumerator added later.
    return {-kAnyFinite, kAnyFinite};
}

double limitNumber(NumberField field, double value, int model) {
    // std::clamp would pass a NaN through, because comparisons with a NaN are false. An infinity
    // also becomes 0 first, so for ObwRatio it ends at 80 and not at 99.9.
    if (!std::isfinite(value)) value = 0;
    const NumberRange r = numberRange(field, model);
    return std::clamp(value, r.low, r.high);
}

// The value comes in as 64 bits so that a number too large for an int is clamped instead of
// wrapped: 5000000000 for Timeout becomes 200.
int limitInteger(NumberField field, std::int64_t value, int model) {
    const NumberRange r = numberRange(field, model);
    // Limits are cut to the int range before the cast, since converting a double as large as
    // kAnyFinite to an integer is undefined.
    const auto low = static_cast<std::int64_t>(std::max<double>(r.low, INT_MIN));
    const auto high = static_cast<std::int64_t>(std::min<double>(r.high, INT_MAX));
    return static_cast<int>(std::clamp(value, low, high));
}

bool validSweepCount(NumberField field, int count) {
    if (field == NumberField::HoldCount && count == 0) return true;
    if (field != NumberField::HoldCount && field != NumberField::AverageCount) return false;
    const NumberRange r = numberRange(field, 0);
    // A power of two has a single bit set, so clearing the lowest one leaves nothing: 64 & 63 is
    // 0, while 96 & 95 is 64. Testing count > 0 first keeps count - 1 from overflowing at INT_MIN.
    const bool powerOfTwo = count > 0 && (count & (count - 1)) == 0;
    // The lower bound is written out because HoldCount's range starts at 0, and 1 is a power of
    // two that neither field takes.
    return powerOfTwo && count >= 2 && count <= r.high;
}

// Span, detection and antenna lists change length with the model, so an index is valid only
// together with the model it was checked for.
int listSize(ListField field, int model) {
    switch (field) {
        case ListField::ComPort:
            return portNameWords.size();
        case ListField::BaudRate:
            return baudRateWords.size();
        case ListField::Model:
            return kModelCount;
        case ListField::StartWindowSize:
            return kStartWindowSizes;
        case ListField::StartSetup:
            return kStartSetups;
        case ListField::Switch:
            return kSwitchStates;
        case ListField::Span:
            return rowOf(model).spanWords().size();
        case ListField::Rbw:
            return kFormRbwItems;
        case ListField::Vbw:
            return kFormVbwItems;
        case ListField::ReferenceUnit:
            return kFormUnitItems;
        case ListField::SweepTime:
            return sweepWords.size();
        case ListField::Detection:
            return model == kModelKva710E ? kFormDetectionItemsE : kFormDetectionItems;
        case ListField::Scale:
            return scaleWords.size();
        case ListField::MarkerMode:
            return markerWords.size();
        case ListField::PeakSearchMode:
            return peakWords.size();
        case ListField::Conversion:
            return conversionWords.size();
        case ListField::MeasurementMode:
            return measurementWords.size();
        case ListField::CpMode:
            return cpModeWords.size();
        case ListField::AcpMode:
            return acpModeWords.size();
        case ListField::ObwMode:
            return obwModeWords.size();
        case ListField::EfAntenna:
            return model == kModelKva730 ? kAntennasKva730 : kAntennasOthers;
        case ListField::MfProbe:
            return probeWords.size();
        case ListField::Calculation:
            return calculationWords.size();
    }
    return 0;
}

bool inList(ListField field, int index, int model) {
    return index >= 0 && index < listSize(field, model);
}

void limitSettings(AnalyzerSettings& s, AppOptions& o) {
    AnalyzerSettings ps;
    presetAnalyzerSettings(ps);
    AppOptions po;
    presetAppOptions(po);

    // The size of the model list does not depend on the model, so the 0 passed here has no effect.
    // m is read only afterwards; taken earlier, it could carry an unknown model into the checks
    // below.
    keepInList(o.model, ListField::Model, 0, po.model);
    const int m = o.model;
    keepInList(o.comPort, ListField::ComPort, m, po.comPort);
    keepInList(o.baudRate, ListField::BaudRate, m, po.baudRate);
    keepInList(o.startWindowSize, ListField::StartWindowSize, m, po.startWindowSize);
    keepInList(o.startSetup, ListField::StartSetup, m, po.startSetup);
    keepInList(o.remote, ListField::Switch, m, po.remote);
    keepInList(o.detailedTrace, ListField::Switch, m, 0);
    limit(o.timeout, NumberField::Timeout, m);
    limit(o.interval, NumberField::Interval, m);
    // The mask drops the bits above the lower 24 and leaves the rest alone: 0xFF102030 becomes
    // 0x102030.
    for (Colour& c : o.traceColor) c &= 0xFFFFFFu;
    for (Colour& c : o.markerColor) c &= 0xFFFFFFu;
    for (Colour& c : o.cursorColor) c &= 0xFFFFFFu;
    o.scaleLineColor &= 0xFFFFFFu;
    o.backgroundColor &= 0xFFFFFFu;

    keepInList(s.span, ListField::Span, m, ps.span);
    keepInList(s.rbw, ListField::Rbw, m, ps.rbw);
    keepInList(s.vbw, ListField::Vbw, m, ps.vbw);
    keepInList(s.referenceUnit, ListField::ReferenceUnit, m, ps.referenceUnit);
    keepInList(s.impedance, ListField::Switch, m, ps.impedance);
    keepInList(s.sweepTime, ListField::SweepTime, m, ps.sweepTime);
    keepInList(s.detection, ListField::Detection, m, ps.detection);
    keepInList(s.scale, ListField::Scale, m, ps.scale);
    keepInList(s.markerMode, ListField::MarkerMode, m, ps.markerMode);
    keepInList(s.peakSearchMode, ListField::PeakSearchMode, m, ps.peakSearchMode);
    keepInList(s.conversion, ListField::Conversion, m, ps.conversion);
    keepInList(s.measurementMode, ListField::MeasurementMode, m, ps.measurementMode);
    keepInList(s.cpMode, ListField::CpMode, m, ps.cpMode);
    keepInList(s.acpMode, ListField::AcpMode, m, ps.acpMode);
    keepInList(s.obwMode, ListField::ObwMode, m, ps.obwMode);
    keepInList(s.efAntenna, ListField::EfAntenna, m, ps.efAntenna);
    keepInList(s.mfProbe, ListField::MfProbe, m, ps.mfProbe);
    keepInList(s.calculation, ListField::Calculation, m, ps.calculation);
    keepInList(s.spurious, ListField::Switch, m, ps.spurious);

    // Numbers move to the nearest bound where list indexes fall back to the preset: a reference
    // level of 25 becomes 10.
    limit(s.centerFrequency, NumberField::CenterFrequency, m);
    limit(s.referenceLevel, NumberField::ReferenceLevel, m);
    limit(s.referenceOffset, NumberField::ReferenceOffset, m);
    limit(s.zonePosition, NumberField::ZonePosition, m);
    limit(s.zoneWidth, NumberField::ZoneWidth, m);
    for (double* f : {&s.markerFrequency, &s.peakZoneCenter, &s.cpCenterFrequency, &s.acpAdjOffset,
                      &s.acpReferenceCenter})
        limit(*f, NumberField::Frequency, m);
    for (double* f :
         {&s.cpZoneWidth, &s.acpAdjBandwidth, &s.acpReferenceBandwidth, &s.peakZoneWidth})
        limit(*f, NumberField::BandWidth, m);
    limit(s.obwRatio, NumberField::ObwRatio, m);
    limit(s.obwDown, NumberField::ObwDown, m);
    keepSweepCount(s.maxHoldCount, NumberField::HoldCount, ps.maxHoldCount);
    keepSweepCount(s.minHoldCount, NumberField::HoldCount, ps.minHoldCount);
    keepSweepCount(s.averageCount, NumberField::AverageCount, ps.averageCount);
}

}  // namespace rfv
