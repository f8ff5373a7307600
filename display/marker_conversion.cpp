#include "display/marker_conversion.h"

#include <array>

namespace rfv {

namespace {
struct RadioTexts {
    std::string_view logarithmic;
    std::string_view linear;
};
constexpr std::array<RadioTexts, 6> kRadioTexts{{
    {"dBm", "W"},
    {"dBuV", "uV"},
    {"dBmV", "mV"},
    {"dBV", "V"},
    {"dBuV/m", "V/m"},
    {"dBuA/m", "A/m"},
}};
}  // namespace

MarkerConversion::MarkerConversion(int conversion, int unitPosition, int referenceUnit)
    : conversion_(conversion) {
    // Any conversion but 0 shows linear unit texts on the form (the instrument
    // may report DBV or V), so the dialog offers it as the linear choice, with
    // the texts of the unit that is shown.
    linear_ = conversion != 0;
    int row = UnitDbm;
    if (unitPosition == UnitDbuvPerM || unitPosition == UnitDbuaPerM) {
        row = unitPosition;
    } else if (referenceUnit >= UnitDbm && referenceUnit <= UnitDbv) {
        row = referenceUnit;
    }
    logText_ = kRadioTexts[static_cast<std::size_t>(row)].logarithmic;
    linText_ = kRadioTexts[static_cast<std::size_t>(row)].linear;
}

ConversionChoice MarkerConversion::close(bool accepted) const {
    if (!accepted || result() == conversion_) return {};
    return {true, result()};
}

ConversionShown unitsAfterConversion(const AnalyzerSettings& s, int unitPosition) {
    ConversionShown shown;
    if (unitPosition == UnitDbuvPerM || unitPosition == UnitDbuaPerM) {
        shown.texts = unitTexts(unitPosition, s.conversion);
    } else if (s.referenceUnit >= UnitDbm && s.referenceUnit <= UnitDbv) {
        shown.texts = unitTexts(s.referenceUnit, s.conversion);
        shown.referenceEdit =
            roundedReference(s.referenceLevel, s.referenceOffset, s.referenceUnit);
    }
    return shown;
}

}  // namespace rfv
