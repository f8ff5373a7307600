/*
 * Writes sweeps as lines of text, either as CSV or in the rtl_power layout. exportSweeps() fetches
 * a range by number and hands each view to one SweepTextWriter, which appends to the caller's
 * string. Only the CSV path keeps state between sweeps: the shape its last header row was written
 * for.
 */
#include "history/sweep_export.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "history/utc_time.h"

namespace rfv {

namespace {

void appendFixed(std::string& out, double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    out.append(buf, r.ptr);
}

// A frequency in Hz as short as it reads back exactly, never with an exponent.
void appendHz(std::string& out, double hz) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, hz, std::chars_format::fixed);
    out.append(buf, r.ec == std::errc{} ? r.ptr : buf);
}

void appendLevels(std::string& out, const SweepView& s, const char* separator) {
    for (float l : s.levels) {
        out += separator;
        // The separator is already out, so a missing point leaves an empty field and later levels
        // keep their columns.
        if (std::isnan(l)) continue;
        const std::size_t at = out.size();
        // Only the text just added is compared: -0.004 is written as -0.00 and then loses its
        // sign.
        appendFixed(out, l, 2);
        // A level that rounds to nothing reads 0.00, never -0.00.
        if (out.compare(at, std::string::npos, "-0.00") == 0) out.erase(at, 1);
    }
}

}  // namespace

void SweepTextWriter::append(const SweepView& sweep, std::string& out) {
    if (!sweep.valid()) return;
    const SweepShape& shape = *sweep.shape;
    if (format_ == ExportFormat::RtlPower) {
        const UtcParts t = utcParts(sweep.timeUtcMs);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d, %02d:%02d:%02d", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
        const double step = shape.pointStepHz();
        const double low = shape.frequencyOf(0);
        out += stamp;
        out += ", ";
        appendFixed(out, std::round(low), 0);
        out += ", ";
        // The upper edge lies one step past the last point: 3 points from 100 in steps of 10 end
        // at 120, and 130 is written.
        appendFixed(out, std::round(low + step * shape.points), 0);
        out += ", ";
        appendFixed(out, step, 2);
        out += ", 1";
        appendLevels(out, sweep, ", ");
        out += '\n';
        return;
    }
    // The whole shape is compared, so a new reference level brings a header row even with the same
    // frequencies. The shape is copied because the view's pointer may not outlive the next sweep.
    if (!started_ || !(shape_ == shape)) {
        started_ = true;
        shape_ = shape;
        out += "Time (UTC)";
        for (int i = 0; i < shape.points; ++i) {
            out += ',';
            appendHz(out, shape.frequencyOf(i));
        }
        out += "\r\n";
    }
    out += isoUtcText(sweep.timeUtcMs);
    appendLevels(out, sweep, ",");
    out += "\r\n";
}

std::string exportSweeps(const SweepSource& source, std::uint64_t first, std::uint64_t last,
                         ExportFormat format) {
    SweepTextWriter writer(format);
    std::string out;
    for (std::uint64_t id = first; id <= last; ++id) {
        writer.append(source.sweep(id), out);
        // After the largest number ++id would wrap to 0 and the loop would never end.
        if (id == UINT64_MAX) break;
    }
    return out;
}

}  // namespace rfv
