/*
 * Builds the text line for a numbered command from the settings, options and link state, without
 * sending or changing anything. Queries come from a table and go out as a bare word; other ids
 * pass through a switch that puts a value directly behind a fixed head. That value is a word
 * picked from a list by index, a decimal number or an integer. An empty result means there is
 * nothing to send, because the id is unknown or a setting cannot be expressed, and the protocol
 * then fails the exchange before it writes to the link.
 */
#include "link/command_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "model/model_table.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Found by its id and not by its position, so the table can skip numbers without fillers.
struct QueryEntry {
    int id;
    std::string_view word;
};

// Ids 227 and 228 have no query.
constexpr std::array<QueryEntry, 37> kQueries{{
    {200, "FREQ?"},    {201, "SPAN?"},     {202, "REF?"},     {203, "UNIT?"},    {204, "RBW?"},
    {205, "VBW?"},     {206, "MEAS?"},     {207, "CPMODE?"},  {208, "CPCNTR?"},  {209, "CPWIDTH?"},
    {210, "ACPMODE?"}, {211, "ACPOFS?"},   {212, "ACPCHBW?"}, {213, "ACPREF?"},  {214, "ACPREFBW?"},
    {215, "OBWMODE?"}, {216, "OBWRATIO?"}, {217, "OBWDB?"},   {218, "EFANT?"},   {219, "MFPROBE?"},
    {220, "CALC?"},    {221, "MAXNO?"},    {222, "MINNO?"},   {223, "AVENO?"},   {224, "SCALE?"},
    {225, "SWEEP?"},   {226, "DET?"},      {229, "MKR?"},     {230, "NORMMKR?"}, {231, "PEAK?"},
    {232, "PKCNTR?"},  {233, "PKWIDTH?"},  {234, "CONV?"},    {235, "REMOTE?"},  {236, "OFFSET?"},
    {237, "IMP?"},     {238, "CALCSPR?"},
}};

// Every command text is finished here, which gives each exactly one line end. Head and value are
// joined without a space: "REF" and "-10" become "REF-10".
std::string line(std::string_view head, std::string_view value = {}) {
    std::string s;
    s.reserve(head.size() + value.size() + kLineEnd.size());
    s.append(head).append(value).append(kLineEnd);
    return s;
}

// The index comes straight from a setting. When the list has no word for it there is no command at
// all, rather than a head without its value.
std::optional<std::string> wordLine(std::string_view head, const WordList& list, int index) {
    auto w = list.at(index);
    if (!w) return std::nullopt;
    return line(head, *w);
}

// A value that is not finite is a damaged setting: "FREQinf" never goes out.
std::optional<std::string> numberLine(std::string_view head, double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return line(head, formatFixed(value, 4));
}

// Pads with zeros up to width: 7 at width 2 gives "07", and -7 at width 3 gives "-07". Longer
// numbers are not cut, and width 0 adds nothing.
std::string integerText(std::int64_t value, int width) {
    // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
    // room and its error code needs no check.
    std::array<char, 24> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    std::string s(buf.data(), r.ptr);
    // "%0<width>d": zeros go after the sign.
    std::size_t at = value < 0 ? 1 : 0;
    while (static_cast<int>(s.size()) < width) s.insert(at, 1, '0');
    return s;
}

// Choice of two texts by a 0/1 field; any other value is a damaged setting.
std::optional<std::string> choiceLine(int value, std::string_view whenZero,
                                      std::string_view whenOne) {
    if (value == 0) return line(whenZero);
    if (value == 1) return line(whenOne);
    return std::nullopt;
}

}  // namespace

// Gives nothing for an id without an entry, which covers the set commands as well as the unused
// numbers inside the query range.
std::optional<std::string_view> queryWord(int id) {
    for (const auto& q : kQueries)
        if (q.id == id) return q.word;
    return std::nullopt;
}

