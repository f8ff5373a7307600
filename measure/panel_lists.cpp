/*
 * Brings the control panel's lists in line with the settings, and converts between list positions
 * and setting values. Items are looked up by text and only missing or surplus ones are touched,
 * except in the RBW list, which is emptied and refilled. applyPanelListRules runs the span,
 * sweep-time and Number rules in one go, while applyModelListItems handles what depends on the
 * model alone. Two rules also write to the settings: a sweep time or detection that the list no
 * longer offers is replaced there, so list and setting agree.
 */
#include "measure/panel_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "model/control_ids.h"
#include "model/model_table.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr int kLastCommonSpan = 13;  // 2G
constexpr int kDetectionQp = 3;

// Both RBW tables have seven entries, so a position carries over between models: position 1 is
// "10k" here and "*9k" in the other.
constexpr std::array<std::string_view, 7> kRbwItems{"3k", "10k", "30k", "100k", "300k", "1M", "3M"};
constexpr std::array<std::string_view, 7> kRbwItemsE{"3k",   "*9k", "30k", "*120k",
                                                     "300k", "1M",  "3M"};
constexpr std::array<std::string_view, 8> kSweepItems{"10ms", "30ms", "0.1s", "0.3s",
                                                      "1s",   "3s",   "10s",  "30s"};
// Item i stands for 2^(i+1), up to "1024" at 9; the selection code computes positions from that.
constexpr std::array<std::string_view, 11> kNumberItems{"2",   "4",   "8",   "16",   "32", "64",
                                                        "128", "256", "512", "1024", "**"};
constexpr int kNumberEndless = 10;      // "**"
constexpr int kNumberAverageItems = 8;  // up to "256"

void removeIfPresent(FormModel& form, int id, std::string_view item) {
    // Searches afresh after each removal because positions shift, and goes on until duplicates are
    // gone too.
    for (int pos = form.findItem(id, item); pos >= 0; pos = form.findItem(id, item))
        form.removeItem(id, pos);
}

// Floor of log2 for a positive count, else 0.
int log2Floor(int v) {
    int n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

// Puts the list back to its eleven items when an Average left it short.
void restoreNumberItems(FormModel& form) {
    // Only the tail can be missing, so appending in table order restores the positions.
    for (int pos = kNumberAverageItems; pos < static_cast<int>(kNumberItems.size()); ++pos)
        if (form.findItem(NumberList, kNumberItems[static_cast<std::size_t>(pos)]) < 0)
            form.addItem(NumberList, kNumberItems[static_cast<std::size_t>(pos)]);
}

// The full list must be back before selecting, since positions up to 10 are used. A count of 0
// means endless. Otherwise 8 gives log2 3, position 2, "8"; a count of 1 would give -1 and is
// raised to 0, "2".
void selectHoldCount(FormModel& form, int count) {
    restoreNumberItems(form);
    if (count == 0)
        form.select(NumberList, kNumberEndless);
    else
        form.select(NumberList, std::clamp(log2Floor(count) - 1, 0, kNumberEndless - 1));
}

void applySpanItems(FormModel& form, const AnalyzerSettings& s, int model) {
    if (model == kModelKva730) {
        if (form.findItem(SpanList, "5G") < 0) {
            // FULL goes first so that "5G" lands at position 14, right behind "2G"; FULL is
            // appended again below unless the mode is FC. The order matters because s.span is used
            // directly as the position.
            removeIfPresent(form, SpanList, "FULL");
            form.insertItem(SpanList, std::min(form.itemCount(SpanList), kLastCommonSpan + 1),
                            "5G");
        }
    } else {
        removeIfPresent(form, SpanList, "5G");
    }
    if (s.measurementMode == MeasFc)
        removeIfPresent(form, SpanList, "FULL");
    else if (form.findItem(SpanList, "FULL") < 0)
        form.addItem(SpanList, "FULL");
    form.select(SpanList, s.span);
}

// Leaves out the first k items. Going from k = 2 back to 0 inserts "10ms" at 0 and then "30ms" at
// 1, ahead of the items that stayed.
void applySweepItems(FormModel& form, AnalyzerSettings& s, const AppOptions& o) {
    const int k = sweepItemsLeftOut(s, o);
    const int all = static_cast<int>(kSweepItems.size());
    for (int i = 0; i < k; ++i)
        removeIfPresent(form, SweepTimeList, kSweepItems[static_cast<std::size_t>(i)]);
    // Items offered before i are all in the list by now, in their order.
    for (int i = k; i < all; ++i)
        if (form.findItem(SweepTimeList, kSweepItems[static_cast<std::size_t>(i)]) < 0)
            form.insertItem(SweepTimeList, std::min(i - k, form.itemCount(SweepTimeList)),
                            kSweepItems[static_cast<std::size_t>(i)]);
    // With k = 1 a sweep time of 0 becomes 1, "30ms", which then stands at position 0.
    if (s.sweepTime < k) s.sweepTime = k;
    form.select(SweepTimeList, sweepTimePosition(form, s.sweepTime));
}

}  // namespace

