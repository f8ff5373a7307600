/*
 * Turns the name and value pairs of a parsed command line into one filled-in set of capture
 * options, or into the text of the first refusal. The pairs go into a map, which catches repeats,
 * and are then checked in a fixed order: source, baud rate, stop condition, output, hold, limits.
 * Small strict parsers handle the numbers, and tables hold the format names and the options that
 * belong to one kind of run. The file system is only asked at the end, whether the output is also
 * an input. A run with a window takes the short check at the bottom instead.
 */
#include "headless/capture_options.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

#include "limits/limit_files.h"
#include "model/printable_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

// Refused in a run with a window. Options that both kinds of run take, such as device and baud,
// stand in neither this list nor the next.
constexpr std::array kHeadlessOnly{"sweeps", "duration", "out",           "format",
                                   "hold",   "limits",   "from-recording"};
constexpr std::array kWindowOnly{"screenshot", "screenshot-delay"};

struct Format {
    std::string_view name;
    CaptureFormat format;
};
// Read in both directions, from name to format and back. The refusals about --format spell the
// names out themselves, so a new entry means changing those texts too.
constexpr std::array<Format, 4> kFormats{{{"csv", CaptureFormat::Csv},
                                          {"mhzcsv", CaptureFormat::MhzCsv},
                                          {"wsm", CaptureFormat::Wsm},
                                          {"rfvrec", CaptureFormat::Recording}}};

// The value comes from the command line, so it is made printable first: a line break in it would
// split the one-line refusal.
std::string quoted(std::string_view value) {
    return "\"" + printableText(value) + "\"";
}

// The whole text must be digits: from_chars takes no blank or sign for an unsigned type, and the
// end check refuses "12x". Empty text and a number beyond 64 bits give nothing, while "007" gives
// 7.
std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Digits with at most one point between them; no sign, exponent or blank.
std::optional<double> plainDecimal(std::string_view text) {
    // Checked before from_chars, which would itself accept "-1", "inf" and "nan". So "2" and "1.5"
    // pass, but ".5", "5." and "1.2.3" do not.
    const bool digitsAndPoint = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.';
    });
    if (!digitsAndPoint || std::count(text.begin(), text.end(), '.') > 1 || text.front() == '.' ||
        text.back() == '.')
        return std::nullopt;
    double x = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(x))
        return std::nullopt;
    return x;
}

// Two names of one file (a link, another path to it); false while either is
// not there.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // An inode number is unique only within one file system, so the device must match too. An
    // output not yet created makes stat fail, which counts as a different file.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Writes averageCount only when it returns Average, so max, min and a refused text leave the
// caller's default. "avg:16" sets 16. The range is tested in 64 bits before the cast, so a huge
// count cannot wrap into it.
std::optional<HoldKind> holdKindOf(std::string_view text, int& averageCount) {
    if (text == "max") return HoldKind::Max;
    if (text == "min") return HoldKind::Min;
    constexpr std::string_view kAverage = "avg:";
    if (!text.starts_with(kAverage)) return std::nullopt;
    const std::optional<std::uint64_t> n = wholeNumber(text.substr(kAverage.size()));
    if (!n || *n < std::uint64_t{SweepHolds::kAverageMin} ||
        *n > std::uint64_t{SweepHolds::kAverageMax})
        return std::nullopt;
    averageCount = static_cast<int>(*n);
    return HoldKind::Average;
}

}  // namespace

std::string_view captureFormatName(CaptureFormat format) {
    for (const Format& f : kFormats)
        if (f.format == format) return f.name;
    return {};
}

