#pragma once
// Draws the GraphControl model on QCustomPlot: 11 plots, the two axes with
// their grids and 11 vertical cursors the user can drag along plot 1; over
// them the PC's own plots (the holds, a waterfall row in grey, the limit
// lines dashed), and while it is shown the waterfall below the graph.
#include <qcustomplot.h>

#include <array>
#include <functional>

#include "desktop/waterfall_plot.h"
#include "display/graph_control.h"

class QShortcut;

namespace rfv {

QColor toQColor(Colour c);  // 0x00BBGGRR

class GraphWidget : public QCustomPlot {
    Q_OBJECT
public:
    GraphWidget(GraphControl& graph, QWidget* parent = nullptr);
    ~GraphWidget() override;

    // Screen x of a cursor, and the cursor a press at x would grab (0: none).
    int cursorPixel(int cursor) const;
    int cursorAt(int x) const;

    GraphWaterfall& waterfall() const { return *waterfall_; }
    // Escape while a waterfall row's sweep is shown over the graph.
    void setOverlayEscape(std::function<void()> f) { overlayEscape_ = std::move(f); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void changed(GraphControl::Change what, int index);
    void refreshPlot(int n);
    void refreshAxis(int axis);
    void refreshCursor(int n);
    void refreshBackground();
    void dragTo(int x, bool tracking);

    GraphControl& graph_;
    // Plots 1 to kPlots and the limit lines; none between.
    std::array<QCPGraph*, GraphControl::kAllPlots + 1> plots_{};
    std::array<QCPItemStraightLine*, GraphControl::kCursors + 1> cursors_{};
    int dragging_ = 0;
    GraphWaterfall* waterfall_ = nullptr;
    QShortcut* escape_ = nullptr;
    std::function<void()> overlayEscape_;
};

}  // namespace rfv