// Three bands, each restarting the count: -40 gives 1 and -36 gives 5, -35 gives 1 and -16 gives
// 20, -15 gives 0 and 10 gives 25.
int attenuatorForReference(int level) {
    if (level < -40) return 255;
    if (level <= -36) return level + 41;
    if (level <= -16) return level + 36;
    return level + 15;
}

std::string attenuatorText(int level) {
    int a = attenuatorForReference(level);
    return a == 255 ? std::string("S/W AMP") : formatInteger(a, 0);
}

int roundedReference(const AnalyzerSettings& s) {
    return static_cast<int>(std::lround(s.referenceLevel + s.referenceOffset));
}

int fullSpanIndex(int model) {
    const ModelRow* row = findModel(model);
    // An unknown model is treated as the first row of the table.
    return (row ? *row : kModelTable[0]).fullSpanIndex();
}

void applyModelListItems(FormModel& form, AnalyzerSettings& s, int model) {
    // Clearing the list would lose the selection, so it is read beforehand and put back at the
    // end.
    const int rbwSelected = form.selected(RbwList);
    form.clearItems(RbwList);
    if (model == kModelKva710E) {
        // QP is added before AV, which keeps the two in the order of their detection values.
        if (form.findItem(DetectionList, "QP") < 0) form.addItem(DetectionList, "QP");
        if (form.findItem(DetectionList, "AV") < 0) form.addItem(DetectionList, "AV");
        for (auto item : kRbwItemsE) form.addItem(RbwList, item);
    } else {
        removeIfPresent(form, DetectionList, "AV");
        removeIfPresent(form, DetectionList, "QP");
        // The model cannot detect QP or AV: the setting must not claim it.
        if (s.detection >= kDetectionQp) s.detection = 0;
        for (auto item : kRbwItems) form.addItem(RbwList, item);
    }
    form.select(DetectionList, s.detection);
    // Falls back to the first item when the setting matched no position.
    if (form.selected(DetectionList) < 0) form.select(DetectionList, 0);
    form.select(RbwList, rbwSelected);
}

void applyNumberItems(FormModel& form, const AnalyzerSettings& s) {
    switch (s.calculation) {
        case CalcMax:
            selectHoldCount(form, s.maxHoldCount);
            break;
        case CalcMin:
            selectHoldCount(form, s.minHoldCount);
            break;
        case CalcAve: {
            removeIfPresent(form, NumberList, "**");
            removeIfPresent(form, NumberList, "1024");
            removeIfPresent(form, NumberList, "512");
            // Average ends at "256", position 7: a count of 1000 has log2 9, is limited to 8 and
            // selects 7. A count of 1 or less selects "2".
            int pos = std::min(log2Floor(s.averageCount), kNumberAverageItems) - 1;
            form.select(NumberList, std::max(pos, 0));
            break;
        }
        default:
            restoreNumberItems(form);
            form.select(NumberList, kNumberEndless);
            break;
    }
}

void applyNumberListRule(FormModel& form, const AnalyzerSettings& s) {
    applyNumberItems(form, s);
    const int c = s.calculation;
    form.setEnabled(NumberList, c == CalcMax || c == CalcMin || c == CalcAve);
}

int sweepItemsLeftOut(const AnalyzerSettings& s, const AppOptions& o) {
    // FC is tested first, so it leaves out two items whatever the span is.
    if (s.measurementMode == MeasFc) return 2;
    const int full = fullSpanIndex(o.model);
    if (s.span == full) return 1;
    // On this model the span just below FULL, "5G", also loses the first item.
    if (o.model == kModelKva730 && s.span == full - 1) return 1;
    return 0;
}

void applyPanelListRules(FormModel& form, AnalyzerSettings& s, const AppOptions& o) {
    applySpanItems(form, s, o.model);
    applySweepItems(form, s, o);
    applyNumberItems(form, s);
    form.setEnabled(CenterEdit, s.span != fullSpanIndex(o.model));
}

int sweepTimeAt(const FormModel& form, int position) {
    if (position < 0 || position >= form.itemCount(SweepTimeList)) return -1;
    const std::string item = form.item(SweepTimeList, position);
    // Goes by the text because positions shift when leading items are left out: with "10ms" gone,
    // position 0 reads "30ms" and yields 1.
    for (std::size_t i = 0; i < kSweepItems.size(); ++i)
        if (item == kSweepItems[i]) return static_cast<int>(i);
    return -1;
}

int sweepTimePosition(const FormModel& form, int sweepTime) {
    if (sweepTime < 0 || sweepTime >= static_cast<int>(kSweepItems.size())) return -1;
    return form.findItem(SweepTimeList, kSweepItems[static_cast<std::size_t>(sweepTime)]);
}

}  // namespace rfv
