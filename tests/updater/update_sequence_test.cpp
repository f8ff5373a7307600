// The updater's action: the payload table written in order into a new
// private folder, the bootstrapper started by its path, and every failure
// stopping the sequence and reported.
#include "updater/update_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "tests/updater/updater_fixtures.h"
#include "updater/payload_table.h"
#include "updater/posix_launcher.h"
#include "updater/posix_payload_files.h"

namespace rfv::updater {
namespace {

using test::modeOf;
using test::namesIn;
using test::readFile;
using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Holds the payloads in memory under id and type. A missing one gives an empty span, which
// runUpdate reports as a failure. The span points into the map's own string, so an entry must not
// be changed or erased while a span to it is in use.
class MapResources final : public ResourceSource {
public:
    std::map<std::pair<int, std::string>, std::string> resources{
        {{102, "SETUPFILE"}, "[MSILoader]\r\nMSIFileName=RFV520.msi\r\n"},
        {{106, "SETUPFILE"}, "package bytes"},
        {{103, "SETUPFILE"}, "bootstrapper bytes"},
    };
    std::span<const unsigned char> find(int id, std::string_view type) const override {
        const auto found = resources.find({id, std::string(type)});
        if (found == resources.end()) return {};
        return {reinterpret_cast<const unsigned char*>(found->second.data()), found->second.size()};
    }
};

class RecordingLauncher final : public Launcher {
public:
    std::vector<std::string> started;
    // Records the path and returns an empty Status, which means success, without starting a
    // process.
    Status start(const std::string& path) override {
        started.push_back(path);
        return {};
    }
};

// Real files, with the write of one named file failing as a full disk would.
class FailingFiles final : public PayloadFiles {
public:
    // Keeps a reference to the real files, so they must outlive this object.
    FailingFiles(PayloadFiles& real, std::string failing) : real_(real), failing_(failing) {}
    Result<std::string> makeFolder() override { return real_.makeFolder(); }
    Status writeNew(const std::string& path, std::span<const unsigned char> bytes,
                    bool executable) override {
        // The slash makes the whole file name match, not just its ending. The error comes before
        // the real write, so nothing of that file is created.
        if (path.ends_with("/" + failing_)) return StepError{path, "No space left on device"};
        return real_.writeNew(path, bytes, executable);
    }

private:
    PayloadFiles& real_;
    std::string failing_;
};

// The order of the table is the order of the writes. The bootstrapper comes last and is the one
// entry that is started, so by then the ini and the package it reads are in place.
TEST(PayloadTable, WritesIniPackageThenStartsTheBootstrapper) {
    ASSERT_EQ(kPayloadTable.size(), 3u);
    const std::tuple<int, std::string_view, bool> expected[] = {
        {102, "setup.ini", false}, {106, "RFV520.msi", false}, {103, "setup.exe", true}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(kPayloadTable[i].resourceId, std::get<0>(expected[i]));
        EXPECT_EQ(kPayloadTable[i].fileName, std::get<1>(expected[i]));
        EXPECT_EQ(kPayloadTable[i].started, std::get<2>(expected[i]));
        EXPECT_EQ(kPayloadTable[i].type, "SETUPFILE");
    }
}

// A separator is added only where one is needed: not after a slash or backslash, nor after "C:",
// where adding one would turn a path relative to the drive's current folder into one from its
// root.
TEST(TargetPath, OneSeparatorBetweenFolderAndName) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/tmp/rfv520-update-a1", "/tmp/rfv520-update-a1/setup.ini"},
        {"/tmp/rfv520-update-a1/", "/tmp/rfv520-update-a1/setup.ini"},
        {"C:\\Temp\\", "C:\\Temp\\setup.ini"},
        {"C:", "C:setup.ini"},
        {"", "setup.ini"},
    };
    for (const auto& [folder, path] : cases) EXPECT_EQ(targetPath(folder, "setup.ini"), path);
}

TEST(TemporaryFolder, TmpdirWhenAbsoluteOtherwiseTmp) {
    EXPECT_EQ(temporaryFolder("/var/tmp/me"), "/var/tmp/me");
    EXPECT_EQ(temporaryFolder(nullptr), "/tmp");
    EXPECT_EQ(temporaryFolder(""), "/tmp");
    EXPECT_EQ(temporaryFolder("relative/tmp"), "/tmp");
}

class UpdateSequence : public ::testing::Test {
protected:
    TempFolder temp;
    PosixPayloadFiles files{temp.path()};
    MapResources resources;
    RecordingLauncher launcher;

