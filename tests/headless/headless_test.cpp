// rfv520 --headless against kva-sim, as a script runs it: no display, no
// window system. The environment has no DISPLAY and asks for the xcb
// platform, so anything that wanted a display would fail at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "history/recording.h"
#include "history/utc_time.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

// A locale with a decimal comma, tried where the machine has it installed.
constexpr const char* kCommaLocale = "de_DE.UTF-8";

// The instrument's frequency axis as kva-sim starts: 1 GHz, 20 MHz span.
constexpr double kFirstHz = 990e6;
constexpr double kLastHz = 1010e6;

// Returns one part more than there are separators, so empty fields keep their place: "a,,b" gives
// three parts and an empty text gives one empty part. The separator must not be empty, or the
// search would never move on.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(separator, at)) != std::string::npos;
         at = next + separator.size())
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

// The lines of a CR LF file; false when one ends otherwise.
bool crlfLines(const std::string& text, std::vector<std::string>& lines) {
    // The last line must end in CR LF too. That end is cut off before splitting, or an empty line
    // would follow the last one.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return false;
    lines = split(text.substr(0, text.size() - 2), "\r\n");
    // What is left after splitting at CR LF can hold a CR or LF only if it stood alone.
    for (const std::string& l : lines)
        if (l.find('\n') != std::string::npos || l.find('\r') != std::string::npos) return false;
    return true;
}

