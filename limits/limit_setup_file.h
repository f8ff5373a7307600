#pragma once
// The limit lines in force, kept between runs in RFV520-limits.ini beside the
// settings file (which keeps its 67 lines): both sides with where each comes
// from, their tables and the interpolation. One "Key=value" line each, CR LF
// ended, numbers in the C locale:
//
//   Interpolation=Linear            (or LogFrequency)
//   Upper=Table                     (None, Table or Trace)
//   UpperTrace=1                    (the stored trace a Trace line follows)
//   UpperOffset=0.0                 (dB)
//   UpperPoint=470000000,-50.0      (Hz, dBm; one line a point, in order)
//   Lower=None ...
//
// A line that cannot be used is left out and its key keeps its preset. A
// side whose points cannot all be read has no table: a line with a point
// missing would judge what the user never set, so a Table side without one
// is no line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "limits/limit_line.h"

namespace rfv {

inline constexpr std::string_view kLimitSetupFileName = "RFV520-limits.ini";
// Two full tables fit with room to spare.
inline constexpr std::size_t kLimitSetupReadMax = std::size_t{2} << 20;

std::string writeLimitSetupText(const LimitSetup& setup);
struct LimitSetupText {
    LimitSetup setup;
    std::vector<std::string> ignored;  // lines left out, cut to 200 characters
};
LimitSetupText readLimitSetupText(std::string_view text);

class LimitSetupFile {
public:
    explicit LimitSetupFile(std::string folder) : folder_(std::move(folder)) {}
    std::string filePath() const;
    // No file: the presets (no line).
    LimitSetupText read() const;
    // Replaces the file whole; why tells what failed.
    bool write(const LimitSetup& setup, std::string* why = nullptr) const;

private:
    std::string folder_;
};

}  // namespace rfv
