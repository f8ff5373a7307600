// The one file replacement through links and after kills, the reading of a
// file somebody else named, and text from outside made safe for a message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/file_read.h"
#include "model/file_replace.h"
#include "model/printable_text.h"
#include "tests/support/finishes_within.h"
#include "tests/support/temp_folder.h"

using namespace rfv;
using rfv::test::finishesWithin;
using rfv::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// A replacement through each kind of link: the link stays where and what it
// was, the file it ends at holds the new text, and no temporary file is left
// in either folder.
TEST(FileReplace, ALinkStaysAndTheFileItPointsAtIsReplaced) {
    struct Case {
        const char* name;
        const char* link;          // what the link at "dir/settings.ini" points at
        const char* intermediate;  // a second link in the chain, "" for none
        const char* endsAt;        // the file that ends up replaced
        bool targetExists;
    };
    const Case cases[] = {
        {"absolute link", "@/shared/real.ini", "", "shared/real.ini", true},
        {"relative link", "../shared/real.ini", "", "shared/real.ini", true},
        {"link to a link", "../shared/step.ini", "../shared/real.ini", "shared/real.ini", true},
        {"link to a file not made yet", "../shared/new.ini", "", "shared/new.ini", false},
        {"link in the same folder", "other.ini", "", "dir/other.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        fs::create_directory(root.name("dir"));
        fs::create_directory(root.name("shared"));
        const auto resolve = [&](const char* to) {
            return to[0] == '@' ? root.path + (to + 1) : std::string(to);
        };
        if (c.targetExists) root.file(c.endsAt, "old text");
        if (c.intermediate[0]) fs::create_symlink(c.intermediate, root.name("shared/step.ini"));
        const std::string link = root.name("dir/settings.ini");
        fs::create_symlink(resolve(c.link), link);

        std::string why;
        ASSERT_TRUE(replaceFileContents(link, std::string_view("new text"), &why)) << why;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link).string(), resolve(c.link));
        EXPECT_EQ(TempFolder::read(root.name(c.endsAt)), "new text");
        EXPECT_TRUE(fs::equivalent(linkTarget(link), root.name(c.endsAt)));
        for (const char* folder : {"dir", "shared"})
            for (const auto& e : fs::directory_iterator(root.name(folder)))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST(FileReplace, ALinkThatNeverEndsIsNotReplaced) {
    TempFolder dir;
    fs::create_symlink("b.ini", dir.name("a.ini"));
    fs::create_symlink("a.ini", dir.name("b.ini"));
    std::string why;
    EXPECT_FALSE(replaceFileContents(dir.name("a.ini"), std::string_view("x"), &why));
    EXPECT_EQ(why, std::strerror(ELOOP));
    EXPECT_TRUE(fs::is_symlink(dir.name("a.ini")));
    EXPECT_EQ(dir.entries(), 2u);
}

// Written piece by piece: the old file stays whole until the commit, and a
// replacement dropped halfway leaves it as it was with nothing beside it.
TEST(FileReplace, APieceByPieceReplacementTakesThePlaceOnlyWhenCommitted) {
    TempFolder dir;
    const std::string path = dir.file("scan.csv", "old\r\n");
    ::chmod(path.c_str(), 0640);
    {
        FileReplacement dropped;
        ASSERT_TRUE(dropped.open(path));
        ASSERT_TRUE(dropped.write(std::string_view("half")));
        EXPECT_EQ(dir.entries(), 2u);
    }
    EXPECT_EQ(TempFolder::read(path), "old\r\n");
    EXPECT_EQ(dir.entries(), 1u);

    FileReplacement file;
    ASSERT_TRUE(file.open(path));
    for (const char* piece : {"a,", "b\r\n", "c\r\n"}) {
        ASSERT_TRUE(file.write(std::string_view(piece)));
        EXPECT_EQ(TempFolder::read(path), "old\r\n");
    }
    std::string why;
    ASSERT_TRUE(file.commit(&why)) << why;
    EXPECT_EQ(TempFolder::read(path), "a,b\r\nc\r\n");
    EXPECT_EQ(dir.entries(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "who may read it stays";
    EXPECT_FALSE(file.write(std::string_view("late"), &why)) << "a committed file takes no more";

    EXPECT_FALSE(file.open(dir.name("no-folder/x.csv"), &why));
    EXPECT_EQ(why, std::strerror(ENOENT));
}

// A process id that no running process has: a child that has ended and been
// waited for.
pid_t endedPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void makeOld(const std::string& path) {
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - kLeftoverAgeSeconds - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Only the program's own temporaries of this very file go, and only when
// their writer is gone or they are long stale.
TEST(FileReplace, LeftoverTemporariesOfTheFileGoAndNothingElse) {
    const std::string dead = std::to_string(endedPid());
    const std::string alive = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool old;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"RFV520.ini.tmp" + dead + "-0", false, true},
        {"RFV520.ini.tmp" + dead + "-12", false, true},
        {"RFV520.ini.tmp" + alive + "-3", false, false},  // a write may be under way
        {"RFV520.ini.tmp" + alive + "-4", true, true},    // none takes that long
        {"RFV520.ini.tmp" + dead, false, false},
        {"RFV520.ini.tmp" + dead + "-", false, false},
        {"RFV520.ini.tmp" + dead + "-0x", false, false},
        {"RFV520.ini.tmp" + dead + "-0.bak", false, false},
        {"RFV520.ini.tmpx" + dead + "-0", false, false},
        {"RFV520.ini.tmp-" + dead + "-0", false, false},
        {"RFV520.ini.tmp0-0", true, false},
        {"RFV520.ini.tmp99999999999-0", true, false},
        {"RFV520.ini.bak", true, false},
        {"RFV520.ini", true, false},
        {"RFV520-ports.ini.tmp" + dead + "-0", true, false},  // another file's
        {"XRFV520.ini.tmp" + dead + "-0", true, false},
        {"notes.txt", true, false},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        dir.file(c.name, "x");
        if (c.old) makeOld(dir.name(c.name));
    }
    // Not a file of ours, whatever its name.
    const std::string folderName = "RFV520.ini.tmp" + dead + "-7";
    fs::create_directory(dir.name(folderName));
    const std::string linkName = "RFV520.ini.tmp" + dead + "-8";
    fs::create_symlink("notes.txt", dir.name(linkName));

    int expectRemoved = 0;
    for (const Case& c : cases) expectRemoved += c.removed;
    EXPECT_EQ(removeLeftoverTemporaries(dir.name("RFV520.ini")), expectRemoved);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.name(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.name(folderName)));
    EXPECT_TRUE(fs::is_symlink(dir.name(linkName)));
}

TEST(FileReplace, LeftoversBesideALinksTargetGoToo) {
    TempFolder root;
    fs::create_directory(root.name("dir"));
    fs::create_directory(root.name("shared"));
    root.file("shared/real.ini", "x");
    fs::create_symlink("../shared/real.ini", root.name("dir/RFV520.ini"));
    const std::string dead = std::to_string(endedPid());
    root.file("shared/real.ini.tmp" + dead + "-0", "cut");
    root.file("dir/RFV520.ini.tmp" + dead + "-0", "cut");
    EXPECT_EQ(removeLeftoverTemporaries(root.name("dir/RFV520.ini")), 2);
    EXPECT_TRUE(fs::exists(root.name("shared/real.ini")));
}

// A pipe with nobody writing, one with a writer that never writes, a device,
// a folder and a socket are refused at once; a regular file, also through a
// link, is read.
TEST(FileRead, OnlyARegularFileIsReadAndNothingWaits) {
    TempFolder dir;
    const std::string fifo = dir.name("pipe.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string heldFifo = dir.name("held.dat");
    ASSERT_EQ(::mkfifo(heldFifo.c_str(), 0600), 0);
    // Both ends open here: an open for reading finds a writer, a read waits.
    const int held = ::open(heldFifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    const std::string socketPath = dir.name("socket.dat");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_directory(dir.name("folder.dat"));
    fs::create_symlink(fifo, dir.name("link-to-pipe.dat"));

    for (const std::string& path :
         {fifo, heldFifo, std::string("/dev/zero"), std::string("/dev/null"),
          dir.name("folder.dat"), socketPath, dir.name("link-to-pipe.dat")}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(finishesWithin(std::chrono::seconds(5), [&] {
            const FileStart f = readRegularFileStart(path, 1104);
            return !f.bytes && f.problem == FileReadProblem::NotRegular;
        }));
        EXPECT_TRUE(isPresentButNotRegular(path));
    }
    ::close(held);
    ::close(sock);

    const std::string file = dir.file("trace.dat", "0123456789");
    fs::create_symlink(file, dir.name("link.dat"));
    for (const std::string& path : {file, dir.name("link.dat")}) {
        const FileStart f = readRegularFileStart(path, 4);
        ASSERT_TRUE(f.bytes) << path;
        EXPECT_EQ(*f.bytes, "0123");
        EXPECT_FALSE(isPresentButNotRegular(path));
    }
    const FileStart missing = readRegularFileStart(dir.name("missing.dat"), 4);
    EXPECT_EQ(missing.problem, FileReadProblem::CannotOpen);
    EXPECT_EQ(missing.why, std::strerror(ENOENT));
    EXPECT_FALSE(isPresentButNotRegular(dir.name("missing.dat")));
}

TEST(PrintableText, ControlCharactersAndBrokenBytesAreSpelledOut) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    const Case cases[] = {
        {"COM3 : /dev/ttyUSB0", "COM3 : /dev/ttyUSB0"},
        {"", ""},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"tab\there\r\nline", "tab\\x09here\\x0d\\x0aline"},
        {std::string_view("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"M\xc3\xb6rk \xe2\x82\xac \xf0\x9f\x93\xa1", "M\xc3\xb6rk \xe2\x82\xac \xf0\x9f\x93\xa1"},
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
        {"csi \xc2\x9b"
         "2J",
         "csi \\xc2\\x9b2J"},  // U+009B, the C1 CSI
        {"raw \x9b"
         "2J",
         "raw \\x9b2J"},
        {"cut \xc3", "cut \\xc3"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
        {"backslash \\x1b stays", "backslash \\x1b stays"},
    };
    for (const Case& c : cases) EXPECT_EQ(printableText(c.in), c.out) << c.in;
}

}  // namespace