// rfv520 started as a child with its standard output and error read back.
class Child {
public:
    // Forks, and in the child sets up the outputs, environment and working folder before the exec.
    // The parent returns at once with the read ends of both pipes; readUntil() and wait() do the
    // rest.
    Child(const std::string& program, const std::vector<std::string>& args,
          const std::string& folder, const std::string& locale) {
        int out[2], err[2];
        // The copies dup2 makes as 1 and 2 do not inherit close-on-exec, so they survive the exec
        // while the pipe ends themselves are closed by it.
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            // The caller's own display and locale must not reach the program. This comes before
            // LC_ALL is set below, or it would remove the wanted locale again.
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LANG"})
                ::unsetenv(name);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            if (!locale.empty()) ::setenv("LC_ALL", locale.c_str(), 1);
            // Relative names in the arguments then mean files of the test's folder. 126 here and
            // 127 after a failed exec differ from the statuses 0 to 3 the tests expect of the
            // program. _exit leaves without running the exit handlers and flushing the buffers
            // copied from the parent.
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            // execv wants the program's name first and a null pointer last. The pointers borrow
            // from program and args, which live until the exec replaces the process.
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        // The parent keeps the read ends and has closed its write ends: with one of those open,
        // read() would never see the end of the output.
        fds_[0] = out[0];
        fds_[1] = err[0];
    }
    // Kills a child that wait() has not collected, such as one a failed ASSERT left running. Once
    // status is set the process number may belong to another process, so no signal is sent then.
    // The waitpid keeps a zombie from staying behind.
    ~Child() {
        if (pid_ > 0 && status < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    pid_t pid() const { return pid_; }

    // Reads what the child writes until done() holds or it has closed both
    // outputs, for ms at most; whether done() held.
    bool readUntil(const std::function<bool()>& done, int ms) {
        // A fixed end for the whole call, so a child that keeps writing cannot stretch it.
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            // poll() skips a negative descriptor and reports no events for it, so an output that
            // is already closed needs no special case.
            pollfd p[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
            if (fds_[0] < 0 && fds_[1] < 0) return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            // On a timeout or a failed poll the condition is asked one last time.
            if (left <= 0 || ::poll(p, 2, static_cast<int>(left)) <= 0) return done();
            for (int k = 0; k < 2; ++k) {
                // Any event leads to a read, not just POLLIN: a hang-up without data may come as
                // POLLHUP alone, and the read then returns 0.
                if (p[k].revents == 0) continue;
                char buffer[4096];
                const ssize_t n = ::read(fds_[k], buffer, sizeof buffer);
                if (n > 0) {
                    (k == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
                } else {
                    ::close(fds_[k]);
                    // Marks this output as ended; when both are -1 the loop gives up.
                    fds_[k] = -1;
                }
            }
        }
        return true;
    }
    // The exit status once it has ended (128 + a signal that ended it), or
    // -1 after ms.
    int wait(int ms) {
        // The condition never holds, so this reads until both outputs are closed or the time is
        // up. Reading has to come before waiting: a child that filled a pipe nobody empties would
        // block in its write and never end.
        readUntil([] { return false; }, ms);
        // The time starts afresh for the exit itself, so a call can last up to about twice ms.
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        int raw = 0;
        // Skipped when the status is already known, so a second call returns the same value.
        // WNOHANG with a 10 ms pause keeps the wait bounded. A child ended by SIGTERM, signal 15,
        // would give 143.
        while (status < 0 && Clock::now() < end) {
            if (::waitpid(pid_, &raw, WNOHANG) == pid_)
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            else
                ::usleep(10000);
        }
        return status;
    }

    // Both grow as readUntil() reads, so a test can look at them while the child is still running.
    std::string out, err;
    // -1 until the child has been collected; wait() and the destructor both go by this.
    int status = -1;

private:
    pid_t pid_ = -1;
    int fds_[2] = {-1, -1};
};

// What is left of a run once its Child is gone. A status of -1 means it did not end in time.
struct Finished {
    int status = -1;
    std::string out, err;
};

// Fixture that runs the program in a folder of its own, against a simulator the test starts when
// it needs one. run() and capture() wait for the end; start() hands over a child that is still
// running.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        program = folder.name("rfv520");
        // The program runs from a copy in the folder that is also its working folder, so a
        // settings file put there by a test is both beside it and in its working folder. The copy
        // counts among the folder's entries.
        std::filesystem::copy_file(RFV520_PATH, program);
    }
    void startSim(std::vector<std::string> extra = {}) {
        // The simulator's transcript goes to the file wire in the test's folder, where a test can
        // look up what was sent; it also counts as an entry.
        std::vector<std::string> options = {"--baud", "0", "--transcript", folder.name("wire")};
        options.insert(options.end(), extra.begin(), extra.end());
        std::string why;
        sim = SimProcess::start(options, &why);
        ASSERT_TRUE(sim) << why;
    }
    // The caller owns the child; dropping it kills a program that still runs.
    std::unique_ptr<Child> start(const std::vector<std::string>& args,
                                 const std::string& locale = {}) {
        return std::make_unique<Child>(program, args, folder.path, locale);
    }
    Finished run(const std::vector<std::string>& args, const std::string& locale = {}) {
        Child child(program, args, folder.path, locale);
        // A run that hangs gives -1 here and is killed when child goes out of scope, so a test
        // fails instead of standing still.
        const int status = child.wait(60000);
        return {status, child.out, child.err};
    }
    // A capture from the simulator into a file of the folder.
    Finished capture(const std::string& out, std::vector<std::string> args,
                     const std::string& locale = {}) {
        // Takes the link from sim, so startSim() must have succeeded first. The given options
        // follow the fixed ones, which a test must not repeat: an option given twice is refused.
        std::vector<std::string> all = {"--headless", "--device", sim->link(), "--out",
                                        folder.name(out)};
        all.insert(all.end(), args.begin(), args.end());
        return run(all, locale);
    }
    std::string read(const std::string& name) const { return TempFolder::read(folder.name(name)); }

    TempFolder folder;
    std::string program;
    std::unique_ptr<SimProcess> sim;
};

// Trying the locale sets it for the test process itself. It goes back to "C" so that std::stod and
// snprintf in these tests keep using '.'.
bool commaLocaleInstalled() {
    const bool there = std::setlocale(LC_ALL, kCommaLocale) != nullptr;
    std::setlocale(LC_ALL, "C");
    return there;
}

// Levels as the text files write them: two decimals, '.', a minus.
const std::regex kLevel(R"(-?[0-9]+\.[0-9]{2})");

// Checks the header and every row against the axis from kFirstHz to kLastHz, but not the levels'
// values. It needs at least two points. A failed ASSERT leaves this function, not the test that
// called it.
void expectCsvShape(const std::string& text, std::size_t rows, std::size_t points) {
    std::vector<std::string> lines;
    ASSERT_TRUE(crlfLines(text, lines)) << text.substr(0, 200);
    ASSERT_EQ(lines.size(), rows + 1);
    const std::vector<std::string> header = split(lines[0], ",");
    ASSERT_EQ(header.size(), points + 1);
    EXPECT_EQ(header[0], "Time (UTC)");
    EXPECT_EQ(header[1], "990000000");
    EXPECT_EQ(header[points], "1010000000");
    // 251 points give 20 MHz / 250 = 80 kHz and 1001 points give 20 kHz. Both are whole numbers of
    // Hz, so the header can be compared exactly.
    const double step = (kLastHz - kFirstHz) / double(points - 1);
    for (std::size_t i = 1; i <= points; ++i)
        ASSERT_EQ(std::stod(header[i]), kFirstHz + step * double(i - 1)) << header[i];
    const std::regex time(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t r = 1; r <= rows; ++r) {
        const std::vector<std::string> fields = split(lines[r], ",");
        ASSERT_EQ(fields.size(), points + 1) << "row " << r;
        EXPECT_TRUE(std::regex_match(fields[0], time)) << fields[0];
        for (std::size_t i = 1; i <= points; ++i)
            ASSERT_TRUE(std::regex_match(fields[i], kLevel)) << "row " << r << ": " << fields[i];
    }
}

// Each format in the C locale and in a comma-decimal one: the same shape,
// the instrument's axis, every number with '.'.
TEST_F(Headless, EachFormatWritesItsLayoutInEveryLocale) {
    startSim();
    // The empty name leaves LC_ALL unset in the child.
    std::vector<std::string> locales{""};
    if (commaLocaleInstalled()) locales.push_back(kCommaLocale);
    for (const std::string& locale : locales) {
        SCOPED_TRACE(locale.empty() ? "C locale" : locale);
        Finished csv = capture("sweeps.csv", {"--sweeps", "3", "--format", "csv"}, locale);
        ASSERT_EQ(csv.status, 0) << csv.err;
        EXPECT_NE(csv.err.find("sweep 3/3\n"), std::string::npos) << csv.err;
        expectCsvShape(read("sweeps.csv"), 3, 251);

        ASSERT_EQ(capture("scan.csv", {"--sweeps", "2", "--format", "mhzcsv"}, locale).status, 0);
        std::vector<std::string> lines;
        ASSERT_TRUE(crlfLines(read("scan.csv"), lines));
        // Two sweeps were asked for, but this format has one line a point and no header, so it
        // holds a single trace.
        ASSERT_EQ(lines.size(), 251u);
        const std::regex mhzLine(R"(([0-9]+\.[0-9]{6}),(-?[0-9]+\.[0-9]{2}))");
        // Each frequency must be above the one before; the first is compared with 0.
        double before = 0;
        for (const std::string& l : lines) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(l, m, mhzLine)) << l;
            EXPECT_GT(std::stod(m[1]), before);
            before = std::stod(m[1]);
        }
        EXPECT_EQ(lines.front().substr(0, 11), "990.000000,");
        EXPECT_EQ(lines.back().substr(0, 12), "1010.000000,");

