#pragma once
// The range of every setting that has one, and the rule that brings a value
// from outside (the settings file, an instrument reply, a typed entry) into it
// before any arithmetic uses it. One place for all of them, so the readers and
// the control panel cannot disagree.
#include <cstdint>

#include "model/settings.h"

namespace rfv {

// Numeric settings, by the range they keep to.
enum class NumberField {
    CenterFrequency,  // 0 to the model's upper frequency limit, Hz
    ReferenceLevel,   // -60 to 10 dBm, without the offset
    ReferenceOffset,  // -50 to 50 dB
    ShownReference,   // a reference level in any unit, offset included (the up-down's range)
    BandWidth,        // CP zone, ACP channel and reference, peak zone widths: 0 to 3.3 GHz
    ObwRatio,         // 80 to 99.9 percent
    ObwDown,          // 0.1 to 80 dB
    HoldCount,        // sweeps of MAX and MIN: 0 (endless) to 1024
    AverageCount,     // sweeps of AVE: 2 to 256
    Timeout,          // 0 to 200 percent
    Interval,         // 50 to 150 percent
    ZonePosition,     // display point; further out than 1e6 either way is just as far off
    ZoneWidth,        // half width in display points, 0 to 2002 (reaches across from anywhere)
    Frequency,        // band centres and offsets, marker, zone center: within 1e15 Hz either way
};

inline constexpr int kShownReferenceMin = -123;
inline constexpr int kShownReferenceMax = 204;

struct NumberRange {
    double low;
    double high;
};

// The range of a numeric setting for the model in force.
NumberRange numberRange(NumberField field, int model);

// The value brought into the field's range. A value that is not finite counts
// as no number at all (0, as text without digits reads) and is then limited
// like any other, so no infinity or NaN ever reaches a field.
double limitNumber(NumberField field, double value, int model);
// The same for the integer settings; the result always fits an int.
int limitInteger(NumberField field, std::int64_t value, int model);
// Whether count is one the instrument offers: a power of two in the range of
// HoldCount (or 0, endless) or of AverageCount.
bool validSweepCount(NumberField field, int count);

// List settings, by the list the form offers for them.
enum class ListField {
    ComPort,
    BaudRate,
    Model,
    StartWindowSize,
    StartSetup,
    Switch,  // 0 or 1: remote, detailed trace, spurious free, impedance
    Span,
    Rbw,
    Vbw,
    ReferenceUnit,
    SweepTime,
    Detection,
    Scale,
    MarkerMode,
    PeakSearchMode,
    Conversion,
    MeasurementMode,
    CpMode,
    AcpMode,
    ObwMode,
    EfAntenna,
    MfProbe,
    Calculation,
};

// How many items the field's list has for the model (span, detection).
int listSize(ListField field, int model);
// Whether index names an item of that list.
bool inList(ListField field, int index, int model);

// Brings every setting into its range: numbers are limited, list indexes
// outside the list of the model in o.model (EA16 on KVA730 only) and sweep
// counts that are not powers of two go back to their preset, colours keep
// their 24 bits. The model itself is checked first.
void limitSettings(AnalyzerSettings& s, AppOptions& o);

}  // namespace rfv
