#pragma once
// Draws the GraphControl model on QCustomPlot: 11 plots, the two axes with
// their grids and 11 vertical cursors the user can drag along plot 1.
#include <qcustomplot.h>

#include <array>

#include "display/graph_control.h"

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
    std::array<QCPGraph*, GraphControl::kPlots + 1> plots_{};
    std::array<QCPItemStraightLine*, GraphControl::kCursors + 1> cursors_{};
    int dragging_ = 0;
};

}  // namespace rfv