    // The one private folder the run made in the temporary folder.
    std::string privateFolder() const {
        // Works only while the run's folder is the sole entry in temp; a test that puts something
        // else there has to use outcome.folder. With nothing there it records the failure and
        // returns an empty string instead of reading a missing first element.
        const std::vector<std::string> names = namesIn(temp.path());
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? std::string() : temp / names.front();
    }
};

TEST_F(UpdateSequence, WritesEveryPayloadIntoANewPrivateFolderAndStartsSetup) {
    ::umask(0177);  // the execute bit must not depend on it
    // With the mask 0177 a file asked for with mode 0700 would be created as 0600. The 0700
    // expected below for setup.exe and the folder therefore shows that the modes are set
    // regardless of the mask.
    const UpdateOutcome outcome = runUpdate(resources, files, launcher);
    ::umask(022);

    ASSERT_TRUE(outcome.ok()) << outcome.failure->error.reason;
    const std::string folder = privateFolder();
    EXPECT_EQ(outcome.folder, folder);
    EXPECT_THAT(folder, HasSubstr("/rfv520-update-"));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_THAT(namesIn(folder), ElementsAre("RFV520.msi", "setup.exe", "setup.ini"));
    EXPECT_EQ(readFile(folder + "/setup.ini"), "[MSILoader]\r\nMSIFileName=RFV520.msi\r\n");
    EXPECT_EQ(readFile(folder + "/RFV520.msi"), "package bytes");
    EXPECT_EQ(readFile(folder + "/setup.exe"), "bootstrapper bytes");
    EXPECT_EQ(modeOf(folder + "/setup.ini"), 0600u);
    EXPECT_EQ(modeOf(folder + "/setup.exe"), 0700u);
    // The launcher gets the full path in the private folder, so what starts is the file just
    // written and not another setup.exe found elsewhere.
    EXPECT_THAT(launcher.started, ElementsAre(folder + "/setup.exe"));
}

TEST_F(UpdateSequence, EachRunGetsAFolderOfItsOwn) {
    PosixPayloadFiles second{temp.path()};
    ASSERT_TRUE(runUpdate(resources, files, launcher).ok());
    ASSERT_TRUE(runUpdate(resources, second, launcher).ok());
    EXPECT_EQ(namesIn(temp.path()).size(), 2u);
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_NE(launcher.started[0], launcher.started[1]);
}

TEST_F(UpdateSequence, AMissingPackageStopsAfterTheIniAndStartsNothing) {
    // The package is second in the table, so setup.ini is already written when the lookup fails,
    // and it stays in the folder. No path was opened for the package, so the subject is its bare
    // name, while a failed write names the full path.
    resources.resources.erase({106, "SETUPFILE"});
    const UpdateOutcome outcome = runUpdate(resources, files, launcher);

    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure->stage, UpdateStage::Write);
    EXPECT_EQ(outcome.failure->error.subject, "RFV520.msi");
    EXPECT_THAT(namesIn(privateFolder()), ElementsAre("setup.ini"));
    EXPECT_TRUE(launcher.started.empty());
    const FailureMessage m = failureMessage(*outcome.failure);
    EXPECT_EQ(m.caption, "Write error");
    EXPECT_THAT(m.text, HasSubstr("RFV520.msi"));
}

TEST_F(UpdateSequence, AFailedWriteIsReportedWithItsReason) {
    FailingFiles failing(files, "RFV520.msi");
    const UpdateOutcome outcome = runUpdate(resources, failing, launcher);

    ASSERT_FALSE(outcome.ok());
    EXPECT_THAT(namesIn(privateFolder()), ElementsAre("setup.ini"));
    EXPECT_TRUE(launcher.started.empty());
    const FailureMessage m = failureMessage(*outcome.failure);
    EXPECT_EQ(m.caption, "Write error");
    EXPECT_THAT(m.text, HasSubstr(outcome.folder + "/RFV520.msi"));
    EXPECT_THAT(m.text, HasSubstr("No space left on device"));
}

