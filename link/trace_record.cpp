/*
 * Converts trace records to and from a fixed little-endian byte image, and fills them from the
 * analyzer's text replies. The parser finds each header item by its tag, then reads the hex points
 * that follow "TRACE". While a reply is still arriving, TraceRecordEnd walks the same points to
 * tell the reading side when it may stop. Both use the same point limit, separator test and step
 * of three characters, so a change to one has to be made in the other.
 */
#include "link/trace_record.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "link/query_decoder.h"
#include "link/serial_link.h"
#include "model/field_limits.h"
#include "model/model_table.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

namespace L = trace_layout;

// Shifting makes the image the same on any host: 0x1234 is stored as 34 12. The caller keeps at +
// sizeof(U) inside the image.
template <typename U>
void putLe(TraceRecord::Image& b, std::size_t at, U v) {
    for (std::size_t i = 0; i < sizeof(U); ++i)
        b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
}

template <typename U>
U getLe(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) v |= std::uint64_t{b[at + i]} << (8 * i);
    return static_cast<U>(v);
}

void putI32(TraceRecord::Image& b, std::size_t at, std::int32_t v) {
    putLe(b, at, static_cast<std::uint32_t>(v));
}
std::int32_t getI32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(getLe<std::uint32_t>(b, at));
}

// Header values longer than this are cut.
constexpr std::size_t kValueMax = 15;

// The text of a header item: from `offset` characters after the tag's start up
// to the next CR, blanks left out, at most 15 characters.
std::string valueText(std::string_view reply, int tagAt, int offset) {
    // Blanks are skipped before the length is tested, so they do not use up the 15 characters: "SP
    // 10 MHz" with offset 3 gives "10MHz".
    std::string v;
    std::size_t p = static_cast<std::size_t>(tagAt) + static_cast<std::size_t>(offset);
    for (; p < reply.size() && reply[p] != '\r'; ++p) {
        if (reply[p] == ' ') continue;
        if (v.size() == kValueMax) break;
        v.push_back(reply[p]);
    }
    return v;
}

// An offset past the end gives an empty text, where substr alone would throw.
std::string_view from(std::string_view reply, int tagAt, int offset) {
    std::size_t p = static_cast<std::size_t>(tagAt) + static_cast<std::size_t>(offset);
    return p < reply.size() ? reply.substr(p) : std::string_view{};
}

struct UnitSpelling {
    std::string_view text;
    std::uint32_t code;
    std::int32_t kind;
};
// The first row found in the reply wins, so "dBuV/m" has to stay ahead of "dBuV", which it
// contains.
constexpr std::array<UnitSpelling, 8> kUnitSpellings{{
    {"dBm\r", 0, 30},
    {"dBuV/m", 4, 28},
    {"dBuV", 1, 32},
    {"dBmV", 2, 34},
    {"dBV", 3, 36},
    {"dBuA/m", 5, 29},
    {"dBu{", 4, 28},
    {"dBu|", 5, 29},
}};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The low 8 bits of parseHex of the text from p. The usual two digits and a
// separator are read here; anything else goes to parseHex with only the text
// it reads (its digits and blanks and the character ending them), which keeps
// the point loop linear.
std::uint8_t pointValue(std::string_view reply, std::size_t p) {
    if (p + 1 < reply.size()) {
        int hi = hexDigit(reply[p]);
        int lo = hexDigit(reply[p + 1]);
        char next = p + 2 < reply.size() ? reply[p + 2] : '\0';
        // "7F," gives 7 * 16 + 15 = 127 here. A third digit or a blank after the pair is left to
        // parseHex, which may read on past it.
        if (hi >= 0 && lo >= 0 && hexDigit(next) < 0 && next != ' ' && next != '\t')
            return static_cast<std::uint8_t>(hi * 16 + lo);
    }
    std::size_t e = p;
    while (e < reply.size() && (hexDigit(reply[e]) >= 0 || reply[e] == ' ' || reply[e] == '\t'))
        ++e;
    return static_cast<std::uint8_t>(parseHex(reply.substr(p, e - p + 1)).value & 0xFFu);
}

// The most points the parser takes after "TRACE".
int pointLimit(int points) {
    // 500 points give 500 + 2 + 1 = 503, unless kRecordPointCount is lower. That cap keeps the
    // parser's index inside recordPoints.
    return std::min<int>(points + points / 250 + 1, kRecordPointCount);
}

constexpr int kUnchangedTraceMax = 10;
constexpr int kVbwOffIndex = 10;
constexpr int kVbwOffRecorded = 8;

}  // namespace

