// The live trace against kva-sim: traces a second in Run against what the
// line allows (bytes per cycle x 10 bits / baud, both directions counted),
// for 251 and 1001 points at 57600 and 19200 baud with the 10 ms sweep, and
// the longest time the window's thread went without running its own timer
// meanwhile. watch:0 takes up each completion at the poll's 500 ms tick only,
// watch:1 as it arrives on the port. history:1 has the max and min hold, the
// average, the waterfall and a recording on (251 points at 57600 baud, against
// the same run with history:0). HeadlessRate measures the same for
// `rfv520 --headless` writing a CSV file, at 57600 baud and 251 points.
//   build/bin/bench_live_rate [--seconds=N] [google benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "app/view_context.h"
#include "desktop/form_widget.h"
#include "desktop/program.h"
#include "link/command_id.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "model/word_list.h"
#include "tests/support/sim_process.h"

namespace {

int gSeconds = 10;

// One line of the simulator's transcript: "  12.345 < SRSCURR".
struct Entry {
    double t;
    char direction;
    std::string text;  // unescaped
};

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 'x' && i + 2 < s.size()) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<Entry> transcript(const std::string& path) {
    std::vector<Entry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry e{};
        if (!(fields >> e.t >> e.direction)) continue;
        if (e.direction != '<' && e.direction != '>') continue;
        std::string rest;
        std::getline(fields, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        e.text = unescape(rest);
        if (e.direction == '<') e.text += "\r\n";  // the line as it was sent
        entries.push_back(std::move(e));
    }
    return entries;
}

// The longest time the window's thread went without running its timer.
class PauseMeter {
public:
    PauseMeter() {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest = std::max(longest, clock_.restart()); });
        timer_.start(5);
    }
    qint64 longest = 0;

private:
    QElapsedTimer clock_;
    QTimer timer_;
};

// kva-sim at a baud rate, its transcript in a temporary folder that goes
// with it.
struct SimRun {
    std::string folder, log;
    std::unique_ptr<rfv::test::SimProcess> sim;
    ~SimRun() {
        sim.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

std::unique_ptr<SimRun> startSim(benchmark::State& state, int baud) {
    char pattern[] = "/tmp/rfv520-rate.XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return nullptr;
    }
    auto run = std::make_unique<SimRun>();
    run->folder = pattern;
    run->log = run->folder + "/transcript.txt";
    std::string why;
    run->sim = rfv::test::SimProcess::start(
        {"--baud", std::to_string(baud), "--transcript", run->log}, &why);
    if (!run->sim) {
        state.SkipWithError(("kva-sim did not start: " + why).c_str());
        return nullptr;
    }
    return run;
}

// Fetches of the measured stretch, and the bytes of one whole cycle, from
// the simulator's transcript: the rate, the line's limit and their ratio.
// The limit leaves out the instrument's sweep, which every cycle waits for
// between CAPT and COMP; ratio_with_sweep counts it in (the 10 ms sweep).
bool measureRate(benchmark::State& state, const std::string& log, const std::string& fetch,
                 int baud) {
    constexpr double kSweepSeconds = rfv::kSweepSeconds[0];
    const std::vector<Entry> entries = transcript(log);
    std::vector<std::size_t> fetches;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].direction == '<' && entries[i].text == fetch) fetches.push_back(i);
    if (fetches.size() < 4) {
        state.SkipWithError("too few traces");
        return false;
    }
    const std::size_t first = fetches[1], last = fetches[fetches.size() - 2];
    const double seconds = entries[last].t - entries[first].t;
    const double rate = double(fetches.size() - 3) / seconds;
    std::size_t bytes = 0;
    for (std::size_t i = fetches[1]; i < fetches[2]; ++i) bytes += entries[i].text.size();
    const double limit = double(baud) / (10.0 * double(bytes));
    state.SetIterationTime(seconds);
    state.counters["traces_per_s"] = rate;
    state.counters["limit_per_s"] = limit;
    state.counters["ratio"] = rate / limit;
    state.counters["ratio_with_sweep"] = rate * (1 / limit + kSweepSeconds);
    state.counters["bytes_per_cycle"] = double(bytes);
    return true;
}

// Answers the recording's file chooser with path.
class RecordingChooser {
public:
    explicit RecordingChooser(std::string path) : path_(std::move(path)) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = files ? files->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!name) return;
            name->setText(QString::fromStdString(path_));
            static_cast<QDialog*>(files)->accept();
            timer_.stop();
        });
        timer_.start();
    }
    bool answered() const { return !timer_.isActive(); }

