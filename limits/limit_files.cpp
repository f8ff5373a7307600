/*
 * Turns the text of a limit file into an upper and a lower line of points in dBm, and such lines
 * back into text, as CSV or JSON. The path's ending picks the format; the bytes then go through
 * the CSV loop or the one-pass JSON reader, which check each point with limitPointProblem before a
 * side's points go to LimitLine for sorting. Reading stops at the first error, and a result with
 * an error carries no lines. Both writers share the decimal formatting, so a number in a file
 * reads back as the same double.
 */
#include "limits/limit_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "display/level_units.h"
#include "files/file_io.h"

namespace rfv {

namespace {

constexpr std::string_view kCsvHeader = "line,frequency_hz,level";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

// The mark is dropped before positions are counted, so it neither shifts the columns of the first
// line nor becomes part of the first CSV header field.
std::string_view withoutByteOrderMark(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::string_view sideName(LimitSide s) {
    return s == LimitSide::Upper ? "upper" : "lower";
}

// A piece of the file inside an error message: at most 40 bytes, control
// characters shown as '?'.
std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string q = "\"";
    for (char c : text.substr(0, kShown))
        q += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (text.size() > kShown) q += "...";
    return q + "\"";
}

// A number that is the whole of the text, in the C locale.
std::optional<double> wholeNumber(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit: for "47O" it reads 47 and leaves
    // r.ptr at the O, so the comparison with end rejects the text. It skips no blanks, which is
    // why fields trims them first. It does take "inf" and "nan", which limitPointProblem turns
    // down later.
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc{} || r.ptr != end || text.empty()) return std::nullopt;
    return v;
}

// Readers ask this right after adding a point, so a line of exactly kLimitPointsMax points passes
// and the next point stops the reading. Without it the LimitLine constructor would cut off the
// surplus without a word.
bool tooManyPoints(const std::vector<LimitPoint>& points) {
    return points.size() > kLimitPointsMax;
}

std::string tooManyPointsText(LimitSide s) {
    return "the " + std::string(sideName(s)) + " line has more than " +
           std::to_string(kLimitPointsMax) + " points";
}

// --- CSV ---------------------------------------------------------------

std::vector<std::string_view> fields(std::string_view line) {
    // The views point into the caller's text and are valid no longer than it. Each comma
    // separates, there is no quoting, and empty fields count: "upper,,5" and "upper,5," both give
    // three fields.
    std::vector<std::string_view> out;
    for (;;) {
        const auto comma = line.find(',');
        out.push_back(trimmedField(line.substr(0, comma)));
        if (comma == std::string_view::npos) return out;
        line.remove_prefix(comma + 1);
    }
}

// --- JSON --------------------------------------------------------------

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(withoutByteOrderMark(text)) {}

    LimitFileRead read() {
        LimitFileRead out;
        std::array<std::vector<LimitPoint>, 2> points;  // upper, lower
        std::array<bool, 3> seen{};                     // unit, upper, lower
        std::string unit;
        std::size_t unitAt = 0;
        // The unit may stand after the points it applies to, so levels are converted in finish,
        // once the whole object has been read.
        if (readObject(unit, unitAt, points, seen)) finish(unit, unitAt, points, seen, out);
        if (!error_.empty()) out = LimitFileRead{{}, error_};
        return out;
    }

private:
    bool readObject(std::string& unit, std::size_t& unitAt,
                    std::array<std::vector<LimitPoint>, 2>& points, std::array<bool, 3>& seen) {
        skipSpace();
        if (atEnd()) return fail("the file is empty");
        if (!expect('{', "expected '{' to start the file")) return false;
        skipSpace();
        if (peek() == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            skipSpace();
            // The start of the key is kept because at_ has moved past it by the time the key turns
            // out to be unknown or repeated, and the error has to point at the key.
            const std::size_t keyAt = at_;
            std::string key;
            if (!readString(key, "a key")) return false;
            skipSpace();
            if (!expect(':', "expected ':' after the key")) return false;
            skipSpace();
            // The slot indexes seen, and a line's slot less one indexes points: "lower" is seen[2]
            // and points[1].
            const int slot = key == "unit" ? 0 : key == "upper" ? 1 : key == "lower" ? 2 : -1;
            if (slot < 0)
                return failAt(keyAt, "unknown key " + quoted(key) +
                                         "; a limit file holds \"unit\", \"upper\" and \"lower\"");
            // Testing before the value is read keeps a second "upper" from appending its points to
            // those of the first.
            if (seen[static_cast<std::size_t>(slot)])
                return failAt(keyAt, "the key " + quoted(key) + " appears twice");
            seen[static_cast<std::size_t>(slot)] = true;
            if (slot == 0) {
                unitAt = at_;
                if (!readString(unit, "the unit")) return false;
            } else {
                const LimitSide side = slot == 1 ? LimitSide::Upper : LimitSide::Lower;
                if (!readPoints(points[static_cast<std::size_t>(slot - 1)], side)) return false;
            }
            skipSpace();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            if (!expect('}', "expected ',' or '}' after a value")) return false;
            break;
        }
        skipSpace();
        if (!atEnd()) return fail("unexpected text after the closing '}'");
        return true;
    }

