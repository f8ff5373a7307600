#pragma once
// Limit line files, read and written in the C locale whatever the user's:
//
//   CSV:  line,frequency_hz,level          JSON: {"unit": "dBm",
//         upper,470000000,-50.0                   "upper": [[470000000, -50.0], ...],
//         lower,470000000,-90.0                   "lower": [[470000000, -90.0], ...]}
//
// Frequencies in Hz, levels in dBm. A CSV row names its line, "upper" or
// "lower"; blank lines are skipped. The JSON reader takes exactly this
// shape: one object with the three keys, in any order, each once; "unit" is
// "dBm", or "dBuV", "dBmV" or "dBV", whose levels are taken into dBm. Both
// take an optional UTF-8 byte order mark and LF or CR LF line ends; both
// writers write CR LF, the unit dBm and every number as the shortest decimal
// text that reads back as the same value. The interpolation is not part of
// either file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "limits/limit_line.h"

namespace rfv {

enum class LimitFileFormat { Csv, Json };

struct LimitFileRead {
    LimitLines lines;
    // Empty when the file was read; otherwise where and what went wrong:
    // "line 4: the frequency "47O" is not a number",
    // "line 2, column 14: expected ',' or ']' after a point".
    std::string error;
    bool ok() const { return error.empty(); }
};

LimitFileRead readLimitCsv(std::string_view text);
LimitFileRead readLimitJson(std::string_view text);
std::string limitCsv(const LimitLines& lines);
std::string limitJson(const LimitLines& lines);

// The format a file's name ends in, ".csv" or ".json" in any letter case.
std::optional<LimitFileFormat> limitFileFormatOf(std::string_view path);

// Larger files are refused rather than read.
inline constexpr std::size_t kLimitFileMaxBytes = std::size_t{4} << 20;

// The file by its ending; the error names the file when it cannot be read.
LimitFileRead readLimitFile(const std::string& path);
// Replaces the file whole in the format of its ending; false with the reason
// in why when the name has neither ending or the write failed.
bool writeLimitFile(const std::string& path, const LimitLines& lines, std::string* why);

// x as the shortest plain decimal text that reads back as x ("470000000",
// "-49.99"), with '.' whatever the locale; a level keeps one decimal after a
// whole number ("-50.0").
std::string exactDecimalText(double x);
std::string exactLevelText(double level);

// The text without the blanks and tabs around it.
std::string_view trimmedField(std::string_view text);

}  // namespace rfv
