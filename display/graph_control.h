#pragma once
// The graph component as a model: 11 plots, 2 axes, 11 cursors and colours,
// and the PC's own plots over them (the holds, a waterfall row). The core
// drives it; the desktop draws it and reports dragged cursors back.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/settings.h"

namespace rfv {

class GraphControl {
public:
    static constexpr int kTracePlots = 11;  // 1: live trace, k+1: stored trace k
    // Drawn over the traces, in this order.
    static constexpr int kMaxHoldPlot = 12;
    static constexpr int kMinHoldPlot = 13;
    static constexpr int kAveragePlot = 14;
    static constexpr int kOverlayPlot = 15;  // a waterfall row's sweep, in grey
    static constexpr int kPlots = 15;
    static constexpr int kCursors = 11;  // 1-2 markers, 3-4 zone, 5-11 band lines
    // Plots of the PC's own after the component's eleven, each kind in a
    // range of its own: 21 and 22 the upper and the lower limit line.
    static constexpr int kUpperLimitPlot = 21;
    static constexpr int kLowerLimitPlot = 22;
    static constexpr int kAllPlots = 22;  // the highest plot number
    enum Axis : int { AxisX = 1, AxisY = 2 };

    struct Plot {
        std::vector<double> y;
        bool visible = true;
        bool enabled = true;
        bool hasColour = false;
        Colour colour = 0;
        bool operator==(const Plot&) const = default;
    };
    struct AxisState {
        double minimum = 0;
        double maximum = 1000;
        double majorInterval = 100;
        Colour gridColour = 0x008080;
        bool operator==(const AxisState&) const = default;
    };
    // What the X axis's tick labels read: origin + X x perPoint, a frequency
    // in Hz or a time in seconds. Unset, they read the display point.
    struct XLabels {
        bool set = false;
        double origin = 0;
        double perPoint = 0;
        bool time = false;
        bool operator==(const XLabels&) const = default;
    };
    struct Cursor {
        double x = 0;
        bool visible = false;
        bool enabled = true;
        Colour colour = 0x00FFFF;
        bool operator==(const Cursor&) const = default;
    };

    enum class Change { Plot, Axis, Cursor, Background };
    // index: plot, axis or cursor number (1-based), 0 for the background.
    using Listener = std::function<void(Change, int index)>;
    // Raised when the user drags a cursor: index, X, Y, tracking.
    using CursorChanged = std::function<void(int cursor, double x, double y, bool tracking)>;

    // The markers (cursors 1 and 2) start shown, as the Marker Display menu
    // starts on "Marker 1 and 2"; the other cursors start hidden, and so do
    // the PC's own plots.
    GraphControl() {
        cursors_[1].visible = cursors_[2].visible = true;
        for (int n = kTracePlots + 1; n <= kPlots; ++n) plots_[n].visible = false;
    }

    // Told of each change; a setter that leaves everything as it was (the same
    // range every sweep) tells nothing. New plot data is always a change.
    void setListener(Listener l) { listener_ = std::move(l); }
    void setCursorChangedHandler(CursorChanged h) { cursorChanged_ = std::move(h); }

    // Plots 1 to kAllPlots. Out-of-range numbers are ignored, and read as a
    // neutral value. A Y value that is not a number is a gap in the curve.
    void setPlotData(int plot, std::vector<double> y);
    void setPlotVisible(int plot, bool on);
    void setPlotEnabled(int plot, bool on);
    void setPlotColour(int plot, Colour c);
    const Plot& plot(int plot) const;

    void setRange(int axis, double minimum, double maximum);
    void setMajorInterval(int axis, double interval);
    void setMaximum(int axis, double v);
    void setMinimum(int axis, double v);
    double maximum(int axis) const;
    double minimum(int axis) const;
    void setGridColour(int axis, Colour c);
    const AxisState& axis(int axis) const;
    void setXLabels(const XLabels& labels);
    const XLabels& xLabels() const { return xLabels_; }

    void setCursorX(int cursor, double x);
    double cursorX(int cursor) const;
    // The level of plot 1 at the cursor's X (linear between points).
    double cursorY(int cursor) const;
    void setCursorVisible(int cursor, bool on);
    void setCursorEnabled(int cursor, bool on);
    void setCursorColour(int cursor, Colour c);
    const Cursor& cursor(int cursor) const;

    void setBackgroundColour(Colour c);
    Colour backgroundColour() const { return background_; }

    // Whole parts, as a copy of another graph kept in step takes them: one
    // notification each, none when nothing differs.
    void replacePlot(int plot, const Plot& p);
    void replaceAxis(int axis, const AxisState& a);
    void replaceCursor(int cursor, const Cursor& c);

    // The user dragged a cursor: it moves along plot 1 and raises the event.
    void userDragCursor(int cursor, double x, bool tracking);

    // Level of plot 1 at a (fractional) X.
    double levelAt(double x) const;

private:
    void notify(Change c, int index);
    std::array<Plot, kAllPlots + 1> plots_{};
    std::array<AxisState, 3> axes_{};
    XLabels xLabels_;
    std::array<Cursor, kCursors + 1> cursors_{};
    Colour background_ = 0;
    Listener listener_;
    CursorChanged cursorChanged_;
};

// The tick label at X: with an automatic prefix and as many decimals as the
// division interval (in display points) needs, trailing zeros dropped.
std::string xTickLabel(const GraphControl::XLabels& labels, double x, double interval);

}  // namespace rfv
