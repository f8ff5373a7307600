// The waterfall in the window (offscreen): the graph with a live trace and
// three holds of 1001 points, the waterfall of 500 rows x 1001 columns under
// it, repainted after one new row; the same with QCustomPlot's QCPColorMap,
// which colours every cell of its map again after a change of one row; and
// the window's memory from row 6 000 to row 20 000.
//   taskset -c 0,1 build/bin/bench_waterfall [google benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "desktop/graph_widget.h"
#include "history/waterfall.h"

namespace {

using namespace rfv;

constexpr int kColumns = 1001;
constexpr int kRows = 500;
// The graph's rectangle of the large layout.
constexpr int kWidth = 708, kHeight = 653;

long long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// 64 rows of noise with a carrier, coloured as the core colours them.
std::vector<std::vector<std::uint32_t>> someRows() {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> index(0, 80);
    const PaletteTable& table = paletteTable(Palette::Classic);
    std::vector<std::vector<std::uint32_t>> rows(64, std::vector<std::uint32_t>(kColumns));
    for (auto& r : rows) {
        for (auto& c : r) c = table[std::size_t(index(random))];
        r[500] = table[230];
    }
    return rows;
}

// A graph as the window shows it in Run, holds on.
struct Graph {
    Graph() : widget(graph) {
        graph.setRange(GraphControl::AxisX, 0, 1000);
        graph.setRange(GraphControl::AxisY, -70, 10);
        graph.setMajorInterval(GraphControl::AxisX, 100);
        graph.setMajorInterval(GraphControl::AxisY, 10);
        graph.setXLabels({true, 990e6, 20e3, false});
        std::mt19937 random(2);
        std::normal_distribution<double> noise(-62, 2);
        for (int p : {1, GraphControl::kMaxHoldPlot, GraphControl::kMinHoldPlot,
                      GraphControl::kAveragePlot}) {
            std::vector<double> y(1001);
            for (double& v : y) v = noise(random);
            graph.setPlotColour(p, 0x00FFB040 + unsigned(p));
            graph.setPlotData(p, std::move(y));
            graph.setPlotVisible(p, true);
        }
        widget.resize(kWidth, kHeight);
        widget.show();
    }
    GraphControl graph;
    GraphWidget widget;
};

WaterfallPicture fullPicture(const std::vector<std::vector<std::uint32_t>>& rows) {
    WaterfallPicture p;
    p.shown = true;
    p.slotCount = kRows;
    p.columns = kColumns;
    p.centerHz = 1e9;
    p.hzPerPoint = 20e3;
    for (int r = 0; r < kRows; ++r) p.rows.push_back({kRows - 1 - r, rows[std::size_t(r % 64)]});
    p.extent = {kRows, kRows - 1, std::uint64_t(kRows), "500 rows over 00:00:50"};
    return p;
}

void BM_RepaintAfterOneNewRow(benchmark::State& state) {
    const auto rows = someRows();
    Graph g;
    GraphWaterfall& w = g.widget.waterfall();
    w.show(fullPicture(rows));
    g.widget.replot(QCustomPlot::rpImmediateRefresh);
    std::uint64_t id = kRows;
    for (auto _ : state) {
        ++id;
        const int slot = int(id % kRows);
        w.addRow({slot, rows[id % 64]}, {kRows, slot, id, "500 rows over 00:00:50"});
        g.widget.replot(QCustomPlot::rpImmediateRefresh);
    }
    state.counters["rows"] = w.plot()->rowCount();
}
BENCHMARK(BM_RepaintAfterOneNewRow)->Unit(benchmark::kMillisecond);

// The graph alone, for what the waterfall adds to a repaint.
void BM_RepaintWithoutTheWaterfall(benchmark::State& state) {
    Graph g;
    for (auto _ : state) g.widget.replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_RepaintWithoutTheWaterfall)->Unit(benchmark::kMillisecond);

// QCPColorMap with its data range set once: one new row is every cell of the
// map coloured again (and the rows would have to move to keep the newest on
// top; here they stay where they are, which flatters it).
void BM_ColorMapAfterOneNewRow(benchmark::State& state) {
    Graph g;
    auto* rect = new QCPAxisRect(&g.widget);
    g.widget.plotLayout()->addElement(1, 0, rect);
    auto* map = new QCPColorMap(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
    map->data()->setSize(kColumns, kRows);
    map->data()->setRange(QCPRange(0, 1000), QCPRange(0, kRows));
    map->setGradient(QCPColorGradient::gpJet);
    map->setDataRange(QCPRange(-70, 10));
    std::mt19937 random(3);
    std::normal_distribution<double> noise(-62, 2);
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) map->data()->setCell(x, y, noise(random));
    g.widget.replot(QCustomPlot::rpImmediateRefresh);
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % kRows;
        for (int x = 0; x < kColumns; ++x) map->data()->setCell(x, row, noise(random));
        g.widget.replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_ColorMapAfterOneNewRow)->Unit(benchmark::kMillisecond);

// Rows as they come for 20 000 sweeps, repainted every tenth: what the
// window holds from row 6 000 on.
void BM_WindowMemoryFrom6000To20000Rows(benchmark::State& state) {
    const auto rows = someRows();
    for (auto _ : state) {
        Graph g;
        GraphWaterfall& w = g.widget.waterfall();
        w.show(fullPicture(rows));
        long long at6000 = 0;
        for (std::uint64_t id = kRows + 1; id <= 20000; ++id) {
            const int slot = int(id % kRows);
            w.addRow({slot, rows[id % 64]}, {kRows, slot, id, "500 rows over 00:00:50"});
            if (id % 10 == 0) g.widget.replot(QCustomPlot::rpImmediateRefresh);
            if (id == 6000) at6000 = residentKb();
        }
        state.counters["rss_kb_at_6000"] = double(at6000);
        state.counters["rss_growth_kb"] = double(residentKb() - at6000);
    }
}
BENCHMARK(BM_WindowMemoryFrom6000To20000Rows)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
