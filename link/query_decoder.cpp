/*
 * Turns the text replies to queries into settings. decodeQueryReply picks the field by query id
 * and hands the reply to a word scan, which stores an index into a word list, or to a number
 * reader, which limits the value for the current model. Words match when the reply begins with
 * them, so where one word begins another the order of the scan matters. A word reply that matches
 * nothing mostly leaves its field as it was.
 */
#include "link/query_decoder.h"

#include <climits>
#include <cstdint>

#include "link/command_id.h"
#include "link/serial_link.h"
#include "model/field_limits.h"
#include "model/model_table.h"
#include "model/number_text.h"

namespace rfv {

namespace {

// An empty word would count as the start of any reply, so it never matches.
bool startsNoCase(std::string_view text, std::string_view word) {
    return !word.empty() && sameStartNoCase(text, word, static_cast<int>(word.size())) == 0;
}
bool startsExact(std::string_view text, std::string_view word) {
    return sameStart(text, word, static_cast<int>(word.size())) == 0;
}

// Scans upward and takes the first match, so it suits only lists where no word is the beginning of
// a later one. Other lists are scanned from the top or by longest match.
void setWord(int& field, std::string_view reply, const WordList& list) {
    if (auto i = scanWords(reply, list, 0, list.size() - 1)) field = *i;
}
// A number reply, brought into the field's range for the model in force.
void setNumber(double& field, std::string_view reply, NumberField range, int model) {
    // A reply that is no number leaves the field untouched.
    ParsedNumber n = parseNumber(reply);
    if (n.ok) field = limitNumber(range, n.value, model);
}
void setInteger(int& field, std::string_view reply, NumberField range, int model) {
    // Unlike setNumber there is no test for a readable number: a reply without digits counts as 0
    // and is then brought into range.
    field = limitInteger(range, atoiText(reply), model);
}

// The RBW words of every model: the value read is the value sent back, even
// before the version reply has told a KVA710E (9K and 10K are both 1, 120K and
// 100K both 3).
std::optional<int> scanRbwWords(std::string_view reply) {
    // The first model's word count bounds the index for all rows. The index is the outer loop, so
    // a lower index wins over a higher one whichever model it comes from.
    const int words = kModelTable[0].rbwWords().size();
    for (int i = 0; i < words; ++i)
        for (const ModelRow& row : kModelTable)
            if (auto w = row.rbwWords().at(i); w && startsNoCase(reply, *w)) return i;
    return std::nullopt;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

// Both ends are included, and first above last walks downward. The end test comes after the match,
// so a single-word range is still tried. An empty list reaches here from setWord as 0 to -1, which
// takes two steps and stops. Indexes without a word are passed over.
std::optional<int> scanWords(std::string_view text, const WordList& list, int first, int last) {
    const int step = first <= last ? 1 : -1;
    for (int i = first;; i += step) {
        auto w = list.at(i);
        if (w && startsNoCase(text, *w)) return i;
        if (i == last) break;
    }
    return std::nullopt;
}

// The lengths must agree, so "DBM" does not match "DBMV" as it would in scanWords. Only ASCII
// letters are folded, independent of the locale.
std::optional<int> matchWholeWord(std::string_view text, const WordList& list) {
    for (int i = 0; i < list.size(); ++i) {
        std::string_view w = *list.at(i);
        if (w.size() != text.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < w.size() && same; ++k) same = lower(w[k]) == lower(text[k]);
        if (same) return i;
    }
    return std::nullopt;
}

std::optional<int> scanSweepWord(std::string_view text) {
    std::optional<int> best;
    std::size_t bestLength = 0;
    for (int i = 0; i < sweepWords.size(); ++i) {
        std::string_view w = *sweepWords.at(i);
        // The longest matching word wins, so the order of the list does not matter even where one
        // word begins another. The strict comparison keeps the earlier of two equally long
        // matches.
        if (startsNoCase(text, w) && w.size() > bestLength) {
            best = i;
            bestLength = w.size();
        }
    }
    return best;
}

// Reads like atoi but with a defined result for numbers that are too large: it saturates at the
// limits of int. Text after the digits is ignored, and no digits gives 0.
int atoiText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    // The index moves past either sign, while only a minus sets the flag.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // The cap is one above INT_MAX so that a negative number can still reach INT_MIN:
        // "-99999999999" stops at 2147483648 and becomes -2147483648. Capping at each digit also
        // keeps the 64-bit product from overflowing, however long the text is.
        if (v > std::int64_t{INT_MAX} + 1) v = std::int64_t{INT_MAX} + 1;
    }
    if (negative) v = -v;
    // Only a positive number can still be one too large here: 2147483648 becomes 2147483647.
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

// The result tells whether the id is a query, not whether the reply was understood: an unreadable
// reply to a valid query still returns true. Callers that need to know about a change must compare
// the settings themselves.
bool decodeQueryReply(int id, std::string_view reply, AnalyzerSettings& s, AppOptions& o) {
    if (!isQueryId(id)) return false;
    const ModelRow* row = findModel(o.model);
    const int m = o.model;
    switch (static_cast<CommandId>(id)) {
        case CommandId::QueryCenterFrequency:
            setNumber(s.centerFrequency, reply, NumberField::CenterFrequency, m);
            break;
        case CommandId::QuerySpan:
            // The span words depend on the model, so with an unknown model the reply is dropped
            // and the span stays.
            if (row) setWord(s.span, reply, row->spanWords());
            break;
        case CommandId::QueryReferenceLevel:
            setInteger(s.referenceLevel, reply, NumberField::ReferenceLevel, m);
            break;
        case CommandId::QueryReferenceUnit:
            // From the top: DBM is the beginning of DBMV.
            if (auto i = scanWords(reply, unitWords, 7, 0)) s.referenceUnit = *i;
            // Only units 0 to 3 are kept; a reply naming a higher one is stored as 0. This runs
            // even when nothing matched, so a higher unit already held is reset too.
            if (s.referenceUnit > 3) s.referenceUnit = 0;
            break;
        case CommandId::QueryRbw:
            // Needs no model row, so the RBW is read even while the model is unknown, unlike the
            // span.
            if (auto i = scanRbwWords(reply)) s.rbw = *i;
            break;
        case CommandId::QueryVbw:
            // From the top: 100 is the beginning of 100K.
            if (auto i = scanWords(reply, vbwWords, 8, 0)) s.vbw = *i;
            break;
        case CommandId::QueryMeasurementMode:
            setWord(s.measurementMode, reply, measurementWords);
            break;
        case CommandId::QueryCpMode:
            setWord(s.cpMode, reply, cpModeWords);
            break;
        case CommandId::QueryCpCenterFrequency:
            setNumber(s.cpCenterFrequency, reply, NumberField::Frequency, m);
            break;
        case CommandId::QueryCpZoneWidth:
            setNumber(s.cpZoneWidth, reply, NumberField::BandWidth, m);
            break;
        case CommandId::QueryAcpMode:
            setWord(s.acpMode, reply, acpModeWords);
            break;
        case CommandId::QueryAcpAdjOffset:
            setNumber(s.acpAdjOffset, reply, NumberField::Frequency, m);
            break;
        case CommandId::QueryAcpAdjBandwidth:
            setNumber(s.acpAdjBandwidth, reply, NumberField::BandWidth, m);
            break;
        case CommandId::QueryAcpReferenceCenter:
            setNumber(s.acpReferenceCenter, reply, NumberField::Frequency, m);
            break;
        case CommandId::QueryAcpReferenceBandwidth:
            setNumber(s.acpReferenceBandwidth, reply, NumberField::BandWidth, m);
            break;
        case CommandId::QueryObwMode:
            setWord(s.obwMode, reply, obwModeWords);
            break;
        case CommandId::QueryObwRatio:
            setNumber(s.obwRatio, reply, NumberField::ObwRatio, m);
            break;
        case CommandId::QueryObwDown:
            setNumber(s.obwDown, reply, NumberField::ObwDown, m);
            break;
        case CommandId::QueryEfAntenna:
            setWord(s.efAntenna, reply, antennaWords);
            break;
        case CommandId::QueryMfProbe:
            setWord(s.mfProbe, reply, probeWords);
            break;
        case CommandId::QueryCalculation:
            setWord(s.calculation, reply, calculationWords);
            break;
        case CommandId::QueryMaxHoldCount:
            setInteger(s.maxHoldCount, reply, NumberField::HoldCount, m);
            break;
        case CommandId::QueryMinHoldCount:
            setInteger(s.minHoldCount, reply, NumberField::HoldCount, m);
            break;
        case CommandId::QueryAverageCount:
            setInteger(s.averageCount, reply, NumberField::AverageCount, m);
            break;
        case CommandId::QueryScale:
            setWord(s.scale, reply, scaleWords);
            break;
        case CommandId::QuerySweepTime:
            // Not setWord, which would stop at a shorter word that begins the one sent.
            if (auto i = scanSweepWord(reply)) s.sweepTime = *i;
            break;
        case CommandId::QueryDetection:
            setWord(s.detection, reply, detectionWords);
            break;
        case CommandId::QueryMarkerMode:
            setWord(s.markerMode, reply, markerWords);
            break;
        case CommandId::QueryMarkerFrequency:
            setNumber(s.markerFrequency, reply, NumberField::Frequency, m);
            break;
        case CommandId::QueryPeakSearchMode:
            setWord(s.peakSearchMode, reply, peakWords);
            break;
        case CommandId::QueryPeakZoneCenter:
            setNumber(s.peakZoneCenter, reply, NumberField::Frequency, m);
            break;
        case CommandId::QueryPeakZoneWidth:
            setNumber(s.peakZoneWidth, reply, NumberField::BandWidth, m);
            break;
        case CommandId::QueryConversion:
            setWord(s.conversion, reply, conversionWords);
            break;
        case CommandId::QueryRemote:
            // Anything but a leading upper-case "ON" means off, including an unreadable reply.
            // This is kept in the options, not in the analyzer settings.
            o.remote = startsExact(reply, "ON") ? 1 : 0;
            break;
        case CommandId::QueryReferenceOffset:
            setNumber(s.referenceOffset, reply, NumberField::ReferenceOffset, m);
            break;
        case CommandId::QueryImpedance:
            // The stored value is an index, 0 for 50 and 1 for 75, and any other reply keeps the
            // old one.
            if (startsExact(reply, "50"))
                s.impedance = 0;
            else if (startsExact(reply, "75"))
                s.impedance = 1;
            break;
        case CommandId::QuerySpurious:
            // Unlike the remote state, off must be stated: a reply that is neither word changes
            // nothing.
            if (startsExact(reply, "ON"))
                s.spurious = 1;
            else if (startsExact(reply, "OFF"))
                s.spurious = 0;
            break;
        // A query id without a case of its own changes no setting but still counts as handled.
        default:
            break;
    }
    return true;
}

}  // namespace rfv