CaptureOptionsRead readCaptureOptions(const GivenCommandLine& line) {
    CaptureOptionsRead read;
    // Returns a copy of read with only the error set. The options are stored in read at the very
    // end, so a refusal never carries half-filled ones.
    const auto refuse = [&read](std::string why) {
        read.error = std::move(why);
        return read;
    };
    if (!line.parseError.empty()) return refuse(line.parseError);
    if (!line.positional.empty())
        return refuse("unexpected argument " + quoted(line.positional.front()));

    std::map<std::string, std::string> given;
    for (const auto& [name, value] : line.options) {
        if (std::find(kWindowOnly.begin(), kWindowOnly.end(), name) != kWindowOnly.end())
            return refuse("--" + name + " is for the window, not for --headless");
        if (!given.emplace(name, value).second) return refuse("--" + name + " is given twice");
    }
    // Null means not given, which differs from given with an empty value. The pointers stay good
    // because the map no longer changes from here on.
    const auto value = [&given](const char* name) -> const std::string* {
        const auto it = given.find(name);
        return it == given.end() ? nullptr : &it->second;
    };

    CaptureOptions o;
    const std::string* device = value("device");
    const std::string* recording = value("from-recording");
    if (device && recording) return refuse("--device and --from-recording exclude each other");
    if (!device && !recording)
        return refuse("--headless needs --device PATH or --from-recording FILE");
    if (device) {
        if (device->empty()) return refuse("--device names no device");
        o.device = *device;
    } else {
        if (recording->empty()) return refuse("--from-recording names no file");
        o.recording = *recording;
    }
    if (const std::string* baud = value("baud")) {
        if (recording) return refuse("--baud is for a device, not for --from-recording");
        const std::optional<std::uint64_t> rate = wholeNumber(*baud);
        // What is kept is the rate's position in the table, not the rate. Text that is no number
        // matches no entry and so ends in the same refusal as an unlisted rate.
        const auto* found =
            std::find_if(baudRateValues.begin(), baudRateValues.end(),
                         [&rate](int r) { return rate && *rate == std::uint64_t(r); });
        if (found == baudRateValues.end())
            return refuse("unsupported baud rate " + printableText(*baud));
        o.baudIndex = static_cast<int>(found - baudRateValues.begin());
    }

    const std::string* sweeps = value("sweeps");
    const std::string* duration = value("duration");
    if (sweeps && duration) return refuse("--sweeps and --duration exclude each other");
    // A recording ends by itself and needs no stop condition; a device does.
    if (!sweeps && !duration && device)
        return refuse("--headless needs --sweeps N or --duration S");
    if (sweeps) {
        const std::optional<std::uint64_t> n = wholeNumber(*sweeps);
        if (!n || *n < 1 || *n > kMaxCaptureSweeps)
            return refuse("--sweeps takes a whole number from 1 to " +
                          std::to_string(kMaxCaptureSweeps) + ", not " + quoted(*sweeps));
        o.sweeps = *n;
    }
    if (duration) {
        const std::optional<double> s = plainDecimal(*duration);
        // The bounds let 0.5 through but not 0. The limit is written out in the message, so it
        // must change together with kMaxCaptureSeconds.
        if (!s || *s <= 0 || *s > kMaxCaptureSeconds)
            return refuse("--duration takes seconds, more than 0 and at most 2000000, not " +
                          quoted(*duration));
        o.durationSeconds = *s;
    }

    const std::string* out = value("out");
    if (!out) return refuse("--headless needs --out FILE");
    if (out->empty()) return refuse("--out names no file");
    o.out = *out;
    const std::string* format = value("format");
    if (!format) return refuse("--headless needs --format csv, mhzcsv, wsm or rfvrec");
    const auto* chosen = std::find_if(kFormats.begin(), kFormats.end(),
                                      [format](const Format& f) { return f.name == *format; });
    if (chosen == kFormats.end())
        return refuse("--format takes csv, mhzcsv, wsm or rfvrec, not " + quoted(*format));
    o.format = chosen->format;

    if (const std::string* hold = value("hold")) {
        // An empty result here means a refused text, whereas a hold left empty without --hold
        // means that every sweep is written.
        o.hold = holdKindOf(*hold, o.averageCount);
        if (!o.hold)
            return refuse("--hold takes max, min or avg:N with N from 2 to 256, not " +
                          quoted(*hold));
    }
    if (const std::string* limits = value("limits")) {
        if (!limitFileFormatOf(*limits))
            return refuse("--limits takes a limit file ending in .csv or .json, not " +
                          quoted(*limits));
        o.limits = *limits;
    }
    // The file written must not be one that is read.
    if (!o.recording.empty() && sameFile(o.out, o.recording))
        return refuse("--out names the recording that --from-recording reads");
    if (!o.limits.empty() && sameFile(o.out, o.limits))
        return refuse("--out names the limit file that --limits reads");
    read.options = std::move(o);
    return read;
}

// Names the first such option in the order given: with device, sweeps and out, the refusal is
// about --sweeps.
std::string headlessOnlyOptionProblem(const GivenCommandLine& line) {
    for (const auto& [name, value] : line.options)
        if (std::find(kHeadlessOnly.begin(), kHeadlessOnly.end(), name) != kHeadlessOnly.end())
            return "--" + name + " is for --headless";
    return {};
}

}  // namespace rfv
