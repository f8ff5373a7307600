#pragma once
// The capture without a window as the command line asks for it: where the
// sweeps come from (a device or a recording), when it stops, what it writes
// and what it checks. Every option is checked here, before anything is
// opened; a refusal says what is wrong in one line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/sweep_holds.h"

namespace rfv {

enum class CaptureFormat { Csv, MhzCsv, Wsm, Recording };

// "csv", "mhzcsv", "wsm", "rfvrec".
std::string_view captureFormatName(CaptureFormat format);

struct CaptureOptions {
    std::string device;     // the instrument's serial device; empty with a recording
    int baudIndex = -1;     // -1: the settings file's rate
    std::string recording;  // the recording read instead of a device
    // When to stop: after this many sweeps, after this many seconds (of the
    // recording's time, for a recording), or (a recording only) at its end.
    std::optional<std::uint64_t> sweeps;
    std::optional<double> durationSeconds;
    std::string out;
    CaptureFormat format = CaptureFormat::Csv;
    // The hold written instead of each sweep.
    std::optional<HoldKind> hold;
    int averageCount = SweepHolds::kAverageDefault;
    std::string limits;  // the limit file; empty without a check
};

// The command line as the parser found it: each option by its name as often
// as it was given, with its value ("" for one that takes none), in order.
struct GivenCommandLine {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> positional;
    std::string parseError;  // the parser's own refusal (an unknown option, a missing value)
};

inline constexpr std::uint64_t kMaxCaptureSweeps = 10'000'000;
inline constexpr double kMaxCaptureSeconds = 2'000'000;  // the longest a timer runs: 23 days

struct CaptureOptionsRead {
    std::optional<CaptureOptions> options;
    std::string error;  // why the command line was refused
};

// The options of --headless, each value in its range, no option twice, none
// of the window's and no two that exclude each other.
CaptureOptionsRead readCaptureOptions(const GivenCommandLine& line);

// For a run with a window: the refusal of an option that only --headless
// takes; empty when there is none.
std::string headlessOnlyOptionProblem(const GivenCommandLine& line);

}  // namespace rfv
