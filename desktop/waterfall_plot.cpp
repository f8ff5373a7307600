/*
 * Draws a waterfall of coloured rows below a QCustomPlot graph and reports the row and column
 * under the pointer. GraphWaterfall builds or removes the lower axis rect as pictures arrive, and
 * follow() keeps its X axis in step with the graph's. WaterfallPlot stores the rows as a ring of
 * image lines, one pixel per trace point, and unrolls the ring when drawing. WaterfallArea lies
 * over the rect as a widget and turns mouse positions into cells through the callbacks set in
 * build().
 */
#include "desktop/waterfall_plot.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "desktop/program_text.h"
#include "display/graph_geometry.h"

namespace rfv {

namespace {

// The input has red in its lowest byte, while QRgb has blue there: 0x0000FF becomes opaque red,
// 0xFFFF0000.
QRgb rgbOf(std::uint32_t c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A screen reader hears the waterfall as a picture.
QAccessibleInterface* waterfallAccessible(const QString& className, QObject* object) {
    // The name carries the namespace, as Qt's meta-object gives it. Null leaves other classes to
    // the other factories.
    if (className == QLatin1String("rfv::WaterfallArea") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

WaterfallPlot::WaterfallPlot(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis) {
    setAntialiased(false);
    setSelectable(QCP::stNone);
}

// Empties the ring and sets its size. With no rows or no columns the image is null, which putRow()
// and draw() test for. An image of the right size is kept and painted black.
void WaterfallPlot::reset(int rows, int columns) {
    slots_ = std::max(0, rows);
    columns_ = std::max(0, columns);
    rowCount_ = 0;
    newestSlot_ = 0;
    if (slots_ == 0 || columns_ == 0) {
        image_ = QImage();
        return;
    }
    if (image_.width() != columns_ || image_.height() != slots_)
        image_ = QImage(columns_, slots_, QImage::Format_RGB32);
    image_.fill(Qt::black);
}

void WaterfallPlot::putRow(int slot, const std::vector<std::uint32_t>& colours) {
    if (slot < 0 || slot >= slots_ || image_.isNull()) return;
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(slots_ - 1 - slot));
    // Colours beyond the last column are ignored, and a short row is filled up with black so that
    // nothing of the slot's former row remains.
    const int n = std::min(columns_, int(colours.size()));
    for (int c = 0; c < n; ++c) line[c] = rgbOf(colours[size_t(c)]);
    std::fill(line + n, line + columns_, qRgb(0, 0, 0));
}

void WaterfallPlot::setExtent(int rowCount, int newestSlot) {
    // Clamped to the ring, so that draw() asks for lines inside the image.
    rowCount_ = std::clamp(rowCount, 0, slots_);
    newestSlot_ = slots_ > 0 ? std::clamp(newestSlot, 0, slots_ - 1) : 0;
}

void WaterfallPlot::place(double firstX, double width) {
    firstX_ = firstX;
    // columnAt() and draw() divide by the width, so zero, negative and non-finite values become 1.
    width_ = width > 0 && std::isfinite(width) ? width : 1;
}

int WaterfallPlot::rowAt(double pixelY) const {
    const double v = valueAxis()->pixelToCoord(pixelY);
    // Row 0 is the newest. The negated test also turns NaN away. With 3 rows filled, 2.9 gives row
    // 2 and 3.0 gives -1.
    if (!(v >= 0) || v >= rowCount_) return -1;
    return int(v);
}

int WaterfallPlot::columnAt(double pixelX) const {
    // With firstX_ 10 and width_ 2, the coordinate 15 lies at 2.5 and so in column 2.
    const double c = (keyAxis()->pixelToCoord(pixelX) - firstX_) / width_;
    if (!(c >= 0) || c >= columns_) return -1;
    return int(c);
}

QCPRange WaterfallPlot::getKeyRange(bool& found, QCP::SignDomain) const {
    // False tells QCustomPlot that there is no range to take into account when rescaling.
    found = columns_ > 0;
    return {firstX_, firstX_ + columns_ * width_};
}

QCPRange WaterfallPlot::getValueRange(bool& found, QCP::SignDomain, const QCPRange&) const {
    found = slots_ > 0;
    return {0, double(slots_)};
}

void WaterfallPlot::draw(QCPPainter* painter) {
    if (image_.isNull() || rowCount_ == 0) return;
    QCPAxis* key = keyAxis();
    QCPAxis* value = valueAxis();
    // Only the columns inside the axis rect: a zoomed graph shows a part.
    const QRect clip = clipRect();
    // The clip edges as fractional columns. Rounding outwards keeps columns that show in part: 2.3
    // to 7.1 gives c0 = 2 and c1 = 8, the end being exclusive.
    const double left = (key->pixelToCoord(clip.left()) - firstX_) / width_;
    const double right = (key->pixelToCoord(clip.right() + 1) - firstX_) / width_;
    const int c0 = std::clamp(int(std::floor(std::min(left, right))), 0, columns_);
    const int c1 = std::clamp(int(std::ceil(std::max(left, right))), 0, columns_);
    if (c1 <= c0) return;
    // Taken from whole column borders, not from the clip edge, so that cells keep their true place
    // and width when zoomed.
    const double x0 = key->coordToPixel(firstX_ + c0 * width_);
    const double x1 = key->coordToPixel(firstX_ + c1 * width_);
    // Without smoothing each cell stays a sharp block of its own colour.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Rows from the newest back: its slot down to slot 0, then the oldest
    // slots from the top of the ring down.
    const int first = std::min(rowCount_, newestSlot_ + 1);
    // Stretches a run of image lines, starting at line, over the plot rows that start at row. The
    // min and max give an upright target whichever way the axis runs.
    auto piece = [&](int row, int line, int rows) {
        if (rows <= 0) return;
        const double y0 = value->coordToPixel(row);
        const double y1 = value->coordToPixel(row + rows);
        const QRectF target(QPointF(x0, std::min(y0, y1)), QPointF(x1, std::max(y0, y1)));
        painter->drawImage(target, image_, QRectF(c0, line, c1 - c0, rows));
    };
    piece(0, slots_ - 1 - newestSlot_, first);
    piece(first, 0, rowCount_ - first);
}

WaterfallArea::WaterfallArea(QWidget* parent) : QWidget(parent) {
    // The static makes this run once, however many areas are created.
    static const bool accessible = (QAccessible::installFactory(waterfallAccessible), true);
    (void)accessible;
    setObjectName("waterfall");
    setAccessibleName("Waterfall");
    // Moves are wanted with no button held too.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

// rowAt and columnAt take the graph's pixels.
void WaterfallArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = mapToParent(event->position().toPoint());
    const int row = rowAt ? rowAt(p) : -1;
    // A cell counts only with both its row and its column; if either is missing, both are reported
    // as -1.
    const int column = row < 0 || !columnAt ? -1 : columnAt(p);
    const int r = column < 0 ? -1 : row;
    // Moves within one cell are not reported again.
    if (r == lastRow_ && column == lastColumn_) return;
    lastRow_ = r;
    lastColumn_ = column;
    if (hovered) hovered(r, column);
}

void WaterfallArea::mousePressEvent(QMouseEvent* event) {
    // Other buttons get QWidget's default handling, which lets the press go on to the plot. A left
    // press is accepted even off the rows, so the plot does not see it.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const int row = rowAt ? rowAt(mapToParent(event->position().toPoint())) : -1;
    if (row >= 0 && clicked) clicked(row);
    event->accept();
}

void WaterfallArea::leaveEvent(QEvent* event) {
    if (lastRow_ != -1 || lastColumn_ != -1) {
        // Forgotten, so that coming back to the same cell is reported as new.
        lastRow_ = lastColumn_ = -1;
        if (hovered) hovered(-1, -1);
    }
    QWidget::leaveEvent(event);
}

GraphWaterfall::GraphWaterfall(QCustomPlot& plot, const GraphControl& graph)
    : QObject(&plot), plot_(plot), graph_(graph) {
    // The rect has its final place only after the layout pass, so the area is fitted over it then.
    connect(&plot_, &QCustomPlot::afterLayout, this, &GraphWaterfall::placeArea);
}

GraphWaterfall::~GraphWaterfall() = default;

void GraphWaterfall::build() {
    QCPAxisRect* main = plot_.axisRect(0);
    rect_ = new QCPAxisRect(&plot_, true);
    plot_.plotLayout()->addElement(1, 0, rect_);
    plot_.plotLayout()->setRowStretchFactor(0, kGraphStretch);
    plot_.plotLayout()->setRowStretchFactor(1, kWaterfallStretch);
    // The columns stand under the graph's own X positions.
    margins_ = new QCPMarginGroup(&plot_);
    // A shared margin group gives both rects the same left and right margins, however wide their
    // tick labels are.
    main->setMarginGroup(QCP::msLeft | QCP::msRight, margins_);
    rect_->setMarginGroup(QCP::msLeft | QCP::msRight, margins_);
    rect_->setRangeDrag({});
    rect_->setRangeZoom({});
    QCPAxis* bottom = rect_->axis(QCPAxis::atBottom);
    QCPAxis* leftAxis = rect_->axis(QCPAxis::atLeft);
    // The ticker is shared with the graph, so both X axes choose their ticks in the same way.
    bottom->setTicker(plot_.xAxis->ticker());
    for (QCPAxis* a : rect_->axes()) {
        a->grid()->setVisible(false);
        a->setSubTicks(false);
    }
    for (QCPAxis::AxisType t : {QCPAxis::atTop, QCPAxis::atRight}) {
        rect_->axis(t)->setVisible(true);
        rect_->axis(t)->setTicks(false);
        rect_->axis(t)->setTickLabels(false);
    }
    // Sweeps back from the newest, on top.
    leftAxis->setRangeReversed(true);
    leftAxis->setTicker(QSharedPointer<QCPAxisTickerFixed>::create());
    map_ = new WaterfallPlot(bottom, leftAxis);
    map_->setLayer("main");
    area_ = new WaterfallArea(&plot_);
    area_->rowAt = [this](const QPoint& p) { return map_ ? map_->rowAt(p.y()) : -1; };
    area_->columnAt = [this](const QPoint& p) { return map_ ? map_->columnAt(p.x()) : -1; };
    area_->hovered = [this](int row, int column) {
        // Rows count back from the newest sweep, so its id goes along to tell which sweep row 0
        // was.
        if (hovered) hovered(extent_.newestId, row, column);
    };
    area_->clicked = [this](int row) {
        if (clicked) clicked(extent_.newestId, row);
    };
    area_->show();
}

void GraphWaterfall::tearDown() {
    if (area_) {
        // The pointer leaves with it.
        if (hovered) hovered(extent_.newestId, -1, -1);
        delete area_;
        area_ = nullptr;
    }
    // The plottable draws on the rect's axes, so it goes before the rect does.
    if (map_) plot_.removePlottable(map_);
    if (rect_) {
        plot_.plotLayout()->remove(rect_);
        // Removes the empty layout row the rect leaves behind.
        plot_.plotLayout()->simplify();
    }
    plot_.plotLayout()->setRowStretchFactor(0, 1);
    // The graph's rect leaves the group before the group is deleted, and has its own side margins
    // again.
    plot_.axisRect(0)->setMarginGroup(QCP::msLeft | QCP::msRight, nullptr);
    delete margins_;
    margins_ = nullptr;
    extent_ = {};
}

void GraphWaterfall::show(const WaterfallPicture& picture) {
    if (!picture.shown) {
        if (shown()) tearDown();
        return;
    }
    if (!shown()) build();
    centerHz_ = picture.centerHz;
    hzPerPoint_ = picture.hzPerPoint;
    // The order matters: reset() wipes the image, so rows go in after it, and setExtent() clamps
    // against the new slot count.
    map_->reset(picture.slotCount, picture.columns);
    for (const WaterfallRowColours& r : picture.rows) map_->putRow(r.slot, r.colours);
    extent_ = picture.extent;
    map_->setExtent(extent_.rowCount, extent_.newestSlot);
    QCPAxis* leftAxis = rect_->axis(QCPAxis::atLeft);
    leftAxis->setRange(0, std::max(1, picture.slotCount));
    if (auto fixed = leftAxis->ticker().dynamicCast<QCPAxisTickerFixed>()) {
        // 100 slots give a tick every 20 rows; fewer than 5 would give 0, so the step is at least
        // 1.
        fixed->setTickStep(std::max(1, picture.slotCount / 5));
        fixed->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    }
    follow();
    describe();
}

void GraphWaterfall::addRow(const WaterfallRowColours& row, const WaterfallExtent& extent) {
    // A row that comes while no waterfall is shown is dropped; the next shown picture brings its
    // own rows.
    if (!shown()) return;
    map_->putRow(row.slot, row.colours);
    extent_ = extent;
    map_->setExtent(extent_.rowCount, extent_.newestSlot);
    describe();
}

// Copies the range and look of the graph's X axis and works out afresh where the columns lie. It
// does nothing while no waterfall is shown.
void GraphWaterfall::follow() {
    if (!shown()) return;
    QCPAxis* main = plot_.xAxis;
    for (QCPAxis::AxisType t : {QCPAxis::atBottom, QCPAxis::atTop})
        rect_->axis(t)->setRange(main->range());
    for (QCPAxis* a : rect_->axes()) {
        a->setBasePen(main->basePen());
        a->setTickPen(main->tickPen());
        a->setTickLabelColor(main->tickLabelColor());
        a->setTickLabelFont(main->tickLabelFont());
    }
    // Column c covers the display points of trace point c, as the trace
    // draws them: on the graph's frequency axis, or at span ZERO (or before
    // the axis reads frequencies) by display point from the window's start.
    const int columns = map_->columns();
    // The columns have one gap fewer than their number; the lower bound of 1 avoids dividing by
    // zero with a single column.
    const double last = std::max(1, columns - 1);
    const GraphControl::XLabels& labels = graph_.xLabels();
    if (labels.set && !labels.time && labels.perPoint > 0 && hzPerPoint_ > 0) {
        // The columns are centred on centerHz_: with 251 columns and a step of 2000 Hz, the first
        // lies 250000 Hz below it. Both values are then turned from Hz into axis units.
        const double step = hzPerPoint_ * kTraceDisplayPoints / last;
        const double first = centerHz_ - step * last / 2;
        map_->place((first - labels.origin) / labels.perPoint, step / labels.perPoint);
    } else {
        // The scroll in display points: an origin of 50 at 0.5 per point puts the first column at
        // -100.
        const double scroll =
            labels.set && labels.time && labels.perPoint > 0 ? labels.origin / labels.perPoint : 0;
        map_->place(-scroll, kTraceDisplayPoints / last);
    }
}

void GraphWaterfall::placeArea() {
    if (area_ && rect_) area_->setGeometry(rect_->rect());
}

void GraphWaterfall::describe() {
    const QString d = programText(extent_.description);
    // Set only when the text differs, so that a screen reader is not told of a change that did not
    // happen.
    if (area_ && area_->accessibleDescription() != d) area_->setAccessibleDescription(d);
}

}  // namespace rfv
