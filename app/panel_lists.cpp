/*
 * Shapes the control panel's lists to fit the settings, the model and the measuring function.
 * Span, RBW and sweep time are kept as list positions, so adding or removing an item can change
 * what a stored number means; the rules correct the items and the selection together. They start
 * from what a list holds at the moment and can therefore run repeatedly. Two of them also write to
 * the settings: the model rule may lower the span and send it, and the sweep-time rule may raise
 * the sweep time.
 */
#include "app/panel_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "model/control_ids.h"
#include "app/view_context.h"
#include "model/model_table.h"
#include "model/number_text.h"

namespace rfv {

namespace {

constexpr int kSpanCommand = 101;
constexpr int kLastCommonSpan = 13;  // 2G
constexpr int kMeasurementFc = 6;

constexpr std::array<std::string_view, 7> kRbwItems{"3k", "10k", "30k", "100k", "300k", "1M", "3M"};
constexpr std::array<std::string_view, 7> kRbwItemsE{"3k",   "*9k", "30k", "*120k",
                                                     "300k", "1M",  "3M"};
constexpr std::array<std::string_view, 8> kSweepItems{"10ms", "30ms", "0.1s", "0.3s",
                                                      "1s",   "3s",   "10s",  "30s"};
constexpr std::array<std::string_view, 11> kNumberItems{"2",   "4",   "8",   "16",   "32", "64",
                                                        "128", "256", "512", "1024", "**"};
// Position of the item that stands for a hold count of 0.
constexpr int kNumberEndless = 10;      // "**"
constexpr int kNumberAverageItems = 8;  // up to "256"

// Goes by the item's text, because its position depends on what was added or removed before. An
// absent item is no error.
void removeIfPresent(FormModel& form, int id, std::string_view item) {
    int pos = form.findItem(id, item);
    if (pos >= 0) form.removeItem(id, pos);
}

// Floor of log2 for a positive count, else 0.
int log2Floor(int v) {
    // Halves the value until 1 is left: 256 takes eight steps, and so does 300. Zero and negative
    // values never enter the loop.
    int n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

// Puts the list back to its eleven items when an Average left it short.
void restoreNumberItems(FormModel& form) {
    // The Average rule removes the last three items together, so adding the missing ones in order
    // gives them back positions 8, 9 and 10.
    for (int pos = kNumberAverageItems; pos < static_cast<int>(kNumberItems.size()); ++pos)
        if (form.findItem(NumberList, kNumberItems[static_cast<std::size_t>(pos)]) < 0)
            form.addItem(NumberList, kNumberItems[static_cast<std::size_t>(pos)]);
}

void selectHoldCount(FormModel& form, int count) {
    restoreNumberItems(form);
    form.setEnabled(NumberList, true);
    // The items are powers of two starting at 2, so the position is log2 minus 1: 64 gives 6 - 1 =
    // 5. A count of 1 is raised to position 0, and 4096 is held at position 9, "1024".
    if (count == 0)
        form.select(NumberList, kNumberEndless);
    else
        form.select(NumberList, std::clamp(log2Floor(count) - 1, 0, kNumberEndless - 1));
}

}  // namespace

int attenuatorForReference(int level) {
    // Each band has its own offset: -40 to -36 gives 1 to 5, -35 to -16 gives 1 to 20, and -15
    // upward counts from 0. The 255 is a mark and must not be used as a number.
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
    // The sum is rounded, also away from zero below it: -10 + 0.5 = -9.5 gives -10.
    return static_cast<int>(std::lround(s.referenceLevel + s.referenceOffset));
}

void applyModelLists(ViewContext& ctx) {
    FormModel& form = ctx.form;
    AnalyzerSettings& s = ctx.settings;
    const int model = ctx.options.model;

    // Positions past this one differ between models, because "5G" goes in before "FULL". The span
    // is lowered before the list changes, so that the old number can not select another span.
    if (s.span > kLastCommonSpan) {
        s.span = kLastCommonSpan;
        ctx.sendCommand(kSpanCommand);
    }

    if (model == kModelKva730) {
        // "FULL" is taken out and added again after "5G" so that it stays last; a second run
        // leaves the same list.
        removeIfPresent(form, SpanList, "FULL");
        if (form.findItem(SpanList, "5G") < 0) form.addItem(SpanList, "5G");
        form.addItem(SpanList, "FULL");
    } else {
        removeIfPresent(form, SpanList, "5G");
    }
    form.select(SpanList, s.span);

    // The selection is kept by position across the rebuild. Both tables have seven items, so it
    // stays in range, but its text may change: position 1 is "10k" in one and "*9k" in the other.
    const int rbwSelected = form.selected(RbwList);
    form.clearItems(RbwList);
    if (model == kModelKva710E) {
        if (form.findItem(DetectionList, "QP") < 0) form.addItem(DetectionList, "QP");
        if (form.findItem(DetectionList, "AV") < 0) form.addItem(DetectionList, "AV");
        for (auto item : kRbwItemsE) form.addItem(RbwList, item);
    } else {
        removeIfPresent(form, DetectionList, "AV");
        removeIfPresent(form, DetectionList, "QP");
        // Taking out "AV" or "QP" may leave nothing selected; the first item then takes over.
        if (form.selected(DetectionList) < 0) form.select(DetectionList, 0);
        for (auto item : kRbwItems) form.addItem(RbwList, item);
    }
    form.select(RbwList, rbwSelected);
}

void applyNumberListRule(FormModel& form, const AnalyzerSettings& s) {
    switch (s.calculation) {
        case 1:
            selectHoldCount(form, s.maxHoldCount);
            break;
        case 2:
            selectHoldCount(form, s.minHoldCount);
            break;
        case 3: {
            form.setEnabled(NumberList, true);
            // Here the position stops at 7, "256": a count of 100 gives 6 - 1 = 5, "64", and 1000
            // is cut to 8 - 1 = 7. Counts below 2 give -1, which is raised to 0. The items removed
            // next all lie behind the selected one.
            int pos = std::min(log2Floor(s.averageCount), kNumberAverageItems) - 1;
            form.select(NumberList, std::max(pos, 0));
            removeIfPresent(form, NumberList, "**");
            removeIfPresent(form, NumberList, "1024");
            removeIfPresent(form, NumberList, "512");
            break;
        }
        default:
            restoreNumberItems(form);
            form.select(NumberList, kNumberEndless);
            form.setEnabled(NumberList, false);
            break;
    }
}

int sweepItemsLeftOut(const AnalyzerSettings& s, const AppOptions& o) {
    // Tested before the span, so this function leaves out two items even at the FULL span, which
    // alone would leave out one.
    if (s.measurementMode == kMeasurementFc) return 2;
    const ModelRow* row = findModel(o.model);
    if (!row) row = &kModelTable[0];
    if (s.span == row->fullSpanIndex()) return 1;
    if (o.model == kModelKva730 && s.span == kModelTable[kModelKva730].fullSpanIndex() - 1)
        return 1;
    return 0;
}

void applySweepTimeListRule(FormModel& form, AnalyzerSettings& s, const AppOptions& o) {
    const int k = sweepItemsLeftOut(s, o);
    const int count = form.itemCount(SweepTimeList);
    const int full = static_cast<int>(kSweepItems.size());
    // The length alone tells which items are missing, because this rule takes them only from the
    // front: seven items mean that "10ms" is out.
    int missing = full - count;
    if (missing < 0 || missing > 2) {
        // Not a list this rule made: build it afresh.
        form.clearItems(SweepTimeList);
        for (auto item : kSweepItems) form.addItem(SweepTimeList, item);
        missing = 0;
    }
    // At most one of the two loops runs. Going from two missing to none inserts "30ms" and then
    // "10ms", each at the front, which restores the order.
    for (; missing < k; ++missing) form.removeItem(SweepTimeList, 0);
    for (; missing > k; --missing)
        form.insertItem(SweepTimeList, 0, kSweepItems[static_cast<std::size_t>(missing - 1)]);

    // The sweep time counts in the full list, so the position is less by k. With k = 2, a sweep
    // time of 1 is raised to 2 and selects position 0, "0.1s".
    if (s.sweepTime < k) s.sweepTime = k;
    form.select(SweepTimeList, s.sweepTime - k);

    const ModelRow* row = findModel(o.model);
    if (!row) row = &kModelTable[0];
    form.setEnabled(CenterEdit, s.span != row->fullSpanIndex());
}

}  // namespace rfv
