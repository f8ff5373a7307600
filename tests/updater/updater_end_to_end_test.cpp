// The real updater's payload step, with the payloads of this build: it
// writes them into a private folder inside TMPDIR and starts setup, which
// installs RFV520 into a home folder of the test's; the installed program
// then runs.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/updater/updater_fixtures.h"
#include "updater/embedded_resources.h"
#include "updater/payload_table.h"
#include "updater/posix_launcher.h"
#include "updater/posix_payload_files.h"
#include "updater/update_sequence.h"

extern char** environ;

namespace rfv::updater {
namespace {

using test::modeOf;
using test::namesIn;
using test::readFile;
using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The exit status of `pid`, waiting at most a minute.
int waitFor(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 600; ++i) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -2;
}

struct ProgramRun {
    int exit;
    std::string output;
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {-1, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    ssize_t n;
    while (r == 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    return {r == 0 ? waitFor(pid) : -1, output};
}

TEST(EmbeddedPayloads, CarryTheIniThePackageAndTheBootstrapper) {
    const EmbeddedResources resources;
    const std::span<const unsigned char> ini = resources.find(102, "SETUPFILE");
    EXPECT_EQ(std::string(ini.begin(), ini.end()), "[MSILoader]\r\nMSIFileName=RFV520.msi\r\n");
    EXPECT_EQ(ini.size(), 37u);
    const std::span<const unsigned char> package = resources.find(106, "SETUPFILE");
    ASSERT_GT(package.size(), 1024u);
    EXPECT_EQ(std::string(package.begin() + 257, package.begin() + 262), "ustar");
    const std::span<const unsigned char> setup = resources.find(103, "SETUPFILE");
    ASSERT_GT(setup.size(), 4u);
    EXPECT_EQ(std::string(setup.begin(), setup.begin() + 4),
              "\x7f"
              "ELF");
    EXPECT_TRUE(resources.find(104, "SETUPFILE").empty());
    EXPECT_TRUE(resources.find(102, "OTHER").empty());
}

TEST(UpdaterEndToEnd, InstallsAWorkingRfv520ForTheUser) {
    TempFolder temp;
    const std::string tmpdir = temp / "temp folder";
    const std::string home = temp / "home";
    std::filesystem::create_directories(tmpdir);
    std::filesystem::create_directories(home);
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    // Setup reports on standard output only, with no screen to show a box on.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const EmbeddedResources resources;
    PosixPayloadFiles files(temporaryFolder(std::getenv("TMPDIR")));
    PosixLauncher launcher;
    const UpdateOutcome outcome = runUpdate(resources, files, launcher);
    ASSERT_TRUE(outcome.ok()) << failureMessage(*outcome.failure).text;
    EXPECT_THAT(outcome.folder, HasSubstr(tmpdir + "/rfv520-update-"));
    EXPECT_THAT(namesIn(outcome.folder), ElementsAre("RFV520.msi", "setup.exe", "setup.ini"));
    EXPECT_EQ(modeOf(outcome.folder + "/setup.exe"), 0700u);
    ASSERT_EQ(waitFor(launcher.lastStarted()), 0);

    const std::string installed = home + "/.local/opt/rfv520";
    const std::string program = installed + "/lib/rfv520/rfv520";
    EXPECT_EQ(modeOf(program), 0755u);
    EXPECT_THAT(readFile(installed + "/share/doc/rfv520/README.txt"), HasSubstr("RFV520"));
    EXPECT_EQ(std::filesystem::read_symlink(home + "/.local/bin/rfv520"), program);
    EXPECT_THAT(readFile(home + "/.local/share/applications/rfv520.desktop"),
                HasSubstr("Exec=\"" + program + "\"\n"));
    // Setup took its folder with it.
    EXPECT_FALSE(std::filesystem::exists(outcome.folder));
    EXPECT_TRUE(namesIn(tmpdir).empty());

    const ProgramRun help = runProgram(home + "/.local/bin/rfv520", {"--help"});
    EXPECT_EQ(help.exit, 0) << help.output;
    EXPECT_THAT(help.output, HasSubstr("--device"));
    EXPECT_THAT(help.output, HasSubstr("--screenshot"));
}

}  // namespace
}  // namespace rfv::updater
