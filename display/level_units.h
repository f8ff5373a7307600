#pragma once
// Level units: the constants that turn dBm into dBuV, dBmV and dBV, the
// field-strength reference worked out from the antenna and probe correction
// tables, the linear-unit formulas of the marker readouts, and the texts the
// main form shows for a unit.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/settings.h"
#include "model/user_correction.h"

namespace rfv {

// Positions in the unit list (control 1074); 0..3 are also referenceUnit.
enum UnitPosition : int {
    UnitDbm = 0,
    UnitDbuv = 1,
    UnitDbmv = 2,
    UnitDbv = 3,
    UnitDbuvPerM = 4,
    UnitDbuaPerM = 5,
};

// Constant added to a level in dBm to express it in the unit; 0 for any unit
// but dBuV, dBmV and dBV.
int unitConstant(int unit);

// The unit position the traces are drawn in with these settings: dBuV/m
// while E/F is measured, dBuA/m for M/F, otherwise referenceUnit (dBm for a
// unit outside the four, as the reference conversion takes it).
int unitOfSettings(const AnalyzerSettings& s);

// What turns a level in dBm into the unit at position u: its constant for
// the four plain units; nothing for the field-strength units, whose factor
// depends on the frequency's correction and is never applied to points.
std::optional<int> dbmToUnit(int unitPosition);

// The unit's name as the unit list shows it ("dBm", "dBuV/m"); "" outside it.
std::string_view unitName(int unitPosition);

// round() of the reference edit: halves away from zero, kept within int.
int roundHalfAway(double x);

// round(level + offset) + unitConstant(unit): the reference edit's value for
// a plain unit, kept within int.
int roundedReference(double level, double offset, int unit);

// A level x in the unit at list position u, in linear units (W, V, V/m, A/m).
// Positions outside the list give 0.
double linearLevel(int u, double x);

// --- Correction tables ---------------------------------------------------

// One row of an antenna or probe table: frequencies in 100 kHz, values
// (gain or factor) in 0.01 dB.
struct CorrectionRow {
    std::span<const std::int32_t> frequency;
    std::span<const std::int32_t> value;
};

inline constexpr int kAntennaRows = 7;
inline constexpr int kUserAntennaRow = 4;
inline constexpr int kProbeRows = 2;
inline constexpr int kUserProbeRow = 1;

// Antenna row a (efAntenna order); nothing outside 0..6. The user row ends
// before its first negative frequency (all 10 points when none is negative)
// and is unusable (nothing) when the first frequency is negative.
std::optional<CorrectionRow> antennaRow(int a, const UserCorrectionTables& user);
// Probe row p (mfProbe order). The user row ends before its first negative
// frequency; it is unusable (nothing) when that is the first entry or when
// none of the 10 is negative.
std::optional<CorrectionRow> probeRow(int p, const UserCorrectionTables& user);

// What the field-strength computation reads from the settings.
struct FieldStrengthInput {
    int referenceLevel = 0;  // dBm
    int impedance = 0;       // 0 = 50 ohm, 1 = 75 ohm
    double centerFrequency = 0;
    int span = 0;
    int model = 0;
    int scale = 0;
};
FieldStrengthInput fieldStrengthInput(const AnalyzerSettings& s, int model);

// The reference level in dBuV/m for antenna row a, or in dBuA/m for probe row
// p; nothing when the row is unknown or unusable. The result holds no share of
// referenceOffset: the reference edit and the traces add the full offset on
// top, as they do for every other unit.
std::optional<int> antennaReference(int a, const FieldStrengthInput& in,
                                    const UserCorrectionTables& user);
std::optional<int> probeReference(int p, const FieldStrengthInput& in,
                                  const UserCorrectionTables& user);

// --- Unit texts ----------------------------------------------------------

struct UnitTexts {
    std::string_view axis;              // control 1075, under the level axis
    std::string_view markerLevel;       // controls 1066 and 1077
    std::string_view referenceCaption;  // control 1081
};
// The texts of unit position 0..5; the linear ones when conversion is not 0.
std::optional<UnitTexts> unitTexts(int unitPosition, int conversion);

// Items of the unit list 1074: the four units, or the four plus "dBuV/m" and
// "dBuA/m" while a field-strength unit is shown.
std::span<const std::string_view> unitListItems(bool fieldStrength);

// What a unit refresh puts into the form. The view copies it into the
// controls; the attenuator edit 1014 is filled by the caller from
// attenuatorForReference(referenceLevel) after every refresh.
struct UnitsShown {
    std::optional<UnitTexts> texts;               // nothing: leave the texts
    std::span<const std::string_view> unitItems;  // all items of list 1074
    int selectedUnit = 0;  // position to select; one outside the items selects none
    bool unitListEnabled = true;
    std::optional<int> referenceEdit;  // edit 1034 as "%d"; nothing: leave it
};

// --- The level-unit part of the view -------------------------------------

// Holds convertedReference and works on the shared records. Trace kinds are
// those of the trace set; recordReference is that of the trace record.
class LevelUnits {
public:
    LevelUnits(AnalyzerSettings& settings, const AppOptions& options,
               const UserCorrectionTables& tables)
        : settings_(settings), options_(options), tables_(tables) {}

    int convertedReference() const { return convertedReference_; }
    // A loaded field-strength record brings its own reference.
    void setConvertedReference(int value) { convertedReference_ = value; }

    // Set convertedReference from antenna row a / probe row p; an unknown or
    // unusable row leaves it unchanged.
    void computeAntennaReference(int a);
    void computeProbeReference(int p);

    // L in the unit of the current settings (the top edge of the traces).
    int referenceForSettings(int level);
    // L in the unit the trace kind implies; nothing for kinds without a unit.
    std::optional<int> referenceForTrace(int level, int traceKind, int recordReference);

    // The form contents after the current settings (showSettingUnits).
    UnitsShown settingUnits(int traceKind, int recordReference);
    // The form contents after the active trace's kind (showTraceUnits). A
    // loaded dBuV, dBmV or dBV record sets referenceLevel from its reference.
    UnitsShown traceUnits(int traceKind, int recordReference);

private:
    FieldStrengthInput input(int level) const;
    // The field-strength computation a trace kind asks for; other kinds leave
    // convertedReference as it is.
    void computeAntennaForKind(int traceKind, int recordReference);
    void computeProbeForKind(int traceKind, int recordReference);
    UnitsShown fieldStrengthShown(int unitPosition) const;
    UnitsShown plainUnitShown(int selected) const;
    UnitsShown loggedUnitShown(int unit, int shownLevel) const;

    AnalyzerSettings& settings_;
    const AppOptions& options_;
    const UserCorrectionTables& tables_;
    int convertedReference_ = 0;
};

}  // namespace rfv
