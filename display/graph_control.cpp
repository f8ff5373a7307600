/*
 * Stores the state of plots, axes and cursors and tells one listener what changed. A setter checks
 * the number, stores, then calls the listener directly, so the listener already reads the new
 * state. Numbers count from 1 and index the arrays as they are; element 0 is never written by a
 * setter and is what plot, axis and cursor return for a bad number. A drag by the user comes in
 * through userDragCursor, which raises a second event besides the listener's.
 */
#include "display/graph_control.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/number_text.h"

namespace rfv {

namespace {
bool validPlot(int n) { return n >= 1 && n <= GraphControl::kAllPlots; }
bool validCursor(int n) { return n >= 1 && n <= GraphControl::kCursors; }
bool validAxis(int n) { return n == GraphControl::AxisX || n == GraphControl::AxisY; }
}  // namespace

void GraphControl::notify(Change c, int index) {
    if (listener_) listener_(c, index);
}

void GraphControl::setPlotData(int n, std::vector<double> y) {
    if (!validPlot(n)) return;
    plots_[static_cast<std::size_t>(n)].y = std::move(y);
    notify(Change::Plot, n);
}
void GraphControl::setPlotVisible(int n, bool on) {
    if (!validPlot(n) || plots_[n].visible == on) return;
    plots_[n].visible = on;
    notify(Change::Plot, n);
}
void GraphControl::setPlotEnabled(int n, bool on) {
    if (!validPlot(n) || plots_[n].enabled == on) return;
    plots_[n].enabled = on;
    notify(Change::Plot, n);
}
void GraphControl::setPlotColour(int n, Colour c) {
    // hasColour is part of the test, so giving colour 0 to a plot that has none yet still counts
    // as a change.
    if (!validPlot(n) || (plots_[n].hasColour && plots_[n].colour == c)) return;
    plots_[n].hasColour = true;
    plots_[n].colour = c;
    notify(Change::Plot, n);
}
const GraphControl::Plot& GraphControl::plot(int n) const {
    return plots_[validPlot(n) ? static_cast<std::size_t>(n) : 0];
}

void GraphControl::setRange(int a, double minimum, double maximum) {
    // Both ends move under one notification; setMinimum followed by setMaximum would show the
    // listener a range half changed.
    if (!validAxis(a) || (axes_[a].minimum == minimum && axes_[a].maximum == maximum)) return;
    axes_[a].minimum = minimum;
    axes_[a].maximum = maximum;
    notify(Change::Axis, a);
}
void GraphControl::setMajorInterval(int a, double interval) {
    if (!validAxis(a) || axes_[a].majorInterval == interval) return;
    axes_[a].majorInterval = interval;
    notify(Change::Axis, a);
}
void GraphControl::setMaximum(int a, double v) {
    if (!validAxis(a) || axes_[a].maximum == v) return;
    axes_[a].maximum = v;
    notify(Change::Axis, a);
}
void GraphControl::setMinimum(int a, double v) {
    if (!validAxis(a) || axes_[a].minimum == v) return;
    axes_[a].minimum = v;
    notify(Change::Axis, a);
}
double GraphControl::maximum(int a) const { return validAxis(a) ? axes_[a].maximum : 0; }
double GraphControl::minimum(int a) const { return validAxis(a) ? axes_[a].minimum : 0; }
void GraphControl::setGridColour(int a, Colour c) {
    if (!validAxis(a) || axes_[a].gridColour == c) return;
    axes_[a].gridColour = c;
    notify(Change::Axis, a);
}
const GraphControl::AxisState& GraphControl::axis(int a) const {
    return axes_[validAxis(a) ? static_cast<std::size_t>(a) : 0];
}

void GraphControl::setXLabels(const XLabels& labels) {
    if (labels == xLabels_) return;
    xLabels_ = labels;
    notify(Change::Axis, AxisX);
}

void GraphControl::setCursorX(int n, double x) {
    if (!validCursor(n) || cursors_[n].x == x) return;
    cursors_[n].x = x;
    notify(Change::Cursor, n);
}
double GraphControl::cursorX(int n) const { return validCursor(n) ? cursors_[n].x : 0; }
// Worked out at each call, so the level follows new data in plot 1 even while the cursor stays
// where it is.
double GraphControl::cursorY(int n) const { return validCursor(n) ? levelAt(cursors_[n].x) : 0; }
void GraphControl::setCursorVisible(int n, bool on) {
    if (!validCursor(n) || cursors_[n].visible == on) return;
    cursors_[n].visible = on;
    notify(Change::Cursor, n);
}
void GraphControl::setCursorEnabled(int n, bool on) {
    if (!validCursor(n) || cursors_[n].enabled == on) return;
    cursors_[n].enabled = on;
    notify(Change::Cursor, n);
}
void GraphControl::setCursorColour(int n, Colour c) {
    if (!validCursor(n) || cursors_[n].colour == c) return;
    cursors_[n].colour = c;
    notify(Change::Cursor, n);
}
const GraphControl::Cursor& GraphControl::cursor(int n) const {
    return cursors_[validCursor(n) ? static_cast<std::size_t>(n) : 0];
}

void GraphControl::setBackgroundColour(Colour c) {
    if (background_ == c) return;
    background_ = c;
    notify(Change::Background, 0);
}

void GraphControl::replacePlot(int n, const Plot& p) {
    if (!validPlot(n) || plots_[n] == p) return;
    plots_[n] = p;
    notify(Change::Plot, n);
}
void GraphControl::replaceAxis(int a, const AxisState& s) {
    if (!validAxis(a) || axes_[a] == s) return;
    axes_[a] = s;
    notify(Change::Axis, a);
}
void GraphControl::replaceCursor(int n, const Cursor& c) {
    if (!validCursor(n) || cursors_[n] == c) return;
    cursors_[n] = c;
    notify(Change::Cursor, n);
}

double GraphControl::levelAt(double x) const {
    const auto& y = plots_[1].y;
    // NaN would pass both comparisons below and reach the cast to an index.
    if (y.empty() || std::isnan(x)) return 0;
    if (x <= 0) return y.front();
    double last = static_cast<double>(y.size() - 1);
    // Returning here keeps i + 1 inside the curve. With a single point last is 0, so no X gets
    // past this line.
    if (x >= last) return y.back();
    auto i = static_cast<std::size_t>(std::floor(x));
    double f = x - static_cast<double>(i);
    // For y = 10, 20, 40 and x = 1.5: i = 1, f = 0.5, level 20 + 20 * 0.5 = 30.
    return y[i] + (y[i + 1] - y[i]) * f;
}

void GraphControl::userDragCursor(int n, double x, bool tracking) {
    if (!validCursor(n) || !cursors_[n].enabled) return;
    const auto& ax = axes_[AxisX];
    // A drag is held within the X axis's range, whereas setCursorX stores the X it is given.
    cursors_[n].x = std::clamp(x, ax.minimum, ax.maximum);
    notify(Change::Cursor, n);
    // The handler gets the X after clamping, not the one the pointer asked for.
    if (cursorChanged_) cursorChanged_(n, cursors_[n].x, cursorY(n), tracking);
}

std::string xTickLabel(const GraphControl::XLabels& labels, double x, double interval) {
    if (!labels.set) {
        // "%g", with a '.' whatever the locale.
        char buf[32];
        // Six significant digits, as "%g" gives; interval plays no part in these labels.
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 6);
        return r.ec == std::errc{} ? std::string(buf, r.ptr) : std::string("0");
    }
    const double value = labels.origin + x * labels.perPoint;
    const double step = std::abs(interval * labels.perPoint);
    const char* unit = labels.time ? "s" : "";
    // Sums of steps leave noise where the value should be 0.
    if (!std::isfinite(value) || std::abs(value) <= step * 1e-6) return std::string("0") + unit;
    // The power of 1000 for the prefix: 995e6 has log10 8.998, a third of it is 2.999, floor gives
    // 2. Rounding down matters below 1: 0.005 gives -0.77 and so -1, which reads as 5 thousandths.
    const int prefix =
        std::clamp(static_cast<int>(std::floor(std::log10(std::abs(value)) / 3)), -4, 4);
    int decimals = 0;
    if (step > 0) {
        const double inPrefix = step / std::pow(1000.0, prefix);
        // A step of 50e3 at prefix 2 is 0.05; -log10 is 1.30, so 2 decimals. The 1e-9 stops
        // rounding noise from adding a decimal when the step is a power of ten, so 0.01 gives 2
        // and not 3.
        decimals = static_cast<int>(std::ceil(-std::log10(inPrefix) - 1e-9));
    }
    // Steps of one whole prefix unit or more give 0 or fewer decimals, raised to 1 here; the
    // trimming below drops that digit again if it is 0.
    std::string text = formatEngineering(value, std::clamp(decimals, 1, 6), prefix).text;
    // "995.000M" reads "995M", "1.0050G" reads "1.005G".
    const auto point = text.find('.');
    if (point != std::string::npos) {
        std::size_t end = point + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // Only the digits after the point are trimmed, so the prefix behind them stays. In
        // "1.0050G" end is 6 and keep stops at 5, which erases one zero.
        std::size_t keep = end;
        while (keep > point + 1 && text[keep - 1] == '0') --keep;
        // All decimals were zeros, so the point goes as well.
        if (keep == point + 1) keep = point;
        text.erase(keep, end - keep);
    }
    return text + unit;
}

}  // namespace rfv
