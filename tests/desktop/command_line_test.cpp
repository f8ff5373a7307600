// rfv520's command line answered without a display: no DISPLAY, no
// QT_QPA_PLATFORM, as on a console or over ssh.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "rfv520_version.h"
#include "app/small_dialogs.h"

namespace rfv {
namespace {

struct Finished {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out, err;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

Finished runWithoutDisplay(const std::vector<std::string>& args) {
    // Standard error is read once standard output has ended: it holds a line
    // or two, far below what a pipe keeps.
    int outEnds[2], errEnds[2];
    if (::pipe(outEnds) != 0) return {};
    if (::pipe(errEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(outEnds[1], 1);
        ::dup2(errEnds[1], 2);
        ::close(outEnds[0]);
        ::close(errEnds[0]);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
        std::vector<char*> argv{const_cast<char*>(RFV520_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(RFV520_PATH, argv.data());
        ::_exit(127);
    }
    ::close(outEnds[1]);
    ::close(errEnds[1]);
    Finished run;
    run.out = readAll(outEnds[0]);
    run.err = readAll(errEnds[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay) {
    for (const char* help : {"--help", "-h"}) {
        const Finished run = runWithoutDisplay({help});
        EXPECT_EQ(run.status, 0) << help;
        EXPECT_NE(run.out.find("Usage: "), std::string::npos) << run.out;
        for (const char* option : {"--device <PATH>", "--baud <RATE>", "--screenshot <FILE>",
                                   "--screenshot-delay <MS>", "--version"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option << " in\n" << run.out;
    }
    // The version About names; Qt's own options may stand before it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"-v"}, {"-platform", "xcb", "--version"}}) {
        const Finished run = runWithoutDisplay(args);
        EXPECT_EQ(run.status, 0) << args.back();
        EXPECT_EQ(run.out, "rfv520 " + std::string(kProgramVersion) + "\n");
    }
    EXPECT_EQ(AboutTexts{}.program, "RFV520 Version " + std::string(kProgramVersion));
}

// A wrong option is told in one line before any display is looked for;
// Qt's own options stay allowed.
TEST(CommandLine, AWrongOptionIsToldWithoutADisplay) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             {{"--bogus"}, "rfv520: Unknown option 'bogus'.\n"},
             {{"-bogus"}, "rfv520: Unknown option 'bogus'.\n"},
             {{"--device", "/dev/null", "--baud"}, "rfv520: Missing value after '--baud'.\n"},
             {{"--screenshot-delay"}, "rfv520: Missing value after '--screenshot-delay'.\n"},
         }) {
        const Finished run = runWithoutDisplay(c.args);
        EXPECT_EQ(run.status, 2) << c.args.front();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-style=fusion", "-reverse", "--version"},
          {"--platform", "offscreen", "-qwindowtitle", "x", "--version"}}) {
        const Finished run = runWithoutDisplay(args);
        EXPECT_EQ(run.status, 0) << args.front();
        EXPECT_EQ(run.out, "rfv520 " + std::string(kProgramVersion) + "\n");
    }
}

// The test's own check: without those options the window is asked for, which
// this environment cannot give.
TEST(CommandLine, TheWindowItselfNeedsADisplay) {
    EXPECT_NE(runWithoutDisplay({"--device", "/dev/null"}).status, 0);
}

}  // namespace
}  // namespace rfv