// Bytes that no field covers stay zero. The center frequency travels as its bit pattern, so
// fromBytes gets back exactly the same double. Both functions must use the same offset and width
// for a field.
TraceRecord::Image TraceRecord::toBytes() const {
    Image b{};
    putLe(b, L::kNumber, static_cast<std::uint16_t>(recordNumber));
    b[L::kFormat] = static_cast<std::uint8_t>(recordFormat);
    b[L::kReserved] = reserved;
    putLe(b, L::kUnitModel, recordUnitModel);
    putLe(b, L::kCenter, std::bit_cast<std::uint64_t>(recordCenter));
    putI32(b, L::kSpan, recordSpan);
    putI32(b, L::kReference, recordReference);
    putI32(b, L::kRbw, recordRbw);
    putI32(b, L::kVbw, recordVbw);
    putI32(b, L::kSweepTime, recordSweepTime);
    putI32(b, L::kDetection, recordDetection);
    putI32(b, L::kScale, recordScale);
    putI32(b, L::kKind, recordKind);
    std::copy(recordPoints.begin(), recordPoints.end(), b.begin() + L::kPoints);
    return b;
}

// Bytes beyond kSize are ignored. Only the length is checked: the values are taken as stored.
std::optional<TraceRecord> TraceRecord::fromBytes(std::span<const std::uint8_t> b) {
    if (b.size() < L::kSize) return std::nullopt;
    TraceRecord r;
    r.recordNumber = static_cast<std::int16_t>(getLe<std::uint16_t>(b, L::kNumber));
    r.recordFormat = static_cast<std::int8_t>(b[L::kFormat]);
    r.reserved = b[L::kReserved];
    r.recordUnitModel = getLe<std::uint32_t>(b, L::kUnitModel);
    r.recordCenter = std::bit_cast<double>(getLe<std::uint64_t>(b, L::kCenter));
    r.recordSpan = getI32(b, L::kSpan);
    r.recordReference = getI32(b, L::kReference);
    r.recordRbw = getI32(b, L::kRbw);
    r.recordVbw = getI32(b, L::kVbw);
    r.recordSweepTime = getI32(b, L::kSweepTime);
    r.recordDetection = getI32(b, L::kDetection);
    r.recordScale = getI32(b, L::kScale);
    r.recordKind = getI32(b, L::kKind);
    std::copy_n(b.begin() + L::kPoints, kRecordPointCount, r.recordPoints.begin());
    return r;
}

// Fields are written as they are found. A missing tag ends the parse at once with an empty result,
// and what was taken before it stays in rec. A value that is not recognized keeps the field's
// earlier content and the parse goes on.
TraceParse parseTraceRecord(std::string_view reply, int points, int model, TraceRecord& rec,
                            std::span<std::uint8_t> live, int& unchangedTraceCount) {
    // findText stops at a NUL by itself, but valueText and the point loop do not, so the reply is
    // cut once for all of them.
    if (auto nul = reply.find('\0'); nul != std::string_view::npos) reply = reply.substr(0, nul);
    const ModelRow* row = findModel(model);
    // An unknown model has empty lists: span and RBW then match nothing and stay as they were.
    const WordList spans = row ? row->spanWords() : WordList{};
    const WordList rbws = row ? row->rbwWords() : WordList{};

    // Each tag is searched from the start of the reply, so the header items may come in any order.
    int at = findText(reply, "CF");
    if (at < 0) return {};
    if (const ParsedNumber n = parseNumber(valueText(reply, at, 3)); n.ok)
        rec.recordCenter = limitNumber(NumberField::CenterFrequency, n.value, model);

    at = findText(reply, "SP");
    if (at < 0) return {};
    if (auto i = matchWholeWord(valueText(reply, at, 3), spans)) rec.recordSpan = *i;

    // Both tags are two characters long, so offset 2 reaches the value either way.
    at = findText(reply, "RF");
    if (at < 0) at = findText(reply, "\nR");
    if (at < 0) return {};
    // In the record's own unit, offset included: the range of a shown reference.
    rec.recordReference =
        limitInteger(NumberField::ShownReference, atoiText(valueText(reply, at, 2)), model);

    for (const auto& u : kUnitSpellings) {
        if (findText(reply, u.text) < 0) continue;
        // Only the unit code bits are replaced; the other bits of recordUnitModel stay.
        rec.recordUnitModel = (rec.recordUnitModel & ~kUnitCodeMask) | u.code;
        rec.recordKind = u.kind;
        break;
    }

    at = findText(reply, "ST");
    if (at < 0) return {};
    std::string t = valueText(reply, at, 3);
    // The last three characters are tried as the detection word and the rest as the sweep time:
    // "50msPOS" splits into "POS" and "50ms". The length test keeps size() - 3 from wrapping
    // around.
    if (t.size() >= 3) {
        std::string_view tv = t;
        if (auto d = matchWholeWord(tv.substr(tv.size() - 3), detectionWords))
            rec.recordDetection = *d;
        if (auto w = scanSweepWord(tv.substr(0, tv.size() - 3))) rec.recordSweepTime = *w;
    }

    at = findText(reply, "RB");
    if (at < 0) return {};
    if (auto i = matchWholeWord(valueText(reply, at, 3), rbws)) rec.recordRbw = *i;

    at = findText(reply, "VB");
    if (at < 0) return {};
    // Index 10 is stored as 8, so a record cannot tell those two apart.
    if (auto i = matchWholeWord(valueText(reply, at, 3), vbwWords))
        rec.recordVbw = *i == kVbwOffIndex ? kVbwOffRecorded : *i;

    at = findText(reply, "SC");
    if (at < 0) return {};
    switch (atoiText(from(reply, at, 3))) {
        case 2:
            rec.recordScale = 0;
            break;
        case 10:
            rec.recordScale = 1;
            break;
        default:
            break;
    }

    at = findText(reply, "TRACE");
    if (at < 0) return {};
    std::size_t p = static_cast<std::size_t>(at) + 5;
    const int limit = pointLimit(points);
    int equal = 0;
    int taken = 0;
    // i moves only when a point is taken, while separators move p alone.
    for (int i = 0; i < limit && p < reply.size();) {
        // Signed compare: bytes of 128 and above are separators too.
        if (static_cast<signed char>(reply[p]) < '0') {
            ++p;
            continue;
        }
        std::uint8_t v = pointValue(reply, p);
        auto idx = static_cast<std::size_t>(i);
        // The old point has to be compared before it is overwritten.
        if (v == rec.recordPoints[idx]) ++equal;
        rec.recordPoints[idx] = v;
        if (idx < live.size()) live[idx] = v;
        ++i;
        taken = i;
        p += 3;
    }
    if (points > 0 && equal == points)
        unchangedTraceCount = unchangedTraceCount >= kUnchangedTraceMax ? kUnchangedTraceMax
                                                                        : unchangedTraceCount + 1;
    // The tags alone make the parse succeed; taken may be less than points, even 0.
    return {true, taken};
}

