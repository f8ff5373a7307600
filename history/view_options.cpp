/*
 * Turns the view options into "Key=value" text and back, and loads or stores that text in the
 * given folder. Reading starts from the defaults and lets a usable line overwrite its field, so an
 * absent or partly unusable file still gives a complete set of options. The waterfall settings are
 * clamped both on the way out and on the way in.
 */
#include "history/view_options.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "model/file_read.h"
#include "model/file_replace.h"
#include "model/key_value_text.h"
#include "model/number_text.h"

namespace rfv {

namespace {

// The cast matters where char is signed: the bytes of a UTF-8 name from 0x80 up would otherwise
// compare as negative and be refused.
bool plainText(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

bool readInt(std::string_view v, int& out) {
    int n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    // The number must fill the whole value: "12x" parses as 12 but stops before the end and is
    // refused. On failure out keeps its old value.
    if (r.ec != std::errc{} || r.ptr != v.data() + v.size()) return false;
    out = n;
    return true;
}

bool readDouble(std::string_view v, double& out) {
    double d = 0;
    // With the fixed format "1e2" stops at the e and fails the end check. The isfinite test is
    // needed because from_chars also accepts "inf" and "nan".
    const auto r = std::from_chars(v.data(), v.data() + v.size(), d, std::chars_format::fixed);
    if (r.ec != std::errc{} || r.ptr != v.data() + v.size() || !std::isfinite(d)) return false;
    out = d;
    return true;
}

bool readFlag(std::string_view v, bool& out) {
    if (v == "0" || v == "1") {
        out = v == "1";
        return true;
    }
    return false;
}

}  // namespace

std::string writeViewOptionsText(const ViewOptions& o) {
    const WaterfallSettings w = o.waterfallSettings.clamped();
    std::string t;
    auto line = [&t](std::string_view key, const std::string& value) {
        t.append(key).append("=").append(value).append("\r\n");
    };
    line("MaxHold", o.maxHold ? "1" : "0");
    line("MinHold", o.minHold ? "1" : "0");
    line("Average", o.average ? "1" : "0");
    line("AverageCount", std::to_string(SweepHolds::clampAverageCount(o.averageCount)));
    line("Waterfall", o.waterfall ? "1" : "0");
    line("WaterfallRows", std::to_string(w.rows));
    line("WaterfallRange", w.followReference ? "Follow" : "Manual");
    line("WaterfallTop", formatFixed(w.top, 1));
    line("WaterfallBottom", formatFixed(w.bottom, 1));
    // The palette comes from the clamped settings, so it is a known one and paletteName has a name
    // for it.
    line("Palette", std::string(paletteName(w.palette)));
    // A folder that would break its line is not written.
    if (!o.recordingFolder.empty() && o.recordingFolder.size() <= kFolderNameMax &&
        plainText(o.recordingFolder))
        line("RecordingFolder", o.recordingFolder);
    return t;
}

namespace {

// The value of one key into the options; false for a key or value that
// cannot be used.
bool take(std::string_view key, std::string_view value, ViewOptions& o) {
    WaterfallSettings& w = o.waterfallSettings;
    int n = 0;
    double d = 0;
    if (key == "MaxHold") return readFlag(value, o.maxHold);
    if (key == "MinHold") return readFlag(value, o.minHold);
    if (key == "Average") return readFlag(value, o.average);
    if (key == "Waterfall") return readFlag(value, o.waterfall);
    if (key == "AverageCount") {
        if (!readInt(value, n)) return false;
        o.averageCount = SweepHolds::clampAverageCount(n);
        return true;
    }
    if (key == "WaterfallRows") {
        if (!readInt(value, n)) return false;
        // Stored as read; readViewOptionsText clamps it once the lines are done.
        w.rows = n;
        return true;
    }
    if (key == "WaterfallRange") {
        if (value != "Follow" && value != "Manual") return false;
        w.followReference = value == "Follow";
        return true;
    }
    // An edge is not clamped here because the rule between the two needs both. With the defaults 0
    // and -80, a top of -100 followed by a bottom of -120 is a good pair, but clamping after the
    // first line would push the top up to -79.
    if (key == "WaterfallTop" || key == "WaterfallBottom") {
        if (!readDouble(value, d)) return false;
        (key == "WaterfallTop" ? w.top : w.bottom) = d;
        return true;
    }
    if (key == "Palette") return paletteOfName(value, w.palette);
    if (key == "RecordingFolder") {
        if (value.empty() || value.size() > kFolderNameMax || !plainText(value)) return false;
        o.recordingFolder = std::string(value);
        return true;
    }
    // An unknown key counts as unusable, like a bad value.
    return false;
}

}  // namespace

ViewOptionsText readViewOptionsText(std::string_view text) {
    ViewOptionsText result;
    readKeyValueLines(
        text.substr(0, std::min(text.size(), kViewOptionsReadMax)),
        [&](std::string_view key, std::string_view value) {
            return take(key, value, result.options);
        },
        result.ignored);
    result.options.waterfallSettings = result.options.waterfallSettings.clamped();
    return result;
}

std::string ViewOptionsFile::filePath() const {
    return pathInFolder(folder_, kViewOptionsFileName);
}

ViewOptionsText ViewOptionsFile::read() const {
    const std::string path = filePath();
    // An empty path gives the defaults, just as a file whose bytes cannot be had does below.
    if (path.empty()) return {};
    const std::optional<std::string> bytes = readRegularFileStart(path, kViewOptionsReadMax).bytes;
    if (!bytes) return {};
    return readViewOptionsText(*bytes);
}

bool ViewOptionsFile::write(const ViewOptions& options, std::string* why) const {
    const std::string path = filePath();
    if (path.empty()) {
        if (why) *why = "The program's folder is not known.";
        return false;
    }
    std::string reason;
    if (replaceFileContents(path, std::string_view(writeViewOptionsText(options)), &reason))
        return true;
    // The text is set on failure alone; after a success the caller's string is left as it was.
    if (why) *why = path + ": " + reason;
    return false;
}

}  // namespace rfv
