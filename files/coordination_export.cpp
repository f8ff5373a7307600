/*
 * Writes a level sweep as CSV text in two layouts, one in MHz and one in kHz with header lines.
 * Both take their rows from exportPoints(), which converts to dBm, drops unusable points and sorts
 * by frequency, so the layouts differ in text alone. A refusal travels back as an empty optional
 * with the reason in why, and no file is then written.
 */
#include "files/coordination_export.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "files/file_io.h"
#include "model/number_text.h"

namespace rfv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

struct ExportPoint {
    std::int64_t hz;
    double dbm;
};

// The sweep's delivered points in dBm, by ascending frequency, to the Hz.
std::optional<std::vector<ExportPoint>> exportPoints(const LevelSweep& sweep, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<std::vector<ExportPoint>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // The shift is what the unit adds to a dBm value, so it is subtracted below; a unit without
    // one is refused.
    const std::optional<int> shift = dbmToUnit(sweep.unit);
    if (!shift)
        return refuse("the sweep is in " + std::string(unitName(sweep.unit)) +
                      ", which cannot be taken into dBm");
    if (!std::isfinite(sweep.startHz) || !std::isfinite(sweep.stepHz) || sweep.stepHz == 0)
        return refuse("the sweep has no frequency axis");
    std::vector<ExportPoint> points;
    points.reserve(sweep.levels.size());
    const std::size_t n = sweep.levels.size();
    for (std::size_t k = 0; k < n; ++k) {
        // A falling sweep is read from its end: with three points and a negative step, i runs 2,
        // 1, 0.
        const std::size_t i = sweep.stepHz > 0 ? k : n - 1 - k;
        const double level = sweep.levels[i];
        const double f = sweep.frequencyAt(i);
        // Far beyond any instrument; such a point cannot stand for a frequency.
        if (!std::isfinite(level) || !(std::fabs(f) < 1e18)) continue;
        // The 1e18 limit above keeps the rounded Hz within 64 bits.
        points.push_back({std::llround(f), level - *shift});
    }
    if (points.empty()) return refuse("the sweep holds no delivered point");
    return points;
}

// hz / 10^decimals in plain decimals, exactly: 470125000 Hz, 6 -> "470.125000".
std::string scaledHz(std::int64_t hz, int decimals) {
    std::uint64_t unit = 1;
    for (int d = 0; d < decimals; ++d) unit *= 10;
    const bool negative = hz < 0;
    // Negating as unsigned also works for the lowest 64-bit value, whose magnitude does not fit
    // the signed type.
    const std::uint64_t a = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(hz)
                                     : static_cast<std::uint64_t>(hz);
    std::string fraction = std::to_string(a % unit);
    // Restores leading zeros lost in the remainder: 470005 Hz with 3 decimals leaves "5", padded
    // to "005". decimals must be at least 1.
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(a / unit) + "." + fraction;
}

std::string levelText(double dbm) {
    std::string t = formatFixed(dbm, 2);
    // A small negative level such as -0.004 rounds to "-0.00"; the sign is dropped.
    return t == "-0.00" ? "0.00" : t;
}

bool written(const std::string& path, const std::optional<std::string>& text, std::string* why) {
    // Without text the file is not touched, and why keeps the reason set while the text was built.
    return text && replaceFile(path, *text, why);
}

}  // namespace

std::string wsmDateTime(const std::tm& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::optional<std::string> mhzCsvText(const LevelSweep& sweep, std::string* why) {
    const auto points = exportPoints(sweep, why);
    if (!points) return std::nullopt;
    std::string out;
    out.reserve(points->size() * 20);
    for (const ExportPoint& p : *points) {
        out += scaledHz(p.hz, 6);
        out += ',';
        out += levelText(p.dbm);
        out += kLineEnd;
    }
    return out;
}

std::optional<std::string> wsmCsvText(const LevelSweep& sweep, const WsmHeader& header,
                                      std::string* why) {
    const auto points = exportPoints(sweep, why);
    if (!points) return std::nullopt;
    std::string out;
    out.reserve(128 + points->size() * 24);
    out.append("Receiver;").append(header.receiver).append(kLineEnd);
    out.append("Date/Time;").append(header.dateTime).append(kLineEnd);
    out.append("RFUnit;dBm").append(kLineEnd);
    // The points are in ascending order and never empty here, so front and back are the lowest and
    // highest exported frequencies, which may be narrower than the sweep if points were dropped.
    out.append("Frequency Range [kHz];")
        .append(scaledHz(points->front().hz, 3))
        .append(";")
        .append(scaledHz(points->back().hz, 3))
        .append(kLineEnd);
    for (const ExportPoint& p : *points) {
        out += scaledHz(p.hz, 3);
        // The doubled separator leaves an empty field between frequency and level.
        out += ";;";
        out += levelText(p.dbm);
        out += kLineEnd;
    }
    return out;
}

bool writeMhzCsv(const std::string& path, const LevelSweep& sweep, std::string* why) {
    return written(path, mhzCsvText(sweep, why), why);
}

bool writeWsmCsv(const std::string& path, const LevelSweep& sweep, const WsmHeader& header,
                 std::string* why) {
    return written(path, wsmCsvText(sweep, header, why), why);
}

}  // namespace rfv
