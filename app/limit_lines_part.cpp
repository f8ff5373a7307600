#include "app/limit_lines_part.h"

#include <cmath>
#include <vector>

#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "display/graph_geometry.h"
#include "display/trace_plotter.h"
#include "limits/limit_lines_dialog.h"

namespace rfv {

namespace {

// 0x00BBGGRR: the upper line red, the lower one blue.
constexpr Colour kUpperLineColour = 0x0000FF;
constexpr Colour kLowerLineColour = 0xFF8000;

int plotOf(LimitSide s) {
    return s == LimitSide::Upper ? GraphControl::kUpperLimitPlot : GraphControl::kLowerLimitPlot;
}

// The same curve, a gap matching a gap.
bool sameCurve(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

}  // namespace

LimitLinesPart::LimitLinesPart(ViewContext& ctx, CRFV520View& view, const TracePlotter& plotter)
    : ctx_(ctx), view_(view), plotter_(plotter) {}

void LimitLinesPart::onLimitLines() {
    LimitLinesDialog dialog(setup_);
    if (!ctx_.dialogs.limitLines(dialog)) return;
    setSetup(dialog.result());
}

void LimitLinesPart::setSetup(const LimitSetup& setup) {
    setup_ = setup;
    liveTraceDrawn();
}

void LimitLinesPart::onMarkerToWorst() {
    if (!last_.judged()) return;
    const GraphGeometry g = graphGeometry(ctx_.settings, ctx_.options.model, ctx_.display.zoom);
    const std::optional<double> x = g.positionOfFrequency(last_.worstFrequencyHz);
    if (!x) return;
    ctx_.graph.setCursorX(1, g.clampX(*x));
    view_.refreshMarkerReadouts();
}

bool LimitLinesPart::anyLine() const {
    return setup_.upper.source != LineSource::None || setup_.lower.source != LineSource::None;
}

LimitLines LimitLinesPart::resolvedLines(int unit, std::string* why) const {
    LimitLines lines;
    lines.interpolation = setup_.interpolation;
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const LineSetup& line = setup_.side(s);
        if (line.source == LineSource::Table) lines.side(s) = line.table;
        if (line.source != LineSource::Trace) continue;
        const std::vector<double> levels = plotter_.pointLevels(line.trace);
        if (levels.empty()) {
            if (why) *why = "stored trace " + std::to_string(line.trace) + " holds no trace";
            continue;
        }
        const SweepAxis axis = sweepAxis(ctx_.settings.centerFrequency,
                                         hzPerPoint(ctx_.options.model, ctx_.settings.span),
                                         static_cast<int>(levels.size()));
        const LevelSweep trace{axis.startHz, axis.stepHz, levels, unit};
        if (auto taken = lineFromSweep(trace, line.offsetDb)) lines.side(s) = std::move(*taken);
    }
    return lines;
}

void LimitLinesPart::liveTraceDrawn() {
    const int unit = unitOfSettings(ctx_.settings);
    std::string emptyTrace;
    const LimitLines lines = resolvedLines(unit, &emptyTrace);
    // Without lines, or without a trace yet, there is nothing to tell.
    const std::vector<double> levels = anyLine() ? plotter_.pointLevels(0) : std::vector<double>{};
    if (levels.empty()) {
        last_ = LimitCheck{};
        status_.clear();
    } else {
        const SweepAxis axis = sweepAxis(ctx_.settings.centerFrequency,
                                         hzPerPoint(ctx_.options.model, ctx_.settings.span),
                                         static_cast<int>(levels.size()));
        judge(LevelSweep{axis.startHz, axis.stepHz, levels, unit}, lines, emptyTrace);
    }
    drawLines(lines, unit);
}

void LimitLinesPart::check(const LevelSweep& sweep) {
    std::string emptyTrace;
    const LimitLines lines = resolvedLines(sweep.unit, &emptyTrace);
    judge(sweep, lines, emptyTrace);
}

void LimitLinesPart::judge(const LevelSweep& sweep, const LimitLines& lines,
                           const std::string& emptyTrace) {
    if (anyLine() && !dbmToUnit(sweep.unit)) {
        // A stored trace in such a unit gives no line either; the unit says why.
        last_ = LimitCheck{LimitVerdict::UnitNotConvertible, sweep.unit};
    } else {
        last_ = checker_.check(sweep, lines);
    }
    status_ = limitStatusText(last_);
    if (last_.verdict == LimitVerdict::NoLines && !emptyTrace.empty())
        status_ = "Limits not checked: " + emptyTrace;
}

void LimitLinesPart::drawLines(const LimitLines& lines, int unit) {
    GraphControl& graph = ctx_.graph;
    const GraphGeometry g = graphGeometry(ctx_.settings, ctx_.options.model, ctx_.display.zoom);
    const std::optional<int> shift = dbmToUnit(unit);
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const LimitLine& line = lines.side(s);
        std::vector<double> y;
        if (shift && !g.zeroSpan && !line.empty()) {
            const int n = g.visiblePoints();
            y.resize(static_cast<std::size_t>(n) + 1);
            for (int x = 0; x <= n; ++x) {
                const std::optional<double> level =
                    line.levelAt(g.frequencyAt(x), s, lines.interpolation);
                y[static_cast<std::size_t>(x)] = level ? *level + *shift : NAN;
            }
        }
        const int plot = plotOf(s);
        if (!y.empty())
            graph.setPlotColour(plot, s == LimitSide::Upper ? kUpperLineColour : kLowerLineColour);
        if (!sameCurve(graph.plot(plot).y, y)) graph.setPlotData(plot, std::move(y));
    }
}

}  // namespace rfv
