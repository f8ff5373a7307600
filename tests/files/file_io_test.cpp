/*
 * Exercises whole-file replacement and limited reading on real files in a temporary folder. Each
 * test prepares its files through the folder helper, calls the function and then reads back
 * contents, permissions or the number of entries. Success alone is not enough: the old file must
 * survive a failure, and no extra entry may remain.
 */
#include "files/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

using Folder = test::TempFolder;
// A pointer to the static reader, so the checks can call it like a free function.
const auto contentOf = &test::TempFolder::read;

TEST(ReplaceFile, WritesANewFileAndReplacesALongerOneWhole) {
    Folder dir;
    const std::string path = dir.name("trace.dat");
    ASSERT_TRUE(replaceFile(path, std::string("first, the longer content")));
    EXPECT_EQ(contentOf(path), "first, the longer content");
    ::chmod(path.c_str(), 0640);
    // The length is given because the text has a NUL inside: built from the literal alone, the
    // string would end after "short" and the test would lose its last two bytes.
    ASSERT_TRUE(replaceFile(path, std::string("short\0x", 7)));
    EXPECT_EQ(contentOf(path), std::string("short\0x", 7)) << "nothing of the old file is left";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
    EXPECT_EQ(dir.entries(), 1u) << "no temporary file stays behind";
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAsItWas) {
    Folder dir;
    // A name so long that no file can be made beside it.
    const std::string path = dir.file(std::string(250, 'm').append(".dat"), "old content");
    ASSERT_EQ(contentOf(path), "old content");
    // The name has 254 characters, and common file systems allow 255 bytes, so the file itself
    // fits but a name two characters longer does not.
    EXPECT_FALSE(replaceFile(path, "new"));
    EXPECT_EQ(contentOf(path), "old content");
    EXPECT_EQ(dir.entries(), 1u);

    std::string why;
    EXPECT_FALSE(replaceFile(dir.name("missing/trace.dat"), "new", &why));
    EXPECT_EQ(why, "No such file or directory");
    std::filesystem::create_directory(dir.name("folder.dat"));
    EXPECT_FALSE(replaceFile(dir.name("folder.dat"), "new", &why)) << "a folder is not replaced";
    EXPECT_EQ(why, "not a regular file");
    EXPECT_TRUE(std::filesystem::is_directory(dir.name("folder.dat")));
}

TEST(ReplaceFile, ALinkedFileIsReplacedWhereTheLinkPoints) {
    Folder dir;
    const std::string target = dir.file("target.csv", "old");
    std::filesystem::create_symlink(target, dir.name("link.csv"));
    ASSERT_TRUE(replaceFile(dir.name("link.csv"), "new"));
    // Renaming a new file over the link's own path would turn the link into a plain file and leave
    // the target old.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.name("link.csv")));
    EXPECT_EQ(contentOf(target), "new");
}

TEST(ReadFileStart, UpToTheLimitOrNothingWhenUnreadable) {
    Folder dir;
    const std::string path = dir.file("a.dat", "0123456789");
    EXPECT_EQ(readFileStart(path, 4), "0123");
    EXPECT_EQ(readFileStart(path, 100), "0123456789");
    // An empty file gives an empty text, which is a result; the unreadable paths below give no
    // result at all.
    EXPECT_EQ(readFileStart(dir.file("empty.dat", ""), 100), "");
    EXPECT_FALSE(readFileStart(dir.name("missing.dat"), 100));
    EXPECT_FALSE(readFileStart(dir.path, 100)) << "a folder cannot be read";
}

}  // namespace
}  // namespace rfv