        ASSERT_EQ(capture("scan.wsm", {"--sweeps", "2", "--format", "wsm"}, locale).status, 0);
        ASSERT_TRUE(crlfLines(read("scan.wsm"), lines));
        // Four lines of heading, then one for each point.
        ASSERT_EQ(lines.size(), 4u + 251u);
        EXPECT_EQ(lines[0], "Receiver;KVA710");
        EXPECT_TRUE(
            std::regex_match(lines[1], std::regex(R"(Date/Time;\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
            << lines[1];
        EXPECT_EQ(lines[2], "RFUnit;dBm");
        EXPECT_EQ(lines[3], "Frequency Range [kHz];990000.000;1010000.000");
        EXPECT_EQ(lines[4].substr(0, 12), "990000.000;;");
        // Frequency in kHz with three decimals, an empty field between the two semicolons, then
        // the level.
        for (std::size_t i = 4; i < lines.size(); ++i)
            ASSERT_TRUE(
                std::regex_match(lines[i], std::regex(R"([0-9]+\.[0-9]{3};;-?[0-9]+\.[0-9]{2})")))
                << lines[i];

        ASSERT_EQ(capture("run.rfvrec", {"--sweeps", "4", "--format", "rfvrec"}, locale).status, 0);
        RecordingReader recording;
        ASSERT_TRUE(recording.open(folder.name("run.rfvrec"))) << recording.error();
        EXPECT_TRUE(recording.warning().empty()) << recording.warning();
        ASSERT_EQ(recording.sweepCount(), 4u);
        const SweepView first = recording.sweep(0);
        ASSERT_TRUE(first.valid());
        EXPECT_EQ(first.shape->points, 251);
        // Exact comparison: the axis read back must not be off by even a rounding error.
        EXPECT_EQ(first.frequencyOf(0), kFirstHz);
        EXPECT_EQ(first.frequencyOf(250), kLastHz);
    }
}

// The levels of a recording the capture wrote, replayed to CSV: the same
// sweeps, times and levels; a hold over them, in linear power for the
// average; the first sweeps only with --sweeps.
TEST_F(Headless, ARecordingReplaysToTheLevelsItHolds) {
    startSim();
    ASSERT_EQ(capture("run.rfvrec", {"--sweeps", "5", "--format", "rfvrec"}).status, 0);
    RecordingReader recording;
    ASSERT_TRUE(recording.open(folder.name("run.rfvrec"))) << recording.error();
    ASSERT_EQ(recording.sweepCount(), 5u);
    // Gives the lines of the CSV, with the header at index 0 and sweep s at s + 1. Names are
    // relative because the child runs in the folder. It returns a value, so it can use EXPECT but
    // not ASSERT.
    const auto replay = [&](const std::string& out, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--from-recording", "run.rfvrec", "--out",
                                         out,          "--format",         "csv"};
        args.insert(args.end(), extra.begin(), extra.end());
        const Finished f = run(args);
        EXPECT_EQ(f.status, 0) << f.err;
        std::vector<std::string> lines;
        EXPECT_TRUE(crlfLines(read(out), lines));
        return lines;
    };
    // Writes a level as the files are expected to: a small negative such as -0.004 would print as
    // "-0.00" and has to appear as "0.00".
    const auto level = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return std::string(text) == "-0.00" ? std::string("0.00") : std::string(text);
    };

