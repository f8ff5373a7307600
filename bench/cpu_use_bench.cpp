// CPU use of the whole program against kva-sim at 57600 baud: on Hold after
// the start-up exchange, then in Run. Prints the share of one core each state
// took; the simulator's own time is not counted (it is another process).
//   build/bin/bench_cpu_use [seconds per state]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/view_context.h"
#include "desktop/form_widget.h"
#include "desktop/program.h"
#include "model/control_ids.h"
#include "tests/support/sim_process.h"

namespace {

double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Share of one core used while the event loop runs for ms milliseconds.
double measure(int ms) {
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    // A plain event loop: QTest::qWait would wake every few milliseconds itself.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    std::string why;
    auto sim = rfv::test::SimProcess::start({"--baud", "57600"}, &why);
    if (!sim) {
        std::fprintf(stderr, "bench_cpu_use: kva-sim did not start: %s\n", why.c_str());
        return 1;
    }
    rfv::ProgramOptions options;
    options.programFolder = sim->folder();
    options.device = sim->link();
    options.baudIndex = 5;  // 57600
    rfv::Program program(options);
    program.start();
    if (!QTest::qWaitFor([&] { return program.started(); }, 30000) ||
        !program.onCore([](rfv::ViewContext& c) { return c.link.isOpen(); })) {
        std::fprintf(stderr, "bench_cpu_use: the start-up exchange did not complete\n");
        return 1;
    }

    QTest::qWait(500);
    const double hold = measure(seconds * 1000);

    QTest::mouseClick(program.frame().form()->widgetFor(rfv::HoldRunCheck), Qt::LeftButton);
    if (program.onCore([](rfv::ViewContext& c) { return c.linkState.running; }) != 1) {
        std::fprintf(stderr, "bench_cpu_use: Run did not start\n");
        return 1;
    }
    QTest::qWait(1000);
    const double run = measure(seconds * 1000);
    program.frame().close();

    std::printf("CPU use at 57600 baud, %d s each: Hold %.1f %%, Run %.1f %% of one core\n",
                seconds, hold, run);
    return 0;
}