    void finish(const std::string& unit, std::size_t unitAt,
                std::array<std::vector<LimitPoint>, 2>& points, const std::array<bool, 3>& seen,
                LimitFileRead& out) {
        for (std::size_t k = 0; k < seen.size(); ++k) {
            static constexpr std::array<std::string_view, 3> kKeys{"unit", "upper", "lower"};
            if (!seen[k]) {
                fail("the key \"" + std::string(kKeys[k]) + "\" is missing");
                return;
            }
        }
        // Stays empty both for a name that matches no unit in the range and for a unit that
        // dbmToUnit has no constant for; either way the file is refused.
        std::optional<int> toUnit;
        for (int u = UnitDbm; u <= UnitDbv; ++u)
            if (unit == unitName(u)) toUnit = dbmToUnit(u);
        if (!toUnit) {
            failAt(unitAt, "the unit " + quoted(unit) +
                               " cannot be taken into dBm; a limit file is in dBm, dBuV, "
                               "dBmV or dBV");
            return;
        }
        // The constant leads from dBm to the unit, so it is subtracted to go back: with a constant
        // of 107, a level of 57 becomes -50 dBm. This has to happen before the points move into
        // the lines.
        for (auto& side : points)
            for (LimitPoint& p : side) p.level -= *toUnit;
        out.lines.upper = LimitLine(std::move(points[0]));
        out.lines.lower = LimitLine(std::move(points[1]));
    }

    // Reads one line's array and stops behind its ']'. An empty array is a valid line without
    // points. Errors about a point's values refer to its opening '[', not to where the reading
    // stands.
    bool readPoints(std::vector<LimitPoint>& out, LimitSide side) {
        if (!expect('[', "expected '[' to start the points of the line")) return false;
        skipSpace();
        if (peek() == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            skipSpace();
            const std::size_t pointAt = at_;
            LimitPoint p;
            if (!expect('[', "expected '[' to start a point")) return false;
            skipSpace();
            if (!readNumber(p.frequencyHz, "a frequency")) return false;
            skipSpace();
            if (!expect(',', "expected ',' between a point's frequency and level")) return false;
            skipSpace();
            if (!readNumber(p.level, "a level")) return false;
            skipSpace();
            if (!expect(']', "expected ']' after a point's level")) return false;
            if (const auto problem = limitPointProblem(p))
                return failAt(pointAt, std::string(sideName(side)) + " point " +
                                           std::to_string(out.size() + 1) + ": " + *problem);
            out.push_back(p);
            if (tooManyPoints(out)) return failAt(pointAt, tooManyPointsText(side));
            skipSpace();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            return expect(']', "expected ',' or ']' after a point");
        }
    }

    // A string without escapes: the keys and units this file holds need none.
    bool readString(std::string& out, std::string_view what) {
        if (!expect('"', "expected '\"' to start " + std::string(what))) return false;
        // The text starts after the opening quote. An unfinished one is reported at start - 1, the
        // quote itself, since the end of the file would not tell where it began.
        const std::size_t start = at_;
        for (;;) {
            if (atEnd()) return failAt(start - 1, "the file ends inside a text");
            const char c = text_[at_];
            if (c == '"') break;
            if (c == '\\') return fail("escape sequences are not used in a limit file");
            if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a text");
            ++at_;
        }
        out.assign(text_.substr(start, at_ - start));
        ++at_;
        return true;
    }

