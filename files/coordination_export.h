#pragma once
// Scan files for frequency-coordination tools: one sweep's levels in dBm by
// ascending frequency, every number with '.' whatever the locale and in full
// (nothing is cut to a field width). CR LF line ends.
//
// "MHz CSV": no header, one line a point, MHz with six decimals and the level
// with two:
//     470.125000,-85.25
// "WSM CSV": four header lines, then one line a point, kHz with three
// decimals, an empty column, the level with two:
//     Receiver;KVA710
//     Date/Time;2024-05-01 12:34:56
//     RFUnit;dBm
//     Frequency Range [kHz];470000.000;790000.000
//     470125.000;;-85.25
// The receiver is the instrument's model, the date and time when the sweep
// was taken (local time, ISO 8601 order), the range the first and the last
// point written.
//
// A point whose level was not delivered (not finite) is left out. A sweep in
// a field-strength unit cannot be taken into dBm and is refused.
#include <ctime>
#include <optional>
#include <string>

#include "display/level_sweep.h"

namespace rfv {

struct WsmHeader {
    std::string receiver;
    std::string dateTime;  // "2024-05-01 12:34:56", see wsmDateTime
};

// "YYYY-MM-DD HH:MM:SS" of a broken-down time.
std::string wsmDateTime(const std::tm& t);

// The file's text, or nothing with the reason in why.
std::optional<std::string> mhzCsvText(const LevelSweep& sweep, std::string* why);
std::optional<std::string> wsmCsvText(const LevelSweep& sweep, const WsmHeader& header,
                                      std::string* why);

// The file replaced whole; false with the reason in why.
bool writeMhzCsv(const std::string& path, const LevelSweep& sweep, std::string* why);
bool writeWsmCsv(const std::string& path, const LevelSweep& sweep, const WsmHeader& header,
                 std::string* why);

}  // namespace rfv