// setup.ini is 37 bytes and fits under the limit of 48. The package has 100, so its write can
// store 48 at most and then fails. The file begun must be deleted, so that a cut package is not
// left where setup would look for it.
TEST_F(UpdateSequence, APartlyWrittenPayloadIsAFailureAndIsRemoved) {
    // Files may grow to 48 bytes only: setup.ini fits, the package is cut short.
    resources.resources[{106, "SETUPFILE"}] = std::string(100, 'p');
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, since a process without
    // privileges could not raise it again afterwards.
    const rlimit small{48, old.rlim_max};
    // Exceeding the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead, and that is what the test needs. Limit and
    // handler are put back before the checks, so a failed check cannot leave them in force for
    // later tests.
    const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const UpdateOutcome outcome = runUpdate(resources, files, launcher);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure->error.subject, outcome.folder + "/RFV520.msi");
    EXPECT_EQ(outcome.failure->error.reason, "File too large");
    EXPECT_THAT(namesIn(outcome.folder), ElementsAre("setup.ini"));
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(UpdateSequence, NoTemporaryFolderWritesNothingAnywhere) {
    const std::string missing = temp / "gone";
    const std::pair<std::string, std::string> cases[] = {
        {"", "no temporary folder is set"},
        {missing, missing + ": No such file or directory"},
    };
    for (const auto& [folder, said] : cases) {
        // Neither an empty setting nor a folder that does not exist is made good by creating one
        // or by using another place. The run stops at the Folder stage, before a payload is looked
        // up.
        PosixPayloadFiles none{folder};
        const UpdateOutcome outcome = runUpdate(resources, none, launcher);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.failure->stage, UpdateStage::Folder);
        const FailureMessage m = failureMessage(*outcome.failure);
        EXPECT_EQ(m.caption, "Write error");
        EXPECT_THAT(m.text, HasSubstr("temporary folder"));
        EXPECT_THAT(m.text, HasSubstr(said));
    }
    EXPECT_TRUE(namesIn(temp.path()).empty());
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(UpdateSequence, APayloadNeverReplacesAFileOrFollowsALink) {
    Result<std::string> folder = files.makeFolder();
    ASSERT_TRUE(folder.ok());
    const std::string victim = temp / "victim";
    test::writeFile(victim, "keep");
    // Two names are taken in advance: setup.ini by a link to a file outside the folder, setup.exe
    // by an ordinary file. Both writes have to fail, since opening through the link would
    // overwrite victim and reusing the old file would keep its owner and mode.
    ASSERT_EQ(::symlink(victim.c_str(), (folder.value + "/setup.ini").c_str()), 0);
    test::writeFile(folder.value + "/setup.exe", "old");

    const std::string bytes = "new";
    const std::span<const unsigned char> data(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              bytes.size());
    EXPECT_TRUE(files.writeNew(folder.value + "/setup.ini", data, false).has_value());
    EXPECT_TRUE(files.writeNew(folder.value + "/setup.exe", data, true).has_value());
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_EQ(readFile(folder.value + "/setup.exe"), "old");
}

TEST_F(UpdateSequence, ABootstrapperThatCannotStartIsReported) {
    // The text has no #! line and no known program format, so the file is written and made
    // executable without trouble and the failure comes only from starting it. That separates the
    // Start stage, with its own caption, from the Write stage.
    resources.resources[{103, "SETUPFILE"}] = "not a program";
    PosixLauncher real;
    const UpdateOutcome outcome = runUpdate(resources, files, real);

    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure->stage, UpdateStage::Start);
    const FailureMessage m = failureMessage(*outcome.failure);
    EXPECT_EQ(m.caption, "Starting error");
    EXPECT_THAT(m.text, HasSubstr(outcome.folder + "/setup.exe"));
    EXPECT_THAT(m.text, HasSubstr("Exec format error"));
}

TEST(PosixLauncher, StartsTheProgramByItsPathThoughItsFolderHasBlanks) {
    TempFolder temp;
    const std::string folder = temp / "my temp folder";
    const std::string program = folder + "/setup.exe";
    // Writes its own path and argument count beside itself.
    test::writeFile(program, "#!/bin/sh\necho \"$0 $#\" > \"$(dirname \"$0\")/ran\"\n");
    ASSERT_EQ(::chmod(program.c_str(), 0700), 0);

    PosixLauncher launcher;
    // No value means that the start succeeded. The blanks in the folder's name would split the
    // path in two if it went through a shell command line; the script would then not run, or would
    // count extra arguments.
    ASSERT_FALSE(launcher.start(program).has_value());
    int status = 0;
    // start() does not wait for the program, so the test waits for the child here before it reads
    // the file the script writes.
    ASSERT_EQ(::waitpid(launcher.lastStarted(), &status, 0), launcher.lastStarted());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(folder + "/ran"), program + " 0\n");

    // A bare name is refused and not searched for, so the current folder and PATH have no say in
    // which program runs.
    EXPECT_THAT(launcher.start("setup.exe")->reason, HasSubstr("not absolute"));
}

}  // namespace
}  // namespace rfv::updater