private:
    std::string path_;
    QTimer timer_;
};

void LiveRate(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const int baud = static_cast<int>(state.range(1));
    const bool watch = state.range(2) != 0;
    const bool history = state.range(3) != 0;
    const bool detailed = points == 1001;
    const std::string fetch = detailed ? "SRSF\r\n" : "SRSCURR\r\n";
    for (auto _ : state) {
        const std::unique_ptr<SimRun> run = startSim(state, baud);
        if (!run) return;
        const std::string& folder = run->folder;
        const std::string& log = run->log;
        const auto& sim = run->sim;
        int baudIndex = 0;
        while (rfv::baudRateValues[static_cast<std::size_t>(baudIndex)] != baud) ++baudIndex;
        qint64 pause = 0;
        if (history) {
            // The view options of the next start: every hold and the waterfall.
            std::ofstream view(folder + "/RFV520-view.ini", std::ios::binary);
            view << "MaxHold=1\r\nMinHold=1\r\nAverage=1\r\nWaterfall=1\r\n";
        }
        {
            rfv::Program program({folder, sim->link(), baudIndex});
            program.start();
            if (!QTest::qWaitFor([&] { return program.started(); }, 60000)) {
                state.SkipWithError("the start-up exchange did not end");
                return;
            }
            // The 10 ms sweep, so the line rather than the sweep sets the pace.
            program.onCore([detailed, watch](rfv::ViewContext& c) {
                c.settings.sweepTime = 0;
                c.sendCommand(rfv::toInt(rfv::CommandId::SetSweepTime));
                c.menu.setChecked(rfv::DetailedTrace, detailed);
                if (!watch) c.inputWatch = nullptr;
            });
            if (history) {
                RecordingChooser chooser(folder + "/rate.rfvrec");
                program.frame().runCommand(rfv::Record);
                if (!QTest::qWaitFor([&] { return chooser.answered(); }, 10000) ||
                    !QTest::qWaitFor(
                        [&] { return program.frame().action(rfv::Record)->isChecked(); }, 10000)) {
                    state.SkipWithError("the recording did not start");
                    return;
                }
            }
            QTest::mouseClick(program.frame().form()->widgetFor(rfv::HoldRunCheck), Qt::LeftButton);
            QTest::qWait(1500);
            PauseMeter meter;
            QTest::qWait(gSeconds * 1000);
            pause = meter.longest;
        }

        if (!measureRate(state, log, fetch, baud)) return;
        state.counters["window_pause_ms"] = double(pause);
    }
}

BENCHMARK(LiveRate)
    ->ArgNames({"points", "baud", "watch", "history"})
    ->ArgsProduct({{251, 1001}, {57600, 19200}, {0, 1}, {0}})
    ->Args({251, 57600, 1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The capture without a window: a copy of rfv520 in a folder of its own (no
// settings file: 251 points), on the simulator with the 10 ms sweep, for the
// measured seconds and the start's 1.5 s.
void HeadlessRate(benchmark::State& state) {
    constexpr int kBaud = 57600;
    for (auto _ : state) {
        const std::unique_ptr<SimRun> run = startSim(state, kBaud);
        if (!run) return;
        const std::string& folder = run->folder;
        const std::string& log = run->log;
        const auto& sim = run->sim;
        {
            rfv::test::SimLine line(sim->link());
            if (line.exchange("SWEEP" + std::string(rfv::sweepWords.wordOr(0))).find("OK") ==
                std::string::npos) {
                state.SkipWithError("the sweep time was not taken");
                return;
            }
        }
        const std::string program = folder + "/rfv520";
        std::filesystem::copy_file(RFV520_PATH, program);
        const std::string seconds = std::to_string(gSeconds) + ".5";
        const std::vector<std::string> args = {program,      "--headless",
                                               "--device",   sim->link(),
                                               "--baud",     std::to_string(kBaud),
                                               "--duration", seconds,
                                               "--out",      folder + "/capture.csv",
                                               "--format",   "csv"};
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = -1;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("rfv520 --headless did not end well");
            return;
        }
        if (!measureRate(state, log, "SRSCURR\r\n", kBaud)) return;
    }
}

BENCHMARK(HeadlessRate)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--seconds=", 0) == 0)
            gSeconds = std::max(1, std::atoi(a.c_str() + 10));
        else
            rest.push_back(argv[i]);
    }
    int n = static_cast<int>(rest.size());
    QApplication app(n, rest.data());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
