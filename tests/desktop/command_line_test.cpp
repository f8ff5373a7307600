// rfv520's command line answered without a display: no DISPLAY, no
// QT_QPA_PLATFORM, as on a console or over ssh.
#include <fcntl.h>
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
    std::string out;
};

Finished runWithoutDisplay(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 2);
        ::close(pipeEnds[0]);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
        std::vector<char*> argv{const_cast<char*>(RFV520_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(RFV520_PATH, argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    Finished run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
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

// The test's own check: without those options the window is asked for, which
// this environment cannot give.
TEST(CommandLine, TheWindowItselfNeedsADisplay) {
    EXPECT_NE(runWithoutDisplay({"--device", "/dev/null"}).status, 0);
}

}  // namespace
}  // namespace rfv
