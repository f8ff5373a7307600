/*
 * Turns a limit setup into "Key=value" text and back, and keeps that text in one file of a given
 * folder. On reading, each line goes through take, which gathers a side's values and points in a
 * SideRead; the tables are built only after the last line, because a single bad point voids the
 * whole side. Writing takes its side and source names from the same two functions as reading, so
 * the two directions cannot drift apart. Reading reports no failure: without a usable file the
 * caller gets a default setup.
 */
#include "limits/limit_setup_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "display/trace_set.h"
#include "files/file_io.h"
#include "limits/limit_files.h"
#include "model/key_value_text.h"

namespace rfv {

namespace {

std::string_view sideKey(LimitSide s) {
    return s == LimitSide::Upper ? "Upper" : "Lower";
}

std::string_view sourceName(LineSource s) {
    switch (s) {
        case LineSource::Table:
            return "Table";
        case LineSource::Trace:
            return "Trace";
        case LineSource::None:
            break;
    }
    return "None";
}

// The whole text must be a number: "-50.0" gives -50, while "-50.0dB", " 5", "+5" and an empty
// text give nothing. from_chars ignores the locale, so a decimal comma on the user's system
// changes nothing. It does accept "inf" and "nan", which is why the result is also tested for
// being finite.
std::optional<double> wholeNumber(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc{} || r.ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// As wholeNumber, for integers: "3" is taken, "3.0" is refused because ".0" stays unread, and a
// number too large for int is refused through r.ec.
std::optional<int> wholeInt(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc{} || r.ptr != end) return std::nullopt;
    return v;
}

std::optional<LimitPoint> pointOf(std::string_view value) {
    // Splits at the first comma, so "470000000,-50.0" gives 470000000 and -50. A second comma
    // lands in the level text and makes that fail; so does a space after the comma.
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto f = wholeNumber(value.substr(0, comma));
    const auto l = wholeNumber(value.substr(comma + 1));
    if (!f || !l) return std::nullopt;
    const LimitPoint p{*f, *l};
    if (limitPointProblem(p)) return std::nullopt;
    return p;
}

// What the reader gathers of one side before it is a LineSetup.
struct SideRead {
    LineSetup line;
    std::vector<LimitPoint> points;
    // Set by the first point that cannot be used and not cleared again, so good points after it do
    // not bring the table back.
    bool pointsBad = false;
};

// The value of one key; false for a key or value that cannot be used.
bool take(std::string_view key, std::string_view value, Interpolation& how, SideRead (&sides)[2]) {
    if (key == "Interpolation") {
        if (value != "Linear" && value != "LogFrequency") return false;
        how = value == "Linear" ? Interpolation::Linear : Interpolation::LogFrequency;
        return true;
    }
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const std::string_view side = sideKey(s);
        // Neither side name begins the other, so at most one side matches. What is left after it
        // picks the field: "UpperTrace" leaves "Trace", and a bare "Upper" leaves nothing and sets
        // the source. When a key is repeated the last usable value wins, except for points, which
        // add up.
        if (!key.starts_with(side)) continue;
        const std::string_view rest = key.substr(side.size());
        SideRead& read = sides[s == LimitSide::Upper ? 0 : 1];
        if (rest.empty()) {
            for (LineSource source : {LineSource::None, LineSource::Table, LineSource::Trace})
                if (value == sourceName(source)) {
                    read.line.source = source;
                    return true;
                }
            return false;
        }
        if (rest == "Trace") {
            const auto t = wholeInt(value);
            // A number out of range is refused, not clamped, so the trace set before stays.
            if (!t || *t < 1 || *t > kStoredTraces) return false;
            read.line.trace = *t;
            return true;
        }
        if (rest == "Offset") {
            const auto db = wholeNumber(value);
            if (!db || std::fabs(*db) > kLimitLevelMax) return false;
            read.line.offsetDb = *db;
            return true;
        }
        if (rest == "Point") {
            const auto p = pointOf(value);
            // One point too many counts as a bad point: the side loses its table instead of
            // keeping a shortened one.
            if (!p || read.points.size() >= kLimitPointsMax) {
                read.pointsBad = true;
                return false;
            }
            read.points.push_back(*p);
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace

std::string writeLimitSetupText(const LimitSetup& setup) {
    std::string t;
    auto line = [&t](std::string_view key, std::string_view value) {
        t.append(key).append("=").append(value).append("\r\n");
    };
    line("Interpolation", setup.interpolation == Interpolation::Linear ? "Linear" : "LogFrequency");
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const LineSetup& l = setup.side(s);
        const std::string side(sideKey(s));
        line(side, sourceName(l.source));
        // Clamped into the range take accepts, so the reader does not refuse the line.
        line(side + "Trace", std::to_string(std::clamp(l.trace, 1, kStoredTraces)));
        line(side + "Offset", exactLevelText(l.offsetDb));
        // Points are written whatever the source is, so a table is kept while its side follows a
        // trace or is switched off.
        for (const LimitPoint& p : l.table.points())
            line(side + "Point", exactDecimalText(p.frequencyHz) + "," + exactLevelText(p.level));
    }
    return t;
}

LimitSetupText readLimitSetupText(std::string_view text) {
    LimitSetupText result;
    SideRead sides[2];
    Interpolation how = Interpolation::Linear;
    readKeyValueLines(
        text.substr(0, std::min(text.size(), kLimitSetupReadMax)),
        [&](std::string_view key, std::string_view value) { return take(key, value, how, sides); },
        result.ignored);
    result.setup.interpolation = how;
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        SideRead& read = sides[s == LimitSide::Upper ? 0 : 1];
        // Skipped after a bad point, which leaves the table as LineSetup starts it. The points are
        // moved out, so read.points is not to be used after this.
        if (!read.pointsBad) read.line.table = LimitLine(std::move(read.points));
        // Has to follow the table's assignment. Only a Table side falls back to None here; a Trace
        // side needs no points and stays as read.
        if (read.line.source == LineSource::Table && read.line.table.empty())
            read.line.source = LineSource::None;
        result.setup.side(s) = std::move(read.line);
    }
    return result;
}

std::string LimitSetupFile::filePath() const {
    return pathInFolder(folder_, kLimitSetupFileName);
}

LimitSetupText LimitSetupFile::read() const {
    const std::string path = filePath();
    if (path.empty()) return {};
    const std::optional<std::string> bytes = readFileStart(path, kLimitSetupReadMax);
    // An unknown folder and a file that cannot be read look the same to the caller: default lines
    // and nothing ignored.
    if (!bytes) return {};
    return readLimitSetupText(*bytes);
}

bool LimitSetupFile::write(const LimitSetup& setup, std::string* why) const {
    const std::string path = filePath();
    if (path.empty()) {
        if (why) *why = "The program's folder is not known.";
        return false;
    }
    // Gathered locally because why may be null. The caller's text is set only on failure and left
    // alone on success.
    std::string reason;
    if (replaceFile(path, writeLimitSetupText(setup), &reason)) return true;
    if (why) *why = path + ": " + reason;
    return false;
}

}  // namespace rfv
