#pragma once
// The Measuring Function dialog (dialog 133): the function and its sub-mode
// as one group of 18 radio buttons. The dialog window only shows these rules.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace rfv {

// The radio buttons of dialog 133.
enum MeasuringFunctionRadioId : int {
    MeasOffRadio = 1060,
    CpTotalRadio = 1061,
    CpBandRadio = 1062,
    AcpTotalRadio = 1047,
    AcpBandRadio = 1048,
    AcpPeakRadio = 1049,
    ObwRatioRadio = 1050,
    ObwDownRadio = 1051,
    Ea11Radio = 1052,
    Ea12Radio = 1053,
    Ea13Radio = 1054,
    Ea14Radio = 1055,
    EfUserRadio = 1056,
    Lp7tRadio = 1057,
    MfUserRadio = 1058,
    Ea15Radio = 1063,
    CounterRadio = 1059,
    Ea16Radio = 1064,
};

// The six values the dialog holds.
struct MeasuringFunctionValues {
    int function = 0;  // measurementMode
    int cpMode = 0;
    int acpMode = 0;
    int obwMode = 0;
    int efAntenna = 0;
    int mfProbe = 0;
    bool operator==(const MeasuringFunctionValues&) const = default;
};

struct MeasuringFunctionRadio {
    int id;
    std::string_view text;
    std::string_view group;  // the group box it stands in, empty for none
    int function;
    int sub;  // the sub-mode, antenna or probe it selects; 0 where there is none
};

class MeasuringFunctionChoice {
public:
    static constexpr int kRadios = 18;
    // The radio buttons in their order.
    static std::span<const MeasuringFunctionRadio> radios();

    // Checks the radio of the current values; span and model restrict the choice.
    MeasuringFunctionChoice(const MeasuringFunctionValues& current, int span, int model);

    const MeasuringFunctionValues& opened() const { return opened_; }
    bool enabled(int id) const;
    bool checked(int id) const;
    // Checks one radio and clears the others; a disabled or unknown one
    // changes nothing.
    void check(int id);

    // The values OK takes: the first checked radio sets the function and its
    // own sub-value, the others keep what the dialog opened with.
    MeasuringFunctionValues result() const;
    // What to apply once the dialog has closed: nothing on Cancel or when OK
    // changed none of the six values.
    std::optional<MeasuringFunctionValues> close(bool accepted) const;

private:
    int indexOf(int id) const;
    MeasuringFunctionValues opened_;
    std::array<bool, kRadios> enabled_{};
    std::array<bool, kRadios> checked_{};
};

}  // namespace rfv