    // A number in JSON's own form: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber(double& out, std::string_view what) {
        // The form is checked by hand first, because from_chars alone would also take "inf", ".5"
        // or "012". It then converts exactly the characters passed over here.
        const std::size_t start = at_;
        auto digits = [this] {
            const std::size_t from = at_;
            while (!atEnd() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ > from;
        };
        auto bad = [&] { return failAt(start, "expected " + std::string(what) + " (a number)"); };
        if (peek() == '-') ++at_;
        // After a leading 0 no further digit is taken: "012" ends behind the 0, and the caller's
        // expect then fails at the 1.
        if (peek() == '0')
            ++at_;
        else if (!digits())
            return bad();
        if (peek() == '.') {
            ++at_;
            if (!digits()) return bad();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            if (!digits()) return bad();
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        const auto r = std::from_chars(first, last, out);
        if (r.ec == std::errc::result_out_of_range)
            return failAt(start, std::string(what) + " beyond the range of numbers");
        if (r.ec != std::errc{} || r.ptr != last) return bad();
        return true;
    }

    bool expect(char c, const std::string& what) {
        if (peek() != c) return fail(atEnd() ? "the file ends early: " + what : what);
        ++at_;
        return true;
    }
    // Lets callers compare the next character without testing for the end first. A NUL byte in the
    // text looks the same, so expect asks atEnd before it says that the file ends early.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    bool atEnd() const { return at_ >= text_.size(); }
    void skipSpace() {
        while (!atEnd() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' ||
                            text_[at_] == '\n'))
            ++at_;
    }
    bool fail(const std::string& what) { return failAt(at_, what); }
    // Keeps the first error, with its line and column (1-based, in bytes).
    bool failAt(std::size_t at, const std::string& what) {
        // The result is false either way, so callers can return the call itself, and a later
        // failure leaves the first message in place.
        if (!error_.empty()) return false;
        const std::string_view before = text_.substr(0, std::min(at, text_.size()));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t line =
            1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t column =
            before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        error_ =
            "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }

    // A view, not a copy: the text given to the constructor must outlive the reader.
    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

std::string exactDecimalText(double x) {
    // Wide enough for any double in plain decimals.
    std::array<char, 400> buf{};
    // Without a precision, to_chars writes the fewest digits that read back as x, and the fixed
    // format rules out an exponent such as 4.7e+08.
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed);
    if (r.ec != std::errc{}) return "0";
    return std::string(buf.data(), r.ptr);
}

std::string exactLevelText(double level) {
    std::string t = exactDecimalText(level);
    if (t.find('.') == std::string::npos) t += ".0";
    return t;
}

std::string_view trimmedField(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

LimitFileRead readLimitCsv(std::string_view text) {
    text = withoutByteOrderMark(text);
    std::array<std::vector<LimitPoint>, 2> points;  // upper, lower
    bool header = false;
    auto failed = [](std::size_t line, const std::string& what) {
        return LimitFileRead{{}, "line " + std::to_string(line) + ": " + what};
    };
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The text is shortened before any continue, so blank lines and the header advance the
        // loop too. A last line without a newline uses up the rest.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (trimmedField(line).empty()) continue;
        const std::vector<std::string_view> f = fields(line);
        if (!header) {
            // The first line that is not blank has to be the header, in this spelling and letter
            // case; blanks around the names are already trimmed.
            if (f.size() != 3 || f[0] != "line" || f[1] != "frequency_hz" || f[2] != "level")
                return failed(lineNumber, "expected the header \"line,frequency_hz,level\"");
            header = true;
            continue;
        }
        if (f.size() != 3)
            return failed(lineNumber, std::to_string(f.size()) +
                                          (f.size() == 1 ? " field" : " fields") +
                                          "; a row holds line,frequency_hz,level");
        LimitSide side = LimitSide::Upper;
        if (f[0] == "lower")
            side = LimitSide::Lower;
        else if (f[0] != "upper")
            return failed(lineNumber, quoted(f[0]) + " is neither upper nor lower");
        const std::optional<double> hz = wholeNumber(f[1]);
        if (!hz) return failed(lineNumber, "the frequency " + quoted(f[1]) + " is not a number");
        const std::optional<double> level = wholeNumber(f[2]);
        if (!level) return failed(lineNumber, "the level " + quoted(f[2]) + " is not a number");
        const LimitPoint p{*hz, *level};
        if (const auto problem = limitPointProblem(p)) return failed(lineNumber, *problem);
        auto& linePoints = points[side == LimitSide::Upper ? 0 : 1];
        linePoints.push_back(p);
        if (tooManyPoints(linePoints)) return failed(lineNumber, tooManyPointsText(side));
    }
    if (!header)
        return LimitFileRead{
            {}, "the file is empty; it starts with the header " + std::string(kCsvHeader)};
    LimitFileRead out;
    // Rows may come in any order and the two sides may alternate. Each side kept its rows in file
    // order, which the stable sort in LimitLine preserves for the points of a step.
    out.lines.upper = LimitLine(std::move(points[0]));
    out.lines.lower = LimitLine(std::move(points[1]));
    return out;
}

std::string limitCsv(const LimitLines& lines) {
    std::string out(kCsvHeader);
    out += kLineEnd;
    // Points go out in their stored order, so the levels of a step keep their sequence when read
    // back. With both lines empty the header alone remains, which readLimitCsv accepts.
    for (LimitSide side : {LimitSide::Upper, LimitSide::Lower})
        for (const LimitPoint& p : lines.side(side).points()) {
            out += sideName(side);
            out += ',';
            out += exactDecimalText(p.frequencyHz);
            out += ',';
            out += exactLevelText(p.level);
            out += kLineEnd;
        }
    return out;
}

LimitFileRead readLimitJson(std::string_view text) {
    return JsonReader(text).read();
}

std::string limitJson(const LimitLines& lines) {
    std::string out = "{\r\n  \"unit\": \"dBm\",\r\n";
    // Both keys are written even for an empty line, as an empty array, because the reader refuses
    // a file that lacks one.
    for (LimitSide side : {LimitSide::Upper, LimitSide::Lower}) {
        out += "  \"";
        out += sideName(side);
        out += "\": [";
        const auto points = lines.side(side).points();
        for (std::size_t i = 0; i < points.size(); ++i) {
            out += i == 0 ? "\r\n    [" : ",\r\n    [";
            out += exactDecimalText(points[i].frequencyHz);
            out += ", ";
            out += exactLevelText(points[i].level);
            out += ']';
        }
        out += points.empty() ? "]" : "\r\n  ]";
        out += side == LimitSide::Upper ? ",\r\n" : "\r\n";
    }
    out += "}\r\n";
    return out;
}

std::optional<LimitFileFormat> limitFileFormatOf(std::string_view path) {
    auto endsWith = [path](std::string_view ending) {
        if (path.size() < ending.size()) return false;
        const std::string_view tail = path.substr(path.size() - ending.size());
        for (std::size_t i = 0; i < ending.size(); ++i) {
            char c = tail[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != ending[i]) return false;
        }
        return true;
    };
    if (endsWith(".csv")) return LimitFileFormat::Csv;
    if (endsWith(".json")) return LimitFileFormat::Json;
    return std::nullopt;
}

LimitFileRead readLimitFile(const std::string& path) {
    const std::optional<LimitFileFormat> format = limitFileFormatOf(path);
    if (!format) return {{}, path + ": a limit file ends in .csv or .json"};
    // Cleared so that an error left by an earlier call is not reported as this one's. If the
    // failure sets none, EIO stands in.
    errno = 0;
    // One byte more than the limit is asked for: a file of exactly 4194304 bytes passes, and a
    // single further byte is enough to tell that it is too large.
    const std::optional<std::string> bytes = readFileStart(path, kLimitFileMaxBytes + 1);
    if (!bytes) return {{}, path + ": " + std::strerror(errno != 0 ? errno : EIO)};
    if (bytes->size() > kLimitFileMaxBytes)
        return {{}, path + ": the file is larger than a limit file can be (4 MB)"};
    LimitFileRead read =
        *format == LimitFileFormat::Csv ? readLimitCsv(*bytes) : readLimitJson(*bytes);
    if (!read.ok()) read.error = path + ": " + read.error;
    return read;
}

bool writeLimitFile(const std::string& path, const LimitLines& lines, std::string* why) {
    const std::optional<LimitFileFormat> format = limitFileFormatOf(path);
    // An unknown ending is settled before replaceFile is called, so a file already at that path
    // stays as it was.
    if (!format) {
        if (why) *why = "a limit file ends in .csv or .json";
        return false;
    }
    return replaceFile(path, *format == LimitFileFormat::Csv ? limitCsv(lines) : limitJson(lines),
                       why);
}

}  // namespace rfv
