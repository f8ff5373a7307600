#include "desktop/graph_widget.h"

#include <QShortcut>
#include <cmath>

namespace rfv {

namespace {
// Plot 1 is the live trace; it has no colour field of its own, so it takes a
// bright yellow-green that reads well on the dark background.
const QColor kLiveTraceColour(0xB0, 0xFF, 0x30);
constexpr int kGrabDistance = 4;  // pixels either side of a cursor line

bool drawn(int n) {
    return (n >= 1 && n <= GraphControl::kPlots) || n == GraphControl::kUpperLimitPlot ||
           n == GraphControl::kLowerLimitPlot;
}
bool limitLine(int n) {
    return n == GraphControl::kUpperLimitPlot || n == GraphControl::kLowerLimitPlot;
}
}  // namespace

// Fixed divisions whose labels the model gives: frequencies or times of the
// visible window.
class XTicker final : public QCPAxisTickerFixed {
public:
    explicit XTicker(const GraphControl& graph) : graph_(graph) {}

protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        const std::string text =
            xTickLabel(graph_.xLabels(), tick, graph_.axis(GraphControl::AxisX).majorInterval);
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    }

private:
    const GraphControl& graph_;
};

QColor toQColor(Colour c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

GraphWidget::GraphWidget(GraphControl& graph, QWidget* parent)
    : QCustomPlot(parent), graph_(graph) {
    setNoAntialiasingOnDrag(true);
    // The level labels have a '.' for their point, as every number the
    // program shows, not the user's locale's comma.
    setLocale(QLocale::c());
    setMouseTracking(true);  // the cursor shape shows where a line can be grabbed
    for (int n = 1; n <= GraphControl::kAllPlots; ++n)
        if (drawn(n)) plots_[size_t(n)] = addGraph();
    for (int c = 1; c <= GraphControl::kCursors; ++c) {
        cursors_[c] = new QCPItemStraightLine(this);
        cursors_[c]->setSelectable(false);
    }
    xAxis->setTicker(QSharedPointer<XTicker>::create(graph_));
    yAxis->setTicker(QSharedPointer<QCPAxisTickerFixed>::create());
    for (QCPAxis* a : {xAxis, yAxis}) {
        a->grid()->setSubGridVisible(false);
        a->grid()->setZeroLinePen(Qt::NoPen);
    }
    xAxis2->setVisible(true);
    yAxis2->setVisible(true);
    xAxis2->setTicks(false);
    yAxis2->setTicks(false);
    xAxis2->setTickLabels(false);
    yAxis2->setTickLabels(false);

    waterfall_ = new GraphWaterfall(*this, graph_);
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape_->setContext(Qt::WindowShortcut);
    connect(escape_, &QShortcut::activated, this, [this] {
        if (overlayEscape_) overlayEscape_();
    });
    for (int n = 1; n <= GraphControl::kAllPlots; ++n) refreshPlot(n);
    refreshAxis(GraphControl::AxisX);
    refreshAxis(GraphControl::AxisY);
    for (int c = 1; c <= GraphControl::kCursors; ++c) refreshCursor(c);
    refreshBackground();
    graph_.setListener([this](GraphControl::Change what, int index) { changed(what, index); });
}

GraphWidget::~GraphWidget() {
    graph_.setListener(nullptr);
}

void GraphWidget::changed(GraphControl::Change what, int index) {
    switch (what) {
        case GraphControl::Change::Plot:
            refreshPlot(index);
            break;
        case GraphControl::Change::Axis:
            refreshAxis(index);
            // Cursor lines are placed in axis coordinates; nothing to move.
            // The waterfall's columns follow the window of the X axis.
            if (index == GraphControl::AxisX) waterfall_->follow();
            break;
        case GraphControl::Change::Cursor:
            refreshCursor(index);
            break;
        case GraphControl::Change::Background:
            refreshBackground();
            break;
    }
    // An unplaced graph has nothing to paint; placing it redraws it.
    if (width() > 0 && height() > 0) replot(QCustomPlot::rpQueuedReplot);
}

void GraphWidget::refreshPlot(int n) {
    if (!drawn(n)) return;
    const GraphControl::Plot& p = graph_.plot(n);
    QVector<double> keys(int(p.y.size())), values(int(p.y.size()));
    for (int i = 0; i < keys.size(); ++i) {
        keys[i] = i;
        values[i] = p.y[size_t(i)];
    }
    QCPGraph* g = plots_[size_t(n)];
    g->setData(keys, values, true);
    const QColor colour = p.hasColour ? toQColor(p.colour) : kLiveTraceColour;
    QPen pen(p.enabled ? colour : colour.darker(200));
    // A limit line reads as a line drawn over the traces, not as a trace.
    if (limitLine(n)) pen.setStyle(Qt::DashLine);
    g->setPen(pen);
    g->setVisible(p.visible);
    // Escape takes the row's sweep away while it is shown.
    if (n == GraphControl::kOverlayPlot) escape_->setEnabled(p.visible && !p.y.empty());
}

void GraphWidget::refreshAxis(int axis) {
    if (axis != GraphControl::AxisX && axis != GraphControl::AxisY) return;
    const GraphControl::AxisState& a = graph_.axis(axis);
    QCPAxis* qa = axis == GraphControl::AxisX ? xAxis : yAxis;
    QCPAxis* mirror = axis == GraphControl::AxisX ? xAxis2 : yAxis2;
    qa->setRange(a.minimum, a.maximum);
    mirror->setRange(a.minimum, a.maximum);
    if (auto fixed = qa->ticker().dynamicCast<QCPAxisTickerFixed>();
        fixed && std::isfinite(a.majorInterval) && a.majorInterval > 0) {
        fixed->setTickStep(a.majorInterval);
        fixed->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        // Divisions count from the screen's left and top edges, whatever the
        // level there (an offset of 2.5 dB, dBuV's +107).
        fixed->setTickOrigin(axis == GraphControl::AxisX ? a.minimum : a.maximum);
    }
    QPen grid(toQColor(a.gridColour), 0, Qt::DotLine);
    qa->grid()->setPen(grid);
}

void GraphWidget::refreshCursor(int n) {
    if (n < 1 || n > GraphControl::kCursors) return;
    const GraphControl::Cursor& c = graph_.cursor(n);
    QCPItemStraightLine* line = cursors_[size_t(n)];
    line->point1->setCoords(c.x, 0);
    line->point2->setCoords(c.x, 1);
    line->setPen(QPen(toQColor(c.colour), 1, c.enabled ? Qt::SolidLine : Qt::DashLine));
    line->setVisible(c.visible);
}

void GraphWidget::refreshBackground() {
    const QColor bg = toQColor(graph_.backgroundColour());
    setBackground(QBrush(bg));
    // Axis texts and lines in a colour that stands out from the background.
    const QColor fg = bg.lightness() < 128 ? QColor(0xD0, 0xD0, 0xD0) : QColor(Qt::black);
    for (QCPAxis* a : {xAxis, yAxis, xAxis2, yAxis2}) {
        a->setBasePen(QPen(fg));
        a->setTickPen(QPen(fg));
        a->setSubTickPen(QPen(fg));
        a->setTickLabelColor(fg);
        a->setLabelColor(fg);
    }
    waterfall_->follow();
}

// Until the layout gives the graph a size there is nothing to draw into.
void GraphWidget::paintEvent(QPaintEvent* event) {
    if (width() > 0 && height() > 0) QCustomPlot::paintEvent(event);
}

void GraphWidget::resizeEvent(QResizeEvent* event) {
    if (width() > 0 && height() > 0) {
        QCustomPlot::resizeEvent(event);
    } else {
        QWidget::resizeEvent(event);
    }
}

int GraphWidget::cursorPixel(int cursor) const {
    if (cursor < 1 || cursor > GraphControl::kCursors) return -1;
    return int(std::lround(xAxis->coordToPixel(graph_.cursor(cursor).x)));
}

int GraphWidget::cursorAt(int x) const {
    int best = 0, bestDistance = kGrabDistance + 1;
    for (int c = 1; c <= GraphControl::kCursors; ++c) {
        const GraphControl::Cursor& cur = graph_.cursor(c);
        if (!cur.visible || !cur.enabled) continue;
        const int d = std::abs(cursorPixel(c) - x);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

void GraphWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = cursorAt(int(event->position().x()));
        if (dragging_) {
            event->accept();
            return;
        }
    }
    QCustomPlot::mousePressEvent(event);
}

void GraphWidget::mouseMoveEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    if (dragging_) {
        dragTo(x, true);
        event->accept();
        return;
    }
    setCursor(cursorAt(x) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    QCustomPlot::mouseMoveEvent(event);
}

void GraphWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragTo(int(event->position().x()), false);
        dragging_ = 0;
        event->accept();
        return;
    }
    QCustomPlot::mouseReleaseEvent(event);
}

void GraphWidget::dragTo(int x, bool tracking) {
    // The model clamps to the X axis range and raises the cursor event.
    graph_.userDragCursor(dragging_, xAxis->pixelToCoord(x), tracking);
}

}  // namespace rfv