    const std::vector<std::string> all = replay("all.csv", {});
    ASSERT_EQ(all.size(), 6u);
    for (std::size_t s = 0; s < 5; ++s) {
        const SweepView sweep = recording.sweep(s);
        const std::vector<std::string> fields = split(all[s + 1], ",");
        // The time and 251 levels.
        ASSERT_EQ(fields.size(), 252u);
        EXPECT_EQ(fields[0], isoUtcText(sweep.timeUtcMs));
        for (std::size_t i = 0; i < 251; ++i)
            ASSERT_EQ(fields[i + 1], level(sweep.levels[i])) << "sweep " << s << " point " << i;
    }

    // The header and the first two sweeps.
    EXPECT_EQ(replay("two.csv", {"--sweeps", "2"}).size(), 3u);

    const std::vector<std::string> max = replay("max.csv", {"--hold", "max"});
    // An average of 2 covers the last two of the five sweeps, which are 3 and 4 when counted from
    // 0 as below.
    const std::vector<std::string> average = replay("average.csv", {"--hold", "avg:2"});
    ASSERT_EQ(max.size(), 2u);
    ASSERT_EQ(average.size(), 2u);
    const std::vector<std::string> maxFields = split(max[1], ",");
    const std::vector<std::string> averageFields = split(average[1], ",");
    ASSERT_EQ(maxFields.size(), 252u);
    ASSERT_EQ(averageFields.size(), 252u);
    for (std::size_t i = 0; i < 251; ++i) {
        // A start below any level, so the first sweep always replaces it.
        double highest = -1e9;
        for (std::size_t s = 0; s < 5; ++s)
            highest = std::max(highest, double(recording.sweep(s).levels[i]));
        ASSERT_EQ(maxFields[i + 1], level(highest)) << i;
        const double a = recording.sweep(3).levels[i], b = recording.sweep(4).levels[i];
        // Levels are turned into linear power, averaged and turned back: -20 and -10 dBm give
        // -12.60, not -15.
        const double mean = 10 * std::log10((std::pow(10, a / 10) + std::pow(10, b / 10)) / 2);
        // Rounding to two decimals may be off by 0.005; the rest allows for small differences in
        // the arithmetic. The maximum is one of the recorded levels, so its text can be compared
        // as it is.
        ASSERT_NEAR(std::stod(averageFields[i + 1]), mean, 0.0051) << i;
    }
}

// Sweeps of other settings are not held with those before: the hold is of
// the last settings' sweeps, and standard error says where it started again.
TEST_F(Headless, AHoldStartsAgainWhereTheSettingsChange) {
    RecordingWriter writer;
    ASSERT_TRUE(writer.open(folder.name("two.rfvrec")));
    SweepShape shape;
    shape.centerHz = 1e9;
    // With this value the three points come out 10 MHz apart, as the expected header from 1990 to
    // 2010 MHz shows.
    shape.hzPerPoint = 20e3;
    shape.points = 3;
    std::vector<float> levels(3);
    for (int k = 0; k < 4; ++k) {
        // k counts from 0, so the change is at the third sweep, the "sweep 3" of the message.
        if (k == 2) shape.centerHz = 2e9;
        // The levels are -40, -10, -42 and -43. The -10 belongs to the first settings and would
        // win the max hold if it were carried over; what must come out is -42, the higher of the
        // last two.
        std::fill(levels.begin(), levels.end(), k == 1 ? -10.f : -40.f - float(k));
        ASSERT_TRUE(writer.add({std::uint64_t(k), 1714564803250 + k * 1000, 0, &shape, levels}, 0));
    }
    ASSERT_TRUE(writer.close()) << writer.error();
    const Finished f = run({"--headless", "--from-recording", "two.rfvrec", "--hold", "max", "--out",
                            "max.csv", "--format", "csv"});
    ASSERT_EQ(f.status, 0) << f.err;
    EXPECT_NE(f.err.find("rfv520: the settings change at sweep 3: the hold starts again there\n"),
              std::string::npos)
        << f.err;
    // The row has the new settings' frequencies and the time of the last sweep, three seconds
    // after 12:00:03.250.
    EXPECT_EQ(read("max.csv"),
              "Time (UTC),1990000000,2000000000,2010000000\r\n"
              "2024-05-01T12:00:06.250Z,-42.00,-42.00,-42.00\r\n");
}