// Assigning a fresh object clears all progress at once and keeps only the number of points.
void TraceRecordEnd::restart() {
    *this = TraceRecordEnd(points_);
}

// Progress is kept between calls, so a growing reply is not walked again from its start each time
// the port asks.
bool TraceRecordEnd::complete(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < seen_) restart();  // not the reply counted so far
    const std::string_view reply(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The parser stops at a NUL: nothing after one can complete the record.
    if (!nul_ && reply.find('\0', seen_) != std::string_view::npos) nul_ = true;
    // Moved only now, because the NUL search above starts at the old value.
    seen_ = reply.size();
    if (nul_) {
        cut_ = false;
        return false;
    }

    constexpr std::string_view kTag = "TRACE";
    // 0 means the tag has not been found; once it has, next_ is at least 5.
    if (next_ == 0) {
        // After 20 bytes without the tag the next search starts at 16, so the last 4 bytes are
        // tried again with what follows.
        const std::size_t at = reply.find(kTag, tagFrom_);
        if (at == std::string_view::npos) {
            // The tag may be cut by the end of what arrived.
            tagFrom_ = reply.size() >= kTag.size() ? reply.size() - kTag.size() + 1 : 0;
            return false;
        }
        next_ = at + kTag.size();
    }
    const int limit = pointLimit(points_);
    // Counting may go one past the limit, so that a longer run is not taken for one that ended at
    // the limit.
    while (next_ < reply.size() && counted_ <= limit) {
        if (static_cast<signed char>(reply[next_]) < '0') {
            ++next_;
            continue;
        }
        ++counted_;
        lastPoint_ = next_;
        // This may pass the end of what has arrived; a later call goes on from there.
        next_ += 3;
    }
    const std::size_t p = lastPoint_;
    const bool lastWhole =
        counted_ > 0 && p + 2 <= reply.size() && hexDigit(reply[p]) >= 0 &&
        hexDigit(reply[p + 1]) >= 0 && (p + 2 == reply.size() || hexDigit(reply[p + 2]) < 0);
    // Short of the points a trace is drawn from, or ended inside a point.
    cut_ = counted_ < points_ || (counted_ <= points_ + 1 && !lastWhole);
    // With 500 points and no lower cap, only 501 or 503 counted points can end the record.
    if (counted_ == 0 || (counted_ != points_ + 1 && counted_ != limit)) return false;
    // The last point's two digits and CR LF must be the very end of the reply, with nothing after
    // them.
    const bool whole = reply.size() == p + 4 && hexDigit(reply[p]) >= 0 &&
                       hexDigit(reply[p + 1]) >= 0 && reply[p + 2] == '\r' && reply[p + 3] == '\n';
    // Needed where the cap puts the limit below points_: a finished record then still counts fewer
    // than points_ and was marked cut above.
    if (whole) cut_ = false;
    return whole;
}

}  // namespace rfv
