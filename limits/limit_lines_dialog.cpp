/*
 * Holds the edited limit setup as text and turns it back into numbers on export or confirmation.
 * The constructor and the import fill the rows of each side through show; tableOf parses them with
 * typedNumber and builds the line. Problems come back as a message for the user, and an empty
 * result means success. result_ starts as the setup given and is replaced once confirm finds no
 * problem, so a refused entry leaves it as it was.
 */
#include "limits/limit_lines_dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "display/trace_set.h"
#include "model/number_text.h"

namespace rfv {

namespace {

constexpr int kFirstDecimals = 4;  // as the readouts show a frequency
constexpr int kLastDecimals = 9;

std::string sideTitle(LimitSide s) {
    return s == LimitSide::Upper ? "Upper line" : "Lower line";
}

}  // namespace

LimitLinesDialog::LimitLinesDialog(const LimitSetup& current)
    : interpolation_(current.interpolation), result_(current) {
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const LineSetup& line = current.side(s);
        Side& shown = side(s);
        shown.source = line.source;
        shown.trace = line.trace;
        shown.offset = exactLevelText(line.offsetDb);
        show(s, line.table);
    }
}

void LimitLinesDialog::show(LimitSide s, const LimitLine& table) {
    std::vector<Row>& rows = side(s).rows;
    rows.clear();
    for (const LimitPoint& p : table.points())
        rows.push_back({frequencyText(p.frequencyHz), exactLevelText(p.level)});
}

std::string LimitLinesDialog::frequencyText(double hz) {
    // Takes the fewest decimals whose text typedNumber reads back as the same double, so showing
    // and confirming a table does not move its points. In GHz, 1000000050 Hz needs eight decimals:
    // 1.00000005. If nine do not suffice, the plain number of Hz is shown.
    for (int decimals = kFirstDecimals; decimals <= kLastDecimals; ++decimals) {
        const FormattedNumber t = formatEngineering(hz, decimals, kAutoPrefix);
        if (t.ok && typedNumber(t.text) == hz) return t.text;
    }
    return exactDecimalText(hz);
}

std::optional<double> LimitLinesDialog::typedNumber(std::string_view text) {
    text = trimmedField(text);
    // from_chars accepts a minus sign but no plus, so a typed "+3" loses its sign first.
    if (text.starts_with('+')) text.remove_prefix(1);
    const char* first = text.data();
    const char* end = first + text.size();
    double v = 0;
    const auto r = std::from_chars(first, end, v);
    // from_chars also reads "inf" and "nan", hence the test for a finite value.
    if (r.ec != std::errc{} || !std::isfinite(v)) return std::nullopt;
    const std::string_view number(first, static_cast<std::size_t>(r.ptr - first));
    std::string_view rest =
        trimmedField(std::string_view(r.ptr, static_cast<std::size_t>(end - r.ptr)));
    const std::optional<int> exponent =
        rest.empty() ? std::nullopt : prefixLetterExponent(rest.front());
    if (exponent) rest.remove_prefix(1);
    // Only a unit's letters may follow ("Hz", "dBm", "dBuV/m").
    for (char c : rest)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/')) return std::nullopt;
    if (!exponent) return v;
    // The prefix shifts the decimal text itself, so that 1.005G is 1005000000 exactly.
    if (number.find_first_of("eE") != std::string_view::npos) return v * std::pow(10.0, *exponent);
    // With an exponent of 9, "1.005" becomes "1.005e9" here. A number that already has an exponent
    // cannot take a second one, which is why it was multiplied above.
    std::string scaled(number);
    scaled.append("e").append(std::to_string(*exponent));
    double shifted = 0;
    const auto s = std::from_chars(scaled.data(), scaled.data() + scaled.size(), shifted);
    if (s.ec != std::errc{} || !std::isfinite(shifted)) return std::nullopt;
    return shifted;
}

std::optional<std::string> LimitLinesDialog::tableOf(LimitSide s, LimitLine& out) const {
    const std::string title = sideTitle(s);
    std::vector<LimitPoint> points;
    const std::vector<Row>& rows = side(s).rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string_view hz = trimmedField(rows[r].frequency);
        const std::string_view level = trimmedField(rows[r].level);
        // Empty rows are passed over but still counted, so the row number in a message is the one
        // in the table.
        if (hz.empty() && level.empty()) continue;
        const std::string where = title + ", row " + std::to_string(r + 1) + ": ";
        if (hz.empty()) return where + "no frequency";
        if (level.empty()) return where + "no level";
        const std::optional<double> f = typedNumber(hz);
        if (!f) return where + "the frequency \"" + std::string(hz) + "\" is not a number";
        const std::optional<double> l = typedNumber(level);
        if (!l) return where + "the level \"" + std::string(level) + "\" is not a number";
        const LimitPoint p{*f, *l};
        if (const auto problem = limitPointProblem(p)) return where + *problem;
        points.push_back(p);
    }
    if (points.empty()) return title + ": the table holds no point";
    if (points.size() > kLimitPointsMax)
        return title + ": more than " + std::to_string(kLimitPointsMax) + " points";
    // out is written here, after the checks, so on a problem the caller's line stays as it was.
    out = LimitLine(std::move(points));
    return std::nullopt;
}

std::optional<std::string> LimitLinesDialog::importFile(const std::string& path) {
    return take(readLimitFile(path));
}

std::optional<std::string> LimitLinesDialog::importText(std::string_view text,
                                                        LimitFileFormat format) {
    return take(format == LimitFileFormat::Csv ? readLimitCsv(text) : readLimitJson(text));
}

std::optional<std::string> LimitLinesDialog::take(const LimitFileRead& read) {
    if (!read.ok()) return read.error;
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const LimitLine& line = read.lines.side(s);
        // An import replaces both sides, a stored trace included: a line the file leaves empty
        // becomes None. The side's trace number and offset stay.
        side(s).source = line.empty() ? LineSource::None : LineSource::Table;
        show(s, line);
    }
    return std::nullopt;
}

std::optional<std::string> LimitLinesDialog::exportFile(const std::string& path) const {
    LimitLines lines;
    bool any = false;
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        // A side that takes its line from a stored trace is left empty in the file, even if it
        // still has rows.
        if (side(s).source != LineSource::Table) continue;
        if (auto problem = tableOf(s, lines.side(s))) return problem;
        any = true;
    }
    if (!any) return "There is no table of points to export.";
    std::string why;
    if (!writeLimitFile(path, lines, &why)) return path + " could not be written: " + why;
    return std::nullopt;
}

std::optional<std::string> LimitLinesDialog::confirm() {
    LimitSetup setup;
    setup.interpolation = interpolation_;
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const Side& shown = side(s);
        LineSetup& line = setup.side(s);
        line.source = shown.source;
        line.trace = std::clamp(shown.trace, 1, kStoredTraces);
        const std::string_view offset = trimmedField(shown.offset);
        // An empty offset keeps the default of 0 dB; a typed one is clamped, so 900 becomes 500.
        if (!offset.empty()) {
            const std::optional<double> db = typedNumber(offset);
            if (!db)
                return sideTitle(s) + ": the offset \"" + std::string(offset) +
                       "\" is not a number";
            line.offsetDb = std::clamp(*db, -kLimitLevelMax, kLimitLevelMax);
        }
        // A side that is no table keeps its rows for later only when they read.
        std::optional<std::string> problem = tableOf(s, line.table);
        // With another source the problem is dropped and line.table stays empty, since tableOf
        // fills it on success alone.
        if (problem && shown.source == LineSource::Table) return problem;
    }
    result_ = setup;
    return std::nullopt;
}

}  // namespace rfv
