/*
 * Keeps the choice among the measuring function radios in two arrays, enabled and checked, that
 * run parallel to kRadioTable. The constructor fills them from the current values, the span and
 * the model, check() moves the mark, and close() turns the mark back into values through result().
 * The opened values serve both as the base of that result and as the comparison that tells whether
 * anything changed.
 */
#include "measure/measuring_function_choice.h"

#include "model/field_limits.h"
#include "model/model_table.h"
#include "model/word_list.h"

namespace rfv {

namespace {

// The last number is the sub-value stored for the row's function. It does not follow from the
// row's place: Ea15Radio carries 5 although the M/F rows come before it.
constexpr std::array<MeasuringFunctionRadio, MeasuringFunctionChoice::kRadios> kRadioTable{{
    {MeasOffRadio, "Meas OFF", "", MeasOff, 0},
    {CpTotalRadio, "Total", "Channel Power", MeasCp, 0},
    {CpBandRadio, "Band", "Channel Power", MeasCp, 1},
    {AcpTotalRadio, "Total", "Adj Ch Power", MeasAcp, 0},
    {AcpBandRadio, "Band", "Adj Ch Power", MeasAcp, 1},
    {AcpPeakRadio, "Peak", "Adj Ch Power", MeasAcp, 2},
    {ObwRatioRadio, "N% Ratio", "Occ BW", MeasObw, 0},
    {ObwDownRadio, "XdB Down", "Occ BW", MeasObw, 1},
    {Ea11Radio, "EA11", "E/F Antenna", MeasEf, 0},
    {Ea12Radio, "EA12", "E/F Antenna", MeasEf, 1},
    {Ea13Radio, "EA13", "E/F Antenna", MeasEf, 2},
    {Ea14Radio, "EA14", "E/F Antenna", MeasEf, 3},
    {EfUserRadio, "USER", "E/F Antenna", MeasEf, 4},
    {Lp7tRadio, "LP-7T", "M/F Probe", MeasMf, 0},
    {MfUserRadio, "USER", "M/F Probe", MeasMf, 1},
    {Ea15Radio, "EA15", "E/F Antenna", MeasEf, 5},
    {CounterRadio, "Frequency Counter", "FC", MeasFc, 0},
    {Ea16Radio, "EA16", "E/F Antenna", MeasEf, 6},
}};

// The sub-value of the values that a radio of this function stands for.
int subOf(const MeasuringFunctionValues& v, int function) {
    // Must pair each function with the same field as the switch in result(), or a radio would be
    // marked from one field and stored in another.
    switch (function) {
        case MeasCp:
            return v.cpMode;
        case MeasAcp:
            return v.acpMode;
        case MeasObw:
            return v.obwMode;
        case MeasEf:
            return v.efAntenna;
        case MeasMf:
            return v.mfProbe;
        default:
            // Equals the sub-value of the Meas OFF and counter rows, so these are marked by their
            // function alone.
            return 0;
    }
}

}  // namespace

std::span<const MeasuringFunctionRadio> MeasuringFunctionChoice::radios() {
    return kRadioTable;
}

MeasuringFunctionChoice::MeasuringFunctionChoice(const MeasuringFunctionValues& current, int span,
                                                 int model)
    : opened_(current) {
    const ModelRow* row = findModel(model);
    // An unknown model takes the first table row, so there is a full span index to compare with.
    const int full = (row ? *row : kModelTable[0]).fullSpanIndex();
    for (std::size_t i = 0; i < kRadioTable.size(); ++i) {
        const MeasuringFunctionRadio& r = kRadioTable[i];
        // Each radio starts enabled and the rules below can only switch it off.
        bool on = true;
        if (span == 0 && (r.function == MeasCp || r.function == MeasAcp || r.function == MeasObw))
            on = false;
        // EA16 on KVA730 only.
        if (r.function == MeasEf && !inList(ListField::EfAntenna, r.sub, model)) on = false;
        if (r.function == MeasFc && span == full) on = false;
        enabled_[i] = on;
        // The mark does not depend on enabled: a current function that the span rules out stays
        // checked, and result() returns it, until another radio is chosen.
        checked_[i] = r.function == current.function && r.sub == subOf(current, r.function);
    }
}

int MeasuringFunctionChoice::indexOf(int id) const {
    for (std::size_t i = 0; i < kRadioTable.size(); ++i)
        if (kRadioTable[i].id == id) return static_cast<int>(i);
    // For an id outside the table enabled() and checked() then give false and check() does
    // nothing.
    return -1;
}

bool MeasuringFunctionChoice::enabled(int id) const {
    const int i = indexOf(id);
    return i >= 0 && enabled_[static_cast<std::size_t>(i)];
}

bool MeasuringFunctionChoice::checked(int id) const {
    const int i = indexOf(id);
    return i >= 0 && checked_[static_cast<std::size_t>(i)];
}

void MeasuringFunctionChoice::check(int id) {
    const int i = indexOf(id);
    if (i < 0 || !enabled_[static_cast<std::size_t>(i)]) return;
    // Clearing first keeps at most one radio checked; a refused id has returned above and leaves
    // the old mark.
    checked_.fill(false);
    checked_[static_cast<std::size_t>(i)] = true;
}

MeasuringFunctionValues MeasuringFunctionChoice::result() const {
    // Starting from the opened values keeps the other functions' sub-values: going from channel
    // power Band to adjacent channel Peak sets acpMode to 2 and leaves cpMode at 1.
    MeasuringFunctionValues v = opened_;
    for (std::size_t i = 0; i < kRadioTable.size(); ++i) {
        if (!checked_[i]) continue;
        const MeasuringFunctionRadio& r = kRadioTable[i];
        v.function = r.function;
        switch (r.function) {
            case MeasCp:
                v.cpMode = r.sub;
                break;
            case MeasAcp:
                v.acpMode = r.sub;
                break;
            case MeasObw:
                v.obwMode = r.sub;
                break;
            case MeasEf:
                v.efAntenna = r.sub;
                break;
            case MeasMf:
                v.mfProbe = r.sub;
                break;
            default:
                break;
        }
        break;
    }
    return v;
}

std::optional<MeasuringFunctionValues> MeasuringFunctionChoice::close(bool accepted) const {
    if (!accepted) return std::nullopt;
    const MeasuringFunctionValues v = result();
    // An accepted but unchanged choice looks the same to the caller as a dismissed one.
    if (v == opened_) return std::nullopt;
    return v;
}

}  // namespace rfv
