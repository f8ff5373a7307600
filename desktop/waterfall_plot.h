#pragma once
// The waterfall under the graph: a ring of coloured rows in an axis rect of
// its own below the graph's, on the graph's X axis, newest row on top. The
// core colours the rows (WaterfallModel::colourRow) and says which slot of the
// ring each one takes; here a new row is one line of the picture written and
// the picture drawn in two pieces from the newest slot on, so nothing is moved
// or coloured again per sweep.
#include <qcustomplot.h>

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/graph_control.h"

namespace rfv {

// One row as the window draws it: its ring slot and its colours, 0x00BBGGRR,
// one per column.
struct WaterfallRowColours {
    int slot = 0;
    std::vector<std::uint32_t> colours;
};

// What the waterfall holds now.
struct WaterfallExtent {
    int rowCount = 0;
    int newestSlot = 0;
    std::uint64_t newestId = 0;  // the newest row's sweep number
    std::string description;     // "500 rows over 00:01:40"
};

// Every row anew: shown, its ring, where its columns lie.
struct WaterfallPicture {
    bool shown = false;
    int slotCount = 0;  // rows kept: the ring's size
    int columns = 0;
    double centerHz = 0;                    // of the rows' sweeps
    double hzPerPoint = 0;                  // Hz per display point; 0 at span ZERO
    std::vector<WaterfallRowColours> rows;  // newest first
    WaterfallExtent extent;
};

// The ring of rows on the axis rect's axes: columns on the key axis (the
// graph's X), rows on the value axis, row 0 (the newest) at value 0.
class WaterfallPlot final : public QCPAbstractPlottable {
    Q_OBJECT
public:
    WaterfallPlot(QCPAxis* keyAxis, QCPAxis* valueAxis);

    void reset(int rows, int columns);
    void putRow(int slot, const std::vector<std::uint32_t>& colours);
    void setExtent(int rowCount, int newestSlot);
    // Column c spans X from firstX + c * width to firstX + (c + 1) * width.
    void place(double firstX, double width);

    int slotCount() const { return slots_; }
    int columns() const { return columns_; }
    int rowCount() const { return rowCount_; }
    // The row and column at a pixel of the axis rect; -1 off the rows.
    int rowAt(double pixelY) const;
    int columnAt(double pixelX) const;

    double selectTest(const QPointF&, bool, QVariant*) const override { return -1; }
    QCPRange getKeyRange(bool& found, QCP::SignDomain) const override;
    QCPRange getValueRange(bool& found, QCP::SignDomain, const QCPRange&) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter*, const QRectF&) const override {}

private:
    // Slot s is line slots - 1 - s of the picture, so that the rows from the
    // newest back run down the picture until the ring wraps.
    QImage image_;
    int slots_ = 0, columns_ = 0;
    int rowCount_ = 0, newestSlot_ = 0;
    double firstX_ = 0, width_ = 1;
};

// The waterfall's rect on screen, for the pointer and for a screen reader: a
// graphic named "Waterfall" whose description tells its rows and their time.
class WaterfallArea final : public QWidget {
    Q_OBJECT
public:
    explicit WaterfallArea(QWidget* parent);
    // The pointer over a row and column (-1: it left), a click on a row.
    std::function<void(int row, int column)> hovered;
    std::function<void(int row)> clicked;
    std::function<int(const QPoint&)> rowAt;
    std::function<int(const QPoint&)> columnAt;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int lastRow_ = -2, lastColumn_ = -2;
};

// The waterfall in a graph: its axis rect in the lower part of the graph's
// rectangle while shown, none at all while hidden, so the graph is then as
// it would be without it.
class GraphWaterfall final : public QObject {
    Q_OBJECT
public:
    // The graph's share of the rectangle while the waterfall is shown.
    static constexpr int kGraphStretch = 3;
    static constexpr int kWaterfallStretch = 2;

    GraphWaterfall(QCustomPlot& plot, const GraphControl& graph);
    ~GraphWaterfall() override;

    // The window's reports: the pointer over the row of the newest sweep the
    // window knows (newestId), a click on it; a row below 0 left.
    std::function<void(std::uint64_t newestId, int row, int column)> hovered;
    std::function<void(std::uint64_t newestId, int row)> clicked;

    // Every row anew, or hidden.
    void show(const WaterfallPicture& picture);
    // One new row.
    void addRow(const WaterfallRowColours& row, const WaterfallExtent& extent);
    // The graph's X axis moved (zoom, scroll, other labels).
    void follow();

    bool shown() const { return rect_ != nullptr; }
    QCPAxisRect* rect() const { return rect_; }
    WaterfallPlot* plot() const { return map_; }
    WaterfallArea* area() const { return area_; }
    const WaterfallExtent& extent() const { return extent_; }

private:
    void build();
    void tearDown();
    void placeArea();
    void describe();

    QCustomPlot& plot_;
    const GraphControl& graph_;
    QPointer<QCPAxisRect> rect_;
    QPointer<WaterfallPlot> map_;
    QCPMarginGroup* margins_ = nullptr;
    WaterfallArea* area_ = nullptr;
    WaterfallExtent extent_;
    double centerHz_ = 0, hzPerPoint_ = 0;
};

}  // namespace rfv