std::optional<std::string> buildCommandText(int id, const AnalyzerSettings& s, const AppOptions& o,
                                            const LinkState& l) {
    // Queries are settled first and read no setting, so a damaged value cannot stop the query that
    // would replace it.
    if (isQueryId(id)) {
        auto w = queryWord(id);
        if (!w) return std::nullopt;
        return line(*w);
    }
    // Null for a model the table does not know. Only the span and RBW words depend on the model,
    // so only those two commands fail then and the rest can still be built.
    const ModelRow* row = findModel(o.model);
    switch (static_cast<CommandId>(id)) {
        case CommandId::SetCenterFrequency:
            return numberLine("FREQ", s.centerFrequency);
        case CommandId::SetSpan:
            if (!row) return std::nullopt;
            // The same index can stand for another word on another model, so s.span has meaning
            // only together with o.model.
            return wordLine("SPAN", row->spanWords(), s.span);
        case CommandId::SetReferenceLevel:
            return line("REF", integerText(s.referenceLevel, 0));
        case CommandId::SetReferenceUnit:
            return wordLine("UNIT", unitWords, s.referenceUnit);
        case CommandId::SetRbw:
            if (!row) return std::nullopt;
            return wordLine("RBW", row->rbwWords(), s.rbw);
        // Unlike RBW, this list is shared by all models and needs no row.
        case CommandId::SetVbw:
            return wordLine("VBW", vbwWords, s.vbw);
        case CommandId::SetMeasurementMode:
            return wordLine("MEAS", measurementWords, s.measurementMode);
        case CommandId::ReadMeasurementResult:
            return line("MEASRES");
        case CommandId::SetCpMode:
            return wordLine("CPMODE", cpModeWords, s.cpMode);
        case CommandId::SetCpCenterFrequency:
            return numberLine("CPCNTR", s.cpCenterFrequency);
        case CommandId::SetCpZoneWidth:
            return numberLine("CPWIDTH", s.cpZoneWidth);
        case CommandId::SetAcpMode:
            return wordLine("ACPMODE", acpModeWords, s.acpMode);
        case CommandId::SetAcpAdjOffset:
            return numberLine("ACPOFS", s.acpAdjOffset);
        case CommandId::SetAcpAdjBandwidth:
            return numberLine("ACPCHBW", s.acpAdjBandwidth);
        case CommandId::SetAcpReferenceCenter:
            return numberLine("ACPREF", s.acpReferenceCenter);
        case CommandId::SetAcpReferenceBandwidth:
            return numberLine("ACPREFBW", s.acpReferenceBandwidth);
        case CommandId::SetObwMode:
            return wordLine("OBWMODE", obwModeWords, s.obwMode);
        case CommandId::SetObwRatio:
            return numberLine("OBWRATIO", s.obwRatio);
        case CommandId::SetObwDown:
            return numberLine("OBWDB", s.obwDown);
        case CommandId::SetEfAntenna:
            return wordLine("EFANT", antennaWords, s.efAntenna);
        case CommandId::SendEfUserData:
            return line("EFUSER", userDataText(o.efUserData));
        case CommandId::SetMfProbe:
            return wordLine("MFPROBE", probeWords, s.mfProbe);
        case CommandId::SendMfUserData:
            return line("MFUSER", userDataText(o.mfUserData));
        case CommandId::SetCalculation:
            return wordLine("CALC", calculationWords, s.calculation);
        case CommandId::SetMaxHoldCount:
            return line("MAXNO", integerText(s.maxHoldCount, 0));
        case CommandId::SetMinHoldCount:
            return line("MINNO", integerText(s.minHoldCount, 0));
        case CommandId::SetAverageCount:
            return line("AVENO", integerText(s.averageCount, 0));
        case CommandId::SetScale:
            return wordLine("SCALE", scaleWords, s.scale);
        case CommandId::SetSweepTime:
            return wordLine("SWEEP", sweepWords, s.sweepTime);
        case CommandId::SetDetection:
            return wordLine("DET", detectionWords, s.detection);
        case CommandId::AutoSet:
            return line("AUTO");
        case CommandId::SetRunHold:
            // Any value but 0 counts as running, so this command can always be built; impedance
            // and spurious below accept only 0 and 1.
            return line(l.running != 0 ? "RUN" : "HOLD");
        case CommandId::SetMarkerMode:
            return wordLine("MKR", markerWords, s.markerMode);
        case CommandId::SetMarkerFrequency:
            return numberLine("NORMMKR", s.markerFrequency);
        case CommandId::SetPeakSearchMode:
            return wordLine("PEAK", peakWords, s.peakSearchMode);
        case CommandId::SearchPeak:
            // The setting counts from 0 and the instrument from 1, in two digits: 0 goes out as
            // "PKSEARCH01", 9 as "PKSEARCH10". Widening to 64 bits before adding keeps the largest
            // int from overflowing.
            return line("PKSEARCH", integerText(std::int64_t{s.peakSearchNumber} + 1, 2));
        case CommandId::SetPeakZoneCenter:
            return numberLine("PKCNTR", s.peakZoneCenter);
        case CommandId::SetPeakZoneWidth:
            return numberLine("PKWIDTH", s.peakZoneWidth);
        case CommandId::SetConversion:
            return wordLine("CONV", conversionWords, s.conversion);
        case CommandId::HardCopy:
            return line("PRT");
        case CommandId::ReadTrace:
            return line("SRSCURR");
        case CommandId::ReadDetailedTrace:
            return line("SRSF");
        case CommandId::ReadVersion:
            return line("VER");
        case CommandId::MarkerToCenter:
            return line("FREQSETMKR");
        case CommandId::Preset:
            return line("PRESET");
        case CommandId::SetRemote:
            // Remote comes from the options, whereas run and hold come from the link state.
            return line(o.remote != 0 ? "REMOTEON" : "REMOTEOFF");
        case CommandId::Capture:
            return line("CAPT");
        case CommandId::SetReferenceOffset: {
            // "%2.1f": the width of 2 never pads a number with one decimal.
            if (!std::isfinite(s.referenceOffset)) return std::nullopt;
            // numberLine is not used because it formats with 4 decimals and this command takes
            // one; that is why the finite test is repeated here.
            return line("OFFSET", formatFixed(s.referenceOffset, 1));
        }
        case CommandId::SetImpedance:
            // Index 0 is the 50 text and 1 the 75 text. Any other value gives no command instead
            // of falling back to one of them.
            return choiceLine(s.impedance, "IMP50", "IMP75");
        case CommandId::ReadModel:
            return line("MODEL");
        case CommandId::SetSpurious:
            return choiceLine(s.spurious, "CALCSPROFF", "CALCSPRON");
        default:
            // Reached by the unused numbers 132 and 148 and by ids outside both ranges, negative
            // ones included.
            return std::nullopt;
    }
}

}  // namespace rfv
