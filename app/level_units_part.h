#pragma once
// The level units on the main form: the unit texts, the unit list, the
// reference and attenuator edits after the settings or the active trace, the
// field-strength reference, and the Marker Conversion command.
#include "display/level_units.h"

namespace rfv {

struct ViewContext;
class CRFV520View;

class LevelUnitsPart {
public:
    // Replaces the context's reference conversion with the one of the
    // current unit; the part must outlive every use of it.
    LevelUnitsPart(ViewContext& ctx, CRFV520View& view);
    ~LevelUnitsPart();
    LevelUnitsPart(const LevelUnitsPart&) = delete;
    LevelUnitsPart& operator=(const LevelUnitsPart&) = delete;

    LevelUnits& units() { return units_; }

    void showSettingUnits();
    void showTraceUnits();
    // A level in the unit of the active trace's kind (a loaded record's).
    std::optional<int> referenceForTrace(int level);
    // The field-strength reference of the E/F antenna or M/F probe in use.
    void updateFieldStrengthCorrection();

    // Menu command "Conversion(&C)...".
    void onConversion();

private:
    int activeTraceKind() const;
    void show(const UnitsShown& shown);

    ViewContext& ctx_;
    CRFV520View& view_;
    LevelUnits units_;
};

}  // namespace rfv
