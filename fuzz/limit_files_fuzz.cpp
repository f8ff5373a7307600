// The limit line readers on any file, CSV and JSON alike: what one of them
// takes, written by either writer and read again, gives the same lines and
// the same text once more; every point's frequency reads back from the text
// the Limit Lines dialog shows it as; and the check of a sweep against the
// lines counts no more failing points than it judged.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "limits/limit_check.h"
#include "limits/limit_files.h"
#include "limits/limit_lines_dialog.h"

using namespace rfv;

namespace {

void sameLines(const LimitLines& a, const LimitLines& b) {
    if (!(a.upper == b.upper) || !(a.lower == b.lower)) fuzz::propertyFailed();
}

void checkWritten(const LimitLines& lines) {
    for (auto [write, read] :
         {std::pair{&limitCsv, &readLimitCsv}, std::pair{&limitJson, &readLimitJson}}) {
        const std::string text = write(lines);
        const LimitFileRead again = read(text);
        if (!again.ok()) fuzz::propertyFailed();
        sameLines(lines, again.lines);
        if (write(again.lines) != text) fuzz::propertyFailed();
    }
}

void checkDialogTexts(const LimitLine& line) {
    for (const LimitPoint& p : line.points())
        if (LimitLinesDialog::typedNumber(LimitLinesDialog::frequencyText(p.frequencyHz)) !=
            p.frequencyHz)
            fuzz::propertyFailed();
}

void checkSweep(LimitLines lines, int unit) {
    std::vector<double> levels(1001);
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = i % 97 == 0 ? NAN : -100 + static_cast<double>(i % 200);
    const LevelSweep sweep{1e3, 1e6, levels, unit};
    for (Interpolation how : {Interpolation::Linear, Interpolation::LogFrequency}) {
        lines.interpolation = how;
        const LimitCheck r = checkLimits(sweep, lines);
        if (r.failingPoints > r.judgedPoints || r.judgedPoints > 1001) fuzz::propertyFailed();
        if (r.judged() && !std::isfinite(r.worstExcessDb)) fuzz::propertyFailed();
        limitStatusText(r);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int unit = in.choose(6);
    const std::string_view text = in.rest();
    for (const LimitFileRead& r : {readLimitCsv(text), readLimitJson(text)}) {
        if (!r.ok()) {
            if (!r.lines.empty()) fuzz::propertyFailed();
            continue;
        }
        checkWritten(r.lines);
        checkDialogTexts(r.lines.upper);
        checkDialogTexts(r.lines.lower);
        checkSweep(r.lines, unit);
    }
    return 0;
}