// A live hold is one row; a capture of a time ends on its own.
TEST_F(Headless, AHoldIsOneRowAndADurationEndsTheCapture) {
    startSim();
    const Finished hold = capture("max.csv", {"--sweeps", "3", "--format", "csv", "--hold", "max"});
    ASSERT_EQ(hold.status, 0) << hold.err;
    expectCsvShape(read("max.csv"), 1, 251);

    const auto started = Clock::now();
    const Finished timed = capture("timed.csv", {"--duration", "1.5", "--format", "csv"});
    // Includes the program's start and the exchange with the instrument, so it can only be checked
    // from below.
    const double took = std::chrono::duration<double>(Clock::now() - started).count();
    ASSERT_EQ(timed.status, 0) << timed.err;
    EXPECT_GE(took, 1.5);
    // The progress line shows whole seconds, and 1.5 appears as 2.
    EXPECT_NE(timed.err.find(" s of 2 s\n"), std::string::npos) << timed.err;
    std::vector<std::string> lines;
    ASSERT_TRUE(crlfLines(read("timed.csv"), lines));
    // The header and at least one sweep; how many fit into the time depends on the machine.
    EXPECT_GE(lines.size(), 2u);
}

// 0 done and passed, 1 a limit failed, in CSV and JSON limit files; the
// file is written either way, the result line is on standard output and a
// failure's reason, the last line, on standard error.
TEST_F(Headless, TheLimitCheckSetsTheExitStatus) {
    startSim();
    // The simulator's noise floor lies near -60 dBm; its carrier at 993 MHz
    // reaches some -20 dBm.
    folder.file("loose.csv",
                "line,frequency_hz,level\r\nupper,990000000,0\r\nupper,1010000000,0\r\n");
    folder.file(
        "tight.json",
        R"({"unit": "dBm", "upper": [[990000000, -40.0], [1010000000, -40.0]], "lower": []})");
    folder.file("elsewhere.csv",
                "line,frequency_hz,level\r\nupper,2000000000,-90\r\nupper,2100000000,-90\r\n");
    struct Case {
        const char* limits;
        std::vector<std::string> extra;
        int status;
        // Part of what standard output must hold, cut short where the rest depends on the
        // simulator's levels.
        const char* said;
        const char* why;  // the reason on standard error, with status 1
    };
    // The tight line at -40 dBm lies between noise and carrier, so the carrier breaks it in every
    // sweep and still does in the min hold. Lines from 2 GHz on miss the axis, which ends at 1010
    // MHz, and a check that judged nothing must not pass.
    const Case cases[] = {
        {"loose.csv", {}, 0, "Limits: PASS, 3 sweeps\n", nullptr},
        {"tight.json",
         {},
         1,
         "Limits: FAIL in 3 of 3 sweeps, sweep ",
         "3 of 3 sweeps failed the limit lines"},
        {"tight.json",
         {"--hold", "min"},
         1,
         "Min hold of 3 sweeps: FAIL ",
         "the hold failed the limit lines"},
        {"loose.csv", {"--hold", "avg:2"}, 0, "Average of 2 of 3 sweeps: PASS\n", nullptr},
        {"elsewhere.csv",
         {},
         1,
         "Limits not checked: no point lies within the lines (3 sweeps)\n",
         "no point could be judged against the limit lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits);
        std::vector<std::string> args = {"--sweeps", "3",        "--format",
                                         "mhzcsv",   "--limits", c.limits};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        // Removes the file of the case before, so that finding it afterwards shows this run wrote
        // it.
        std::filesystem::remove(folder.name("checked.csv"));
        const Finished f = capture("checked.csv", args);
        EXPECT_EQ(f.status, c.status) << f.err;
        EXPECT_NE(f.out.find(c.said), std::string::npos) << f.out;
        // Like every status but 0, a failed check says why on standard error.
        const std::size_t reason = f.err.find("rfv520: ");
        // Compared from the first "rfv520: " to the end, so progress lines may come before the
        // reason but nothing may follow it.
        if (c.why)
            EXPECT_EQ(reason == std::string::npos ? f.err : f.err.substr(reason),
                      "rfv520: " + std::string(c.why) + "\n");
        else
            EXPECT_EQ(reason, std::string::npos) << f.err;
        EXPECT_TRUE(std::filesystem::exists(folder.name("checked.csv")));
    }
}

// 2: the command line refused before anything is opened, with what is wrong.
TEST_F(Headless, BadUsageIsRefusedWithStatus2) {
    // Both files exist, so a case that names them is refused for its options and not for a missing
    // file.
    folder.file("limits.csv", "line,frequency_hz,level\r\nupper,1,0\r\n");
    folder.file("in.rfvrec", "");
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // Nothing stands behind ./kva0, as no simulator is started. A program that tried to open it
    // would end with status 3, so status 2 shows the options were judged first.
    const auto withDevice = [&](std::vector<std::string> args) {
        std::vector<std::string> all = {"--headless", "--device", "./kva0", "--out", "x.csv"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    };
    // Several values lie just outside a range: 0 and 10000001 sweeps, averages of 1 and 257.
    // Durations written as 1e3 or 1,5 are refused as well. withDevice() already gives --out x.csv,
    // so a second --out is refused as a repeat; the next case spells out its whole line to reach
    // the check on the limit file, which must see that ./limits.csv and limits.csv are one file.
    const std::vector<Case> cases = {
        {{"--headless", "--out", "x.csv", "--format", "csv", "--sweeps", "1"},
         "--headless needs --device PATH or --from-recording FILE"},
        {withDevice({"--format", "csv"}), "--headless needs --sweeps N or --duration S"},
        {withDevice({"--sweeps", "1"}), "--headless needs --format csv, mhzcsv, wsm or rfvrec"},
        {{"--headless", "--device", "./kva0", "--sweeps", "1", "--format", "csv"},
         "--headless needs --out FILE"},
        {withDevice({"--format", "xls", "--sweeps", "1"}),
         "--format takes csv, mhzcsv, wsm or rfvrec, not \"xls\""},
        {withDevice({"--format", "csv", "--sweeps", "0"}),
         "--sweeps takes a whole number from 1 to 10000000, not \"0\""},
        {withDevice({"--format", "csv", "--sweeps", "10000001"}), "--sweeps takes a whole number"},
        {withDevice({"--format", "csv", "--sweeps", "2.5"}), "--sweeps takes a whole number"},
        {withDevice({"--format", "csv", "--sweeps", "-3"}), "--sweeps takes a whole number"},
        {withDevice({"--format", "csv", "--duration", "0"}), "--duration takes seconds"},
        {withDevice({"--format", "csv", "--duration", "1e3"}), "--duration takes seconds"},
        {withDevice({"--format", "csv", "--duration", "2000001"}), "--duration takes seconds"},
        {withDevice({"--format", "csv", "--duration", "1,5"}), "--duration takes seconds"},
        {withDevice({"--format", "csv", "--sweeps", "1", "--duration", "1"}),
         "--sweeps and --duration exclude each other"},
        {withDevice({"--format", "csv", "--sweeps", "1", "--hold", "avg:1"}),
         "--hold takes max, min or avg:N with N from 2 to 256, not \"avg:1\""},
        {withDevice({"--format", "csv", "--sweeps", "1", "--hold", "avg:257"}), "--hold takes"},
        {withDevice({"--format", "csv", "--sweeps", "1", "--hold", "peak"}), "--hold takes"},
        {withDevice({"--format", "csv", "--sweeps", "1", "--limits", "limits.txt"}),
         "--limits takes a limit file ending in .csv or .json, not \"limits.txt\""},
        {withDevice({"--format", "csv", "--sweeps", "1", "--baud", "1200"}),
         "unsupported baud rate 1200"},
        {withDevice({"--format", "csv", "--sweeps", "1", "--sweeps", "2"}),
         "--sweeps is given twice"},
        {withDevice({"--format", "csv", "--sweeps", "1", "--screenshot", "a.png"}),
         "--screenshot is for the window, not for --headless"},
        {withDevice({"--format", "csv", "--sweeps", "1", "--from-recording", "in.rfvrec"}),
         "--device and --from-recording exclude each other"},
        {{"--headless", "--from-recording", "in.rfvrec", "--baud", "57600", "--out", "x.csv",
          "--format", "csv"},
         "--baud is for a device, not for --from-recording"},
        {{"--headless", "--from-recording", "in.rfvrec", "--out", "in.rfvrec", "--format",
          "rfvrec"},
         "--out names the recording that --from-recording reads"},
        {withDevice(
             {"--format", "csv", "--sweeps", "1", "--limits", "limits.csv", "--out", "limits.csv"}),
         "--out is given twice"},
        {{"--headless", "--device", "./kva0", "--out", "./limits.csv", "--format", "csv",
          "--sweeps", "1", "--limits", "limits.csv"},
         "--out names the limit file that --limits reads"},
        {withDevice({"--format", "csv", "--sweeps", "1", "stray"}),
         "unexpected argument \"stray\""},
        {withDevice({"--format", "csv", "--sweps", "1"}), "Unknown option 'sweps'."},
        {withDevice({"--format", "csv", "--sweeps"}), "Missing value after '--sweeps'."},
        {{"--sweeps", "3"}, "--sweeps is for --headless"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const Finished f = run(c.args);
        EXPECT_EQ(f.status, 2);
        // rfind at position 0 matches only at the start, so the message must come first.
        EXPECT_EQ(f.err.rfind("rfv520: ", 0), 0u) << f.err;
        EXPECT_NE(f.err.find(c.said), std::string::npos) << f.err;
        // A single line: no usage text and no second message.
        EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
    }
    // Nothing was made.
    EXPECT_FALSE(std::filesystem::exists(folder.name("x.csv")));
    EXPECT_EQ(TempFolder::read(folder.name("limits.csv")),
              "line,frequency_hz,level\r\nupper,1,0\r\n");
}

// 3: the port, the instrument or a file; a file that was there stays as it was.
TEST_F(Headless, InstrumentAndFileErrorsEndWithStatus3) {
    // With the copied program, the simulator's wire, the folder and the three files made here the
    // folder has six entries, the count checked at the end.
    folder.file("kept.csv", "kept\r\n");
    std::filesystem::create_directory(folder.name("a-folder"));
    folder.file("not.rfvrec", "not a recording");
    folder.file("bad.csv", "line,frequency_hz,level\r\nupper,47O,0\r\n");
    // The simulator's port can be opened but nothing answers, which sets the "no reply" case apart
    // from the one where the device cannot be opened.
    startSim({"--silent"});
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const std::vector<std::string> toKept = {"--out", "kept.csv", "--format",
                                             "csv",   "--sweeps", "2"};
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The bad outputs and limit files are tried against the silent simulator and still get their
    // own messages, so these errors must be found before the program gives up on a reply.
    const std::vector<Case> cases = {
        {with({"--headless", "--device", "./no-such-device"}, toKept),
         "rfv520: cannot open ./no-such-device: No such file or directory\n"},
        {with({"--headless", "--device", sim->link()}, toKept),
         "rfv520: no reply from the instrument on "},
        {{"--headless", "--device", sim->link(), "--out", "no-folder/x.csv", "--format", "csv",
          "--sweeps", "1"},
         "rfv520: cannot write no-folder/x.csv: No such file or directory\n"},
        {{"--headless", "--device", sim->link(), "--out", "a-folder", "--format", "rfvrec",
          "--sweeps", "1"},
         "rfv520: cannot write a-folder: not a regular file\n"},
        {with({"--headless", "--device", sim->link(), "--limits", "missing.json"}, toKept),
         "missing.json"},
        {with({"--headless", "--device", sim->link(), "--limits", "bad.csv"}, toKept), "line 2: "},
        {with({"--headless", "--from-recording", "not.rfvrec"}, toKept),
         "rfv520: cannot read not.rfvrec: This is not an RFV520 recording.\n"},
        {with({"--headless", "--from-recording", "missing.rfvrec"}, toKept),
         "rfv520: cannot read missing.rfvrec: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        // The third argument is the device or the recording, whichever the case uses.
        SCOPED_TRACE(c.args[2]);
        const Finished f = run(c.args);
        EXPECT_EQ(f.status, 3) << f.err;
        EXPECT_NE(f.err.find(c.said), std::string::npos) << f.err;
        EXPECT_EQ(read("kept.csv"), "kept\r\n");
    }
    // Nothing beside the files the test made.
    EXPECT_EQ(folder.entries(), 6u);
}

// An instrument that stops answering in the middle (a pulled cable) ends the
// capture with status 3, and the sweeps taken before are in the file.
TEST_F(Headless, AnInstrumentThatStopsAnsweringKeepsTheSweepsSoFar) {
    // The start-up exchange takes some 40 lines, a sweep three.
    startSim({"--cut-after", "60"});
    // Far more sweeps than the simulator will answer: with 60 lines, some 40 of them for the
    // start, about six are to be had.
    const Finished f = capture("cut.csv", {"--sweeps", "1000", "--format", "csv"});
    EXPECT_EQ(f.status, 3) << f.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        f.err, m, std::regex("\nrfv520: the instrument stopped answering after ([0-9]+) sweeps\n$")))
        << f.err;
    // The number in the message must match the rows in the file, so neither can claim a sweep the
    // other lacks.
    const std::size_t sweeps = std::stoul(m[1]);
    EXPECT_GE(sweeps, 1u);
    expectCsvShape(read("cut.csv"), sweeps, 251);
}

// SIGTERM in the middle ends the capture after the exchange in progress,
// with every sweep taken whole in the file; meanwhile no platform plugin is
// loaded (nor could one be: there is no display).
TEST_F(Headless, SigtermEndsWithACompleteFileAndNoPlatformWasLoaded) {
    startSim();
    const std::string out = folder.name("long.csv");
    // start() and not run(), because the test has to look at the program and signal it while it is
    // capturing.
    auto child = start({"--headless", "--device", sim->link(), "--sweeps", "100000", "--out", out,
                        "--format", "csv"});
    // Waits for the fourth sweep, so that the signal arrives in the middle of a capture and not
    // during the start.
    ASSERT_TRUE(child->readUntil(
        [&] { return child->err.find("sweep 4/100000\n") != std::string::npos; }, 30000))
        << child->err;
    // Has to be read while the child lives; its /proc entry goes away with it.
    const std::string maps = TempFolder::read("/proc/" + std::to_string(child->pid()) + "/maps");
    // Shows that the list of mapped files was really read. With an empty text the checks for
    // absent plugins below would all pass.
    ASSERT_NE(maps.find("libQt6Core"), std::string::npos);
    for (const char* plugin : {"libqxcb", "libqoffscreen", "libqwayland", "/platforms/"})
        EXPECT_EQ(maps.find(plugin), std::string::npos) << plugin;
    ::kill(child->pid(), SIGTERM);
    // A status of 0 means the program ended by itself; a death by the signal would show as 143.
    // wait() keeps reading, so the closing message is in err afterwards.
    ASSERT_EQ(child->wait(30000), 0) << child->err;
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(child->err, m, std::regex("stopped by a signal after ([0-9]+) sweeps\n")))
        << child->err;
    const std::size_t sweeps = std::stoul(m[1]);
    // Four were reported before the signal was sent; more may have been taken before it had its
    // effect.
    EXPECT_GE(sweeps, 4u);
    expectCsvShape(TempFolder::read(out), sweeps, 251);
    // The file took its place: nothing of the capture is left beside it.
    std::vector<std::string> names = folder.names();
    // A folder lists its entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"long.csv", "rfv520", "wire"}));
}

// RFV520.ini is read (here: Detailed Trace, 1001 points) but its start choice
// (send the file's settings) does not apply, and no settings file is
// written or made.
TEST_F(Headless, TheSettingsFileIsReadAndNeverWritten) {
    // The centre of 2 GHz differs from the simulator's 1 GHz, so sending it would show both in the
    // CSV's axis and on the wire.
    const std::string settings =
        "Detailed trace : 1\r\nStart setup : 1\r\nCenter frequency : 2000000000\r\n";
    folder.file("RFV520.ini", settings);
    folder.file(
        "loose.json",
        R"({"unit": "dBm", "upper": [[900000000, 30.0], [1100000000, 30.0]], "lower": []})");
    startSim();
    // A hold and limit lines are in use here, so there are options that could have been saved; the
    // checks below make sure they were not.
    const Finished f = capture("detailed.csv", {"--sweeps", "2", "--format", "csv", "--hold", "max",
                                                "--limits", "loose.json"});
    ASSERT_EQ(f.status, 0) << f.err;
    // 1001 points come from the file's detailed trace, while the axis is still 990 to 1010 MHz,
    // the instrument's own.
    expectCsvShape(read("detailed.csv"), 1, 1001);
    EXPECT_EQ(read("RFV520.ini"), settings);
    // Nor are the window's own files written: the holds' options, the
    // limit lines given on the command line, the port map.
    for (const char* name : {"RFV520-view.ini", "RFV520-limits.ini", "RFV520-ports.ini"})
        EXPECT_FALSE(std::filesystem::exists(folder.name(name))) << name;
    // All Reading asked the instrument; nothing set its frequency.
    const std::string wire = read("wire");
    // The query must be there, which also shows that the transcript has content. Setting the
    // file's 2000000000 would have begun with FREQ2.
    EXPECT_NE(wire.find("< FREQ?"), std::string::npos);
    EXPECT_EQ(wire.find("< FREQ2"), std::string::npos);
}

}  // namespace
}  // namespace rfv
