#pragma once
// The Marker Conversion dialog (dialog 140): logarithmic or linear marker
// readouts. The dialog window only shows these rules.
#include <optional>
#include <string_view>

#include "display/level_units.h"
#include "model/settings.h"

namespace rfv {

// What the caller does once the dialog has closed.
struct ConversionChoice {
    bool change = false;  // false: send nothing, change nothing
    int conversion = 0;   // the new conversion when change is set
};

class MarkerConversion {
public:
    // conversion and referenceUnit from the settings; unitPosition is the
    // selected position of the unit list 1074.
    MarkerConversion(int conversion, int unitPosition, int referenceUnit);

    std::string_view logarithmicText() const { return logText_; }  // radio 1024
    std::string_view linearText() const { return linText_; }       // radio 1025
    bool linearChecked() const { return linear_; }
    void checkLinear(bool linear) { linear_ = linear; }
    // What OK returns: 0 with radio 1024 checked, 1 with 1025.
    int result() const { return linear_ ? 1 : 0; }
    // Cancel, or OK on the present setting, changes nothing.
    ConversionChoice close(bool accepted) const;

private:
    int conversion_;
    bool linear_;
    std::string_view logText_;
    std::string_view linText_;
};

// The form contents once conversion has changed: the unit texts, and the
// reference edit 1034 when a plain unit is shown.
struct ConversionShown {
    std::optional<UnitTexts> texts;
    std::optional<int> referenceEdit;
};
ConversionShown unitsAfterConversion(const AnalyzerSettings& s, int unitPosition);

}  // namespace rfv
