/*
 * Judges the sweep on show, and the holds over it, against an upper and a lower limit line, and
 * draws those lines on the graph. Sweeps, loaded traces, hold changes and a closed replay update
 * the kept state and end in judgeAll(), which rebuilds the checks and the status text from
 * nothing. Drawing is a separate path through liveTraceDrawn(); only new lines trigger both. Each
 * path resolves the setup again, so a line taken from a stored trace follows that trace's present
 * points.
 */
#include "app/limit_lines_part.h"

#include <cmath>
#include <vector>

#include "app/history_part.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "display/graph_geometry.h"
#include "display/trace_plotter.h"
#include "limits/limit_lines_dialog.h"

namespace rfv {

namespace {

// 0x00BBGGRR: the upper line red, the lower one blue.
constexpr Colour kUpperLineColour = 0x0000FF;
// Blue FF, green 80, red 00 in that byte order: a light blue.
constexpr Colour kLowerLineColour = 0xFF8000;

// Indexed by the HoldKind value, so the order here must match that enumeration.
constexpr std::array<const char*, kHoldKinds> kHoldNames{"Max hold", "Min hold", "Average"};

int plotOf(LimitSide s) {
    return s == LimitSide::Upper ? GraphControl::kUpperLimitPlot : GraphControl::kLowerLimitPlot;
}

// The same curve, a gap matching a gap.
bool sameCurve(const std::vector<double>& a, const std::vector<double>& b) {
    // NaN never equals itself, so a plain vector comparison would call any curve with a gap
    // changed at every draw.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

}  // namespace

LimitLinesPart::LimitLinesPart(ViewContext& ctx, CRFV520View& view, const TracePlotter& plotter)
    : ctx_(ctx), view_(view), plotter_(plotter) {}

// Goes through setSetup() and not save(), so starting up writes nothing back.
void LimitLinesPart::start() {
    setSetup(ctx_.settingsStore.readLimitSetup().setup);
}

void LimitLinesPart::onLimitLines() {
    LimitLinesDialog dialog(setup_);
    if (!ctx_.dialogs.limitLines(dialog)) return;
    setSetup(dialog.result());
    save();
}

void LimitLinesPart::save() {
    std::string why;
    if (ctx_.settingsStore.writeLimitSetup(setup_, &why) || saveFailureTold_) return;
    // Said once: every further change would say it again.
    saveFailureTold_ = true;
    ctx_.dialogs.messageBox("The limit lines could not be saved: " + why, "Write error",
                            MessageIcon::Warning);
}

// The setup is stored first because judging and drawing both read it.
void LimitLinesPart::setSetup(const LimitSetup& setup) {
    setup_ = setup;
    judgeAll();
    liveTraceDrawn();
}

void LimitLinesPart::onMarkerToWorst() {
    if (!last_.judged()) return;
    const GraphGeometry g = graphGeometry(ctx_.settings, ctx_.options.model, ctx_.display.zoom);
    const std::optional<double> x = g.positionOfFrequency(last_.worstFrequencyHz);
    if (!x) return;
    // A worst point outside the zoomed window puts the marker at the window's edge. The point
    // comes from the sweep shown, not from a hold.
    ctx_.graph.setCursorX(1, g.clampX(*x));
    view_.refreshMarkerReadouts();
}

// A replayed sweep hides the live one without discarding it; live sweeps arriving meanwhile still
// update live_. The pointer refers to the member itself and is good only until that member is
// reset.
const SweepLevels* LimitLinesPart::shownSweep() const {
    if (replayed_) return &*replayed_;
    return live_ ? &*live_ : nullptr;
}

void LimitLinesPart::sweepShown(const SweepView& sweep, bool replayed) {
    if (!sweep.valid()) return;
    std::optional<SweepLevels>& kept = replayed ? replayed_ : live_;
    // Created once, then refilled in place by later sweeps of the same sort.
    if (!kept) kept.emplace();
    takeSweepLevels(*sweep.shape, sweep.levels, sweep.timeUtcMs, *kept);
    judgeAll();
}

void LimitLinesPart::traceLoaded() {
    SweepLevels loaded =
        drawnTraceLevels(plotter_, ctx_.settings, ctx_.options.model, 0, ctx_.utcNowMs());
    // An empty result keeps the previous sweep and its verdict.
    if (loaded.levels.empty()) return;
    live_ = std::move(loaded);
    judgeAll();
}

void LimitLinesPart::holdsChanged() {
    judgeAll();
}

void LimitLinesPart::replayClosed() {
    // Reset before judging, so that shownSweep() falls back to live_.
    replayed_.reset();
    judgeAll();
}

bool LimitLinesPart::anyLine() const {
    return setup_.upper.source != LineSource::None || setup_.lower.source != LineSource::None;
}

// Leaves a side empty when it has no source, when its stored trace is empty or when the trace
// yields no line. Only the empty trace is reported in why; if both sides have one, the lower
// side's is named.
LimitLines LimitLinesPart::resolvedLines(std::string* why) const {
    LimitLines lines;
    lines.interpolation = setup_.interpolation;
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const LineSetup& line = setup_.side(s);
        if (line.source == LineSource::Table) lines.side(s) = line.table;
        if (line.source != LineSource::Trace) continue;
        const SweepLevels trace =
            drawnTraceLevels(plotter_, ctx_.settings, ctx_.options.model, line.trace, 0);
        if (trace.levels.empty()) {
            if (why) *why = "stored trace " + std::to_string(line.trace) + " holds no trace";
            continue;
        }
        if (auto taken = lineFromSweep(trace.view(), line.offsetDb))
            lines.side(s) = std::move(*taken);
    }
    return lines;
}

LimitCheck LimitLinesPart::judge(const LevelSweep& sweep, const LimitLines& lines) {
    // A stored trace in such a unit gives no line either; the unit says why.
    if (!dbmToUnit(sweep.unit)) return LimitCheck{LimitVerdict::UnitNotConvertible, sweep.unit};
    return checker_.check(sweep, lines);
}

void LimitLinesPart::judgeAll() {
    // Cleared up front, so that a missing sweep, no lines or a skipped hold leaves a default check
    // and not the previous result.
    last_ = LimitCheck{};
    holdChecks_ = {};
    std::string text;
    const SweepLevels* shown = shownSweep();
    if (anyLine() && shown) {
        std::string emptyTrace;
        const LimitLines lines = resolvedLines(&emptyTrace);
        last_ = judge(shown->view(), lines);
        text = limitStatusText(last_);
        // The empty trace is named only when no line at all was left; if the other side still has
        // a line, its verdict stands.
        if (last_.verdict == LimitVerdict::NoLines && !emptyTrace.empty())
            text = "Limits not checked: " + emptyTrace;
        // The holds lie over the sweep shown; each one judged is told after it.
        const SweepHolds& holds = view_.history().holds();
        for (int k = 0; k < kHoldKinds; ++k) {
            const std::span<const float> levels = holds.levels(static_cast<HoldKind>(k));
            if (levels.empty() || !holds.shape()) continue;
            // One buffer serves the holds in turn, so its view must not be kept past this pass of
            // the loop.
            takeSweepLevels(*holds.shape(), levels, 0, holdLevels_);
            LimitCheck& check = holdChecks_[static_cast<std::size_t>(k)];
            check = judge(holdLevels_.view(), lines);
            if (check.judged())
                text.append("   ")
                    .append(kHoldNames[static_cast<std::size_t>(k)])
                    .append(": ")
                    .append(limitStatusText(check));
        }
    }
    status_ = std::move(text);
    // Set even when the text is empty, which removes an old verdict from the status line.
    ctx_.status.setText(StatusField::Limits, status_);
}

void LimitLinesPart::liveTraceDrawn() {
    drawLines(resolvedLines(nullptr), unitOfSettings(ctx_.settings));
}

void LimitLinesPart::drawLines(const LimitLines& lines, int unit) {
    GraphControl& graph = ctx_.graph;
    const GraphGeometry g = graphGeometry(ctx_.settings, ctx_.options.model, ctx_.display.zoom);
    const std::optional<int> shift = dbmToUnit(unit);
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const LimitLine& line = lines.side(s);
        std::vector<double> y;
        // With no shift for the unit, at zero span or without a line, y stays empty, and passing
        // it on below removes the curve drawn earlier.
        if (shift && !g.zeroSpan && !line.empty()) {
            const int n = g.visiblePoints();
            // Both edges of the window get a value, hence one more than n: 1000 visible points
            // need 1001 entries.
            y.resize(static_cast<std::size_t>(n) + 1);
            for (int x = 0; x <= n; ++x) {
                const std::optional<double> level =
                    line.levelAt(g.frequencyAt(x), s, lines.interpolation);
                // The shift moves the limit into the unit on display: with a shift of 107, a limit
                // of -30 is drawn at 77. Where the line has no level, NAN leaves a gap.
                y[static_cast<std::size_t>(x)] = level ? *level + *shift : NAN;
            }
        }
        const int plot = plotOf(s);
        if (!y.empty())
            graph.setPlotColour(plot, s == LimitSide::Upper ? kUpperLineColour : kLowerLineColour);
        // The graph keeps its plots between calls, so an unchanged curve is not handed over again.
        if (!sameCurve(graph.plot(plot).y, y)) graph.setPlotData(plot, std::move(y));
    }
}

}  // namespace rfv
