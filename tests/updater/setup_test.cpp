// setup, the bootstrapper: setup.ini read safely, the package archive kept
// inside the installation folder, and the user's installation made, updated
// and left whole when something is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/updater/updater_fixtures.h"
#include "updater/library_check.h"
#include "updater/package_archive.h"
#include "updater/payload_table.h"
#include "updater/setup_ini.h"
#include "updater/setup_run.h"
#include "updater/user_install.h"

namespace rfv::updater {
namespace {

using test::modeOf;
using test::namesIn;
using test::readFile;
using test::TarBuilder;
using test::TempFolder;
using test::writeFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The four texts cover CRLF line ends, a last line without a newline, and a byte order mark before
// a lower-case section with blanks and quotes round the value. The last shows that a key under
// [Other] is passed over, and that the first of two MSIFileName lines counts, so right.msi wins
// over second.msi.
TEST(SetupIni, NamesThePackageOfTheMsiLoaderSection) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"[MSILoader]\r\nMSIFileName=RFV520.msi\r\n", "RFV520.msi"},
        {"[MSILoader]\nMSIFileName=RFV520.msi", "RFV520.msi"},
        {"\xEF\xBB\xBF[msiloader]\n  msifilename = \"Release 2.msi\" \n", "Release 2.msi"},
        {"; comment\n[Other]\nMSIFileName=wrong.msi\n[ MSILoader ]\nMSIFileName=right.msi\n"
         "MSIFileName=second.msi\n",
         "right.msi"},
    };
    for (const auto& [text, name] : cases) {
        const Result<std::string> r = packageNameFromSetupIni(text);
        ASSERT_TRUE(r.ok()) << text;
        EXPECT_EQ(r.value, name);
    }
}

// The name must be a single file name: a slash, a backslash, a lone "..", an empty value and a
// control character are each refused, and so is a text without the [MSILoader] section.
TEST(SetupIni, RefusesAPackageThatIsNotAPlainFileBesideSetup) {
    const std::string_view refused[] = {
        "[MSILoader]\nMSIFileName=../RFV520.msi\n",
        "[MSILoader]\nMSIFileName=/etc/passwd\n",
        "[MSILoader]\nMSIFileName=sub/RFV520.msi\n",
        "[MSILoader]\nMSIFileName=..\\RFV520.msi\n",
        "[MSILoader]\nMSIFileName=..\n",
        "[MSILoader]\nMSIFileName=\n",
        "[MSILoader]\nMSIFileName=a\x1b[2Jb\n",
        "[Other]\nMSIFileName=RFV520.msi\n",
        "",
    };
    for (std::string_view text : refused) {
        const Result<std::string> r = packageNameFromSetupIni(text);
        ASSERT_FALSE(r.ok()) << text;
        // The case with an escape character in its name must not carry that byte into the reason,
        // which may end up on a terminal or in a message.
        EXPECT_EQ(r.error->reason.find('\x1b'), std::string::npos);
    }
    EXPECT_FALSE(packageNameFromSetupIni(std::string(kSetupIniLimit + 1, ' ')).ok());
}

// Two ways of giving a long name are covered. The pax path record and the GNU 'L' entry both
// replace the name of the header after them, so "ignored" must not show up in the result. The
// names are 137 and 116 characters long, more than the 100 bytes of a tar header's name field.
TEST(PackageArchive, ReadsFoldersFilesAndLinksInOrder) {
    TarBuilder tar;
    tar.folder("./")
        .folder("./lib/")
        .file("./lib/rfv520/rfv520", "program", 0755)
        .link("bin/rfv520", "../lib/rfv520/rfv520")
        .pax("path", "share/doc/rfv520/" + std::string(120, 'n'))
        .file("ignored", "long")
        .entry("GNULongLink", 'L', 0644, "share/" + std::string(110, 'g') + std::string(1, '\0'),
               "")
        .file("ignored", "gnu")
        .end();
    // The entries' bytes stay in the archive.
    const std::vector<unsigned char> archive = tar.data();
    const Result<std::vector<ArchiveEntry>> r = readPackageArchive(archive);
    ASSERT_TRUE(r.ok()) << r.error->subject << ": " << r.error->reason;
    // Eight calls build entries, yet five come out: "./" is the installation folder itself and
    // yields none, and the pax and 'L' entries only lend their names to the files after them.
    ASSERT_EQ(r.value.size(), 5u);
    EXPECT_EQ(r.value[0].path, "lib");
    EXPECT_EQ(r.value[0].kind, EntryKind::Folder);
    EXPECT_EQ(r.value[1].path, "lib/rfv520/rfv520");
    EXPECT_EQ(r.value[1].mode, 0755u);
    EXPECT_EQ(std::string(r.value[1].data.begin(), r.value[1].data.end()), "program");
    EXPECT_EQ(r.value[2].kind, EntryKind::Link);
    EXPECT_EQ(r.value[2].linkTarget, "../lib/rfv520/rfv520");
    EXPECT_EQ(r.value[3].path, "share/doc/rfv520/" + std::string(120, 'n'));
    EXPECT_EQ(r.value[4].path, "share/" + std::string(110, 'g'));
}

// Each case is a whole archive with one thing wrong and a part of the reason expected for it.
// Matching the reason matters, because a case refused for some other fault, such as a bad
// checksum, would otherwise pass without testing its own rule.
TEST(PackageArchive, RefusesWhatWouldLeaveOrBreakTheInstallationFolder) {
    struct Case {
        std::string what;
        std::string reason;
        TarBuilder tar;
    };
    std::vector<Case> cases;
    // Runs the builder callback on a fresh archive and moves it into the table, so each case owns
    // its bytes and a callback may damage them after the headers are written.
    const auto add = [&cases](std::string what, std::string reason, auto build) {
        TarBuilder t;
        build(t);
        cases.push_back({std::move(what), std::move(reason), std::move(t)});
    };
    const std::string outside = "its name leads outside the installation folder";
    const std::string linksOut = "it links outside the installation folder";
    add("absolute name", outside, [](TarBuilder& t) { t.file("/etc/cron.d/x", "x").end(); });
    add("climbing name", outside, [](TarBuilder& t) { t.file("lib/../../x", "x").end(); });
    add("climbing pax name", outside,
        [](TarBuilder& t) { t.pax("path", "../x").file("x", "x").end(); });
    add("hard link", "hard link", [](TarBuilder& t) { t.entry("h", '1', 0644, "", "x").end(); });
    add("device", "special file", [](TarBuilder& t) { t.entry("d", '3', 0644, "", "").end(); });
    add("fifo", "special file", [](TarBuilder& t) { t.entry("f", '6', 0644, "", "").end(); });
    // A link's target counts from the folder that holds the link. From bin/, "../x" would be x at
    // the top, while "../../x" is one step above it and is refused.
    add("absolute link", linksOut, [](TarBuilder& t) { t.link("bin/x", "/etc/passwd").end(); });
    add("link above the top", linksOut, [](TarBuilder& t) { t.link("bin/x", "../../x").end(); });
    add("link climbing after a name", linksOut,
        [](TarBuilder& t) { t.link("x", "bin/../../y").end(); });
    // Once l is packed as a link, writing l/x would land wherever l points. The order decides the
    // reason: in the next case l/x comes first and makes l a folder, so the link l is then a
    // second entry of the same name.
    add("file through a link", "inside a link",
        [](TarBuilder& t) { t.link("l", "lib").file("l/x", "x").end(); });
    add("link over a folder", "twice",
        [](TarBuilder& t) { t.file("l/x", "x").link("l", "lib").end(); });
    // "x" and "./x" are the same path once the leading "./" is dropped, so they count as a
    // duplicate.
    add("file twice", "twice", [](TarBuilder& t) { t.file("x", "1").file("./x", "2").end(); });
    add("file inside a file", "inside a link or a file",
        [](TarBuilder& t) { t.file("x", "1").file("x/y", "2").end(); });
    add("top folder as a file", "replace the installation folder",
        [](TarBuilder& t) { t.file("./", "x").end(); });
    // The file itself is complete here; what is missing is the closing blocks. An archive without
    // them is refused even when its entries can be read.
    add("no end", "cut short", [](TarBuilder& t) { t.file("x", "1"); });
    add("empty", "empty", [](TarBuilder& t) { t.end(); });
    add("cut in a file", "ends inside it", [](TarBuilder& t) {
        t.file("x", std::string(2000, 'x')).end();
        // Keeps the 512-byte header and the first 512 of the file's 2000 bytes, so the size in the
        // header points past the end of the archive.
        t.bytes().resize(1024);
    });
    add("bad checksum", "header is damaged", [](TarBuilder& t) {
        t.file("x", "1").end();
        // Changes the first letter of the name after the checksum was computed, so the header no
        // longer adds up.
        t.bytes()[0] = 'y';
    });
    add("base-256 size", "size cannot be read", [](TarBuilder& t) {
        t.file("x", "1").end();
        // Byte 124 is where the size field of a tar header begins, after name (100), mode, uid and
        // gid (8 each). Its high bit marks a base-256 number. The checksum is then made to match
        // again, so that the size is what gets refused and not the header.
        t.bytes()[124] = static_cast<char>(0x80);
        t.resum(0);
    });
    // The record claims a length of 99 but is 10 bytes long, so following its length would read
    // past the extended header.
    add("bad pax record", "extended header is damaged",
        [](TarBuilder& t) { t.entry("p", 'x', 0644, "99 path=x\n", "").file("x", "1").end(); });
    add("not tar", "header is damaged", [](TarBuilder& t) { t.bytes() = std::string(1536, 'A'); });

    for (const Case& c : cases) {
        const Result<std::vector<ArchiveEntry>> r = readPackageArchive(c.tar.data());
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_THAT(r.error->reason, HasSubstr(c.reason)) << c.what;
    }
}

// The target is judged by its text, starting from the link's own folder. For a/b/c that folder is
// a/b, so "../../x/./y" climbs to the top and ends at x/y, still inside. From bin/,
// "../../etc/passwd" climbs one step too many.
TEST(PackageArchive, LinksStayInsideTheFolderTheyArePackedIn) {
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"bin/rfv520", "../lib/rfv520/rfv520", true},
        {"bin/rfv520", "rfv520-real", true},
        {"a/b/c", "../../x/./y", true},
        {"bin/rfv520", "../../etc/passwd", false},
        {"top", "../x", false},
        {"a/b", "x/../../y", false},
        {"a/b", "x/..", false},
        {"a/b", "/x", false},
        {"a/b", "", false},
    };
    // Two of the refused targets would stay inside if only names were counted: from a/, "x/.." is
    // a/ itself and "x/../../y" is y. The accepted targets have ".." at the front only, because
    // after a name it depends on where that name leads, and x could itself be a link.
    for (const auto& [path, target, inside] : cases)
        EXPECT_EQ(linkStaysInside(path, target), inside) << path << " -> " << target;
}

// Exec goes through two layers of escaping. Inside the quotes $ becomes \$, and the escaping of
// the value then doubles the backslash to \\$; in the same way \" grows to six backslashes and a
// quote. A percent sign is doubled because Exec uses % for field codes. TryExec is a plain string,
// so only its backslash is doubled. The argument --flag after the program name is kept.
TEST(DesktopEntry, StartsTheProgramByItsAbsolutePath) {
    const std::string packaged =
        "[Desktop Entry]\nName=RFV520\nExec=rfv520 --flag\nTryExec=rfv520\nIcon=rfv520\n";
    const std::optional<std::string> entry =
        userDesktopEntry(packaged, "/home/a b/$x\\\"100%/rfv520", "/home/a b/icon.svg");
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry,
              "[Desktop Entry]\nName=RFV520\n"
              "Exec=\"/home/a b/\\\\$x\\\\\\\\\\\\\"100%%/rfv520\" --flag\n"
              "TryExec=/home/a b/$x\\\\\"100%/rfv520\n"
              "Icon=/home/a b/icon.svg\n");
    // A line break in the path would start a new line of the entry, so no entry is made at all.
    EXPECT_FALSE(userDesktopEntry(packaged, "/home/a\nb/rfv520", "/i.svg"));
}

// The slash at the end of the home folder is not doubled. XDG_DATA_HOME counts only when absolute;
// a relative one falls back to .local/share under home. Without an absolute home there is no place
// to install to, and the call fails.
TEST(InstallPlaces, FollowHomeAndXdgDataHome) {
    const Result<InstallPlaces> p = userInstallPlaces("/home/u/", "/data");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.value.programs, "/home/u/.local/opt");
    EXPECT_EQ(p.value.bin, "/home/u/.local/bin");
    EXPECT_EQ(p.value.applications, "/data/applications");
    EXPECT_EQ(userInstallPlaces("/home/u", "relative").value.applications,
              "/home/u/.local/share/applications");
    EXPECT_FALSE(userInstallPlaces("home/u", nullptr).ok());
    EXPECT_FALSE(userInstallPlaces(nullptr, nullptr).ok());
}

// A small release package with the layout of the real one.
TarBuilder releasePackage(const std::string& version) {
    // The tests rely on this layout. The launcher and the desktop entry need lib/rfv520/rfv520 and
    // the svg, and the bin link has to stay the last entry, because the damaged-package test cuts
    // it off by counting bytes from the end. Some folders, such as lib/rfv520, have no entry of
    // their own and must be made for the files in them.
    TarBuilder t;
    t.folder("./")
        .folder("./share/applications/")
        .file("./share/applications/rfv520.desktop",
              "[Desktop Entry]\nType=Application\nName=RFV520\nExec=rfv520\nTryExec=rfv520\n"
              "Icon=rfv520\n")
        .file("./share/icons/hicolor/scalable/apps/rfv520.svg", "<svg/>")
        .file("./lib/rfv520/README.txt", "README " + version)
        .file("./lib/rfv520/rfv520", "#!/bin/sh\necho " + version + "\n", 0755)
        .folder("./bin/")
        .link("./bin/rfv520", "../lib/rfv520/rfv520")
        .end();
    return t;
}

// Gives each test an empty home folder of its own. The members are initialised in the order they
// are declared, so home has to come before places and folder, which are derived from it.
class UserInstall : public ::testing::Test {
protected:
    TempFolder home;
    InstallPlaces places = userInstallPlaces(home.path().c_str(), nullptr).value;
    std::string folder = home / ".local/opt/rfv520";
};

TEST_F(UserInstall, InstallsTheTreeWithALauncherAndADesktopEntry) {
    const Result<Installation> r = installPackage(releasePackage("2.10").data(), places);
    ASSERT_TRUE(r.ok()) << r.error->subject << ": " << r.error->reason;

    EXPECT_EQ(r.value.program, folder + "/lib/rfv520/rfv520");
    EXPECT_EQ(readFile(r.value.program), "#!/bin/sh\necho 2.10\n");
    EXPECT_EQ(modeOf(r.value.program), 0755u);
    EXPECT_EQ(modeOf(folder + "/lib/rfv520/README.txt"), 0644u);
    // The link inside the installation keeps its relative target as packed. The launcher lies
    // outside that folder, so it points to the program by its absolute path.
    EXPECT_EQ(std::filesystem::read_symlink(folder + "/bin/rfv520"), "../lib/rfv520/rfv520");
    EXPECT_EQ(r.value.launcher, home / ".local/bin/rfv520");
    EXPECT_EQ(std::filesystem::read_symlink(r.value.launcher), r.value.program);
    EXPECT_EQ(readFile(home / ".local/share/applications/rfv520.desktop"),
              "[Desktop Entry]\nType=Application\nName=RFV520\nExec=\"" + r.value.program +
                  "\"\nTryExec=" + r.value.program + "\nIcon=" + folder +
                  "/share/icons/hicolor/scalable/apps/rfv520.svg\n");
    // Nothing of the unpacking stays beside the installation.
    EXPECT_THAT(namesIn(home / ".local/opt"), ElementsAre("rfv520"));
}

TEST_F(UserInstall, AnUpdateReplacesTheProgramAndKeepsTheUsersFiles) {
    ASSERT_TRUE(installPackage(releasePackage("2.00").data(), places).ok());
    // The package holds no RFV520.ini, so this stands for a file the program or its user made. An
    // update replaces the files it brings and leaves the others in the same folder alone.
    writeFile(folder + "/lib/rfv520/RFV520.ini", "[Settings]\n");
    ASSERT_TRUE(installPackage(releasePackage("2.10").data(), places).ok());

    EXPECT_EQ(readFile(folder + "/lib/rfv520/rfv520"), "#!/bin/sh\necho 2.10\n");
    EXPECT_EQ(readFile(folder + "/lib/rfv520/README.txt"), "README 2.10");
    EXPECT_EQ(readFile(folder + "/lib/rfv520/RFV520.ini"), "[Settings]\n");
    EXPECT_THAT(namesIn(home / ".local/opt"), ElementsAre("rfv520"));
}

TEST_F(UserInstall, ADamagedPackageLeavesTheInstallationAsItWas) {
    ASSERT_TRUE(installPackage(releasePackage("2.00").data(), places).ok());
    TarBuilder damaged = releasePackage("2.10");
    // The 1024 bytes are the two closing blocks and the 512 are the header of the bin link. The
    // program and the README of 2.10 are still whole in what remains, so an installer that wrote
    // files while reading would already have replaced 2.00.
    damaged.bytes().resize(damaged.bytes().size() - 1024 - 512);  // end and the link cut off

    const Result<Installation> r = installPackage(damaged.data(), places);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(readFile(folder + "/lib/rfv520/rfv520"), "#!/bin/sh\necho 2.00\n");
    EXPECT_THAT(namesIn(home / ".local/opt"), ElementsAre("rfv520"));

    // This archive is well formed, so reading it succeeds; it is refused because the program is
    // not in it.
    TarBuilder foreign;
    foreign.file("README.txt", "x").end();
    EXPECT_THAT(installPackage(foreign.data(), places).error->reason,
                HasSubstr("lib/rfv520/rfv520 is missing"));
}

TEST_F(UserInstall, NeverWritesThroughALinkInTheInstallation) {
    TempFolder elsewhere;
    std::filesystem::create_directories(folder);
    // The installation's lib is a link to another folder before the package arrives. Following it
    // would put the program's files there, so the install has to fail and name lib, with the other
    // folder still empty.
    ASSERT_EQ(::symlink(elsewhere.path().c_str(), (folder + "/lib").c_str()), 0);

    const Result<Installation> r = installPackage(releasePackage("2.10").data(), places);
    ASSERT_FALSE(r.ok());
    EXPECT_THAT(r.error->subject, HasSubstr("lib"));
    EXPECT_TRUE(namesIn(elsewhere.path()).empty());
    // The unpacked files went with the failed attempt.
    EXPECT_THAT(namesIn(home / ".local/opt"), ElementsAre("rfv520"));
}

// The place of the launcher is taken by an ordinary file instead of a link. The install reports
// that path and does not overwrite the file.
TEST_F(UserInstall, AFileOfTheUsersInPlaceOfTheLauncherIsKept) {
    writeFile(home / ".local/bin/rfv520", "my own script");
    const Result<Installation> r = installPackage(releasePackage("2.10").data(), places);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->subject, home / ".local/bin/rfv520");
    EXPECT_EQ(readFile(home / ".local/bin/rfv520"), "my own script");
}

TEST_F(UserInstall, AProgramWhoseLibrariesAreMissingIsNotInstalled) {
    ASSERT_TRUE(installPackage(releasePackage("2.00").data(), places).ok());
    std::string asked;
    // Stands in for the loader: it notes which program it was asked about and reports two
    // libraries as missing. It holds a reference to asked, so it must not be called after this
    // test ends.
    const LibraryCheck lacking = [&asked](const std::string& program) {
        asked = program;
        return std::vector<std::string>{"libqcustomplot.so.2.1", "libQt6SerialPort.so.6"};
    };

    const Result<Installation> r = installPackage(releasePackage("2.10").data(), places, lacking);
    ASSERT_FALSE(r.ok());
    // The unpacked program was asked, before it replaced the installed one.
    EXPECT_THAT(asked, HasSubstr(home / ".local/opt/.rfv520-setup-"));
    // The error names the place where the program would have been installed, not the temporary
    // path that was checked, since that folder is gone by the time the message is read.
    EXPECT_EQ(r.error->subject, folder + "/lib/rfv520/rfv520");
    EXPECT_THAT(r.error->reason, HasSubstr("libqcustomplot.so.2.1, libQt6SerialPort.so.6."));
    EXPECT_THAT(r.error->reason, HasSubstr("sudo apt install libqt6widgets6"));
    EXPECT_EQ(readFile(folder + "/lib/rfv520/rfv520"), "#!/bin/sh\necho 2.00\n");
    EXPECT_THAT(namesIn(home / ".local/opt"), ElementsAre("rfv520"));
}

// Only a line whose result is "not found" counts. The library called "libnot found.so" has those
// words in its name but is resolved, so it is left out. The escape character is dropped from the
// reported name, and the vdso and loader lines, which have no arrow, are skipped.
TEST(MissingLibraries, AreTheOnesTheLoaderListsAsNotFound) {
    const std::string_view listing =
        "\tlinux-vdso.so.1 (0x00007ffd)\n"
        "\tlibqcustomplot.so.2.1 => not found\n"
        "\tlibQt6Widgets.so.6 => /lib/x86_64-linux-gnu/libQt6Widgets.so.6 (0x00007f)\n"
        "\tlibQt6Serial\x1bPort.so.6 => not found\n"
        "\tlibnot found.so => /lib/libnot found.so (0x1)\n"
        "\t/lib64/ld-linux-x86-64.so.2 (0x00007f)";
    EXPECT_THAT(missingLibrariesIn(listing),
                ElementsAre("libqcustomplot.so.2.1", "libQt6SerialPort.so.6"));
    EXPECT_TRUE(missingLibrariesIn("").empty());

    // The loader itself, on a program built without the way to its library,
    // and on one that has all of its own.
    EXPECT_THAT(missingLibraries(NEEDS_ABSENT_LIBRARY), ElementsAre("librfv_absent_for_test.so"));
    EXPECT_TRUE(missingLibraries("/bin/sh").empty());
    // A program that cannot be examined gives an empty list too, so an empty result means that no
    // library was reported missing, not that the program can run.
    EXPECT_TRUE(missingLibraries("/nonexistent/program").empty());
}

TEST(UpdaterFolder, GoesWithTheInstallerFilesAfterSetup) {
    TempFolder temp;
    // Makes a folder of the given name holding one file for each entry of kPayloadTable, as the
    // updater leaves it, and returns its path.
    const auto withPayloads = [&](const std::string& name) {
        for (const PayloadEntry& p : kPayloadTable)
            writeFile(temp / name + "/" + std::string(p.fileName), "x");
        return temp / name;
    };

    const std::string updaters = withPayloads("rfv520-update-a1B2c3");
    // A Status holds an error or nothing, so false here means success. The same holds for the
    // folders below that are left alone: not being the updater's folder is no error.
    EXPECT_FALSE(removeUpdaterFolder(updaters));
    EXPECT_FALSE(std::filesystem::exists(updaters));

    // Not a folder of the updater's: setup started from elsewhere.
    const std::string other = withPayloads("payloads");
    EXPECT_FALSE(removeUpdaterFolder(other));
    EXPECT_EQ(namesIn(other).size(), 3u);
    // The name has to match in full. "a1B2c3" has six characters after the prefix and is accepted,
    // "a1B2c3d" has seven, and its files stay.
    const std::string longer = withPayloads("rfv520-update-a1B2c3d");
    EXPECT_FALSE(removeUpdaterFolder(longer));
    EXPECT_EQ(namesIn(longer).size(), 3u);

    // A file the updater did not write stays, and so does its folder.
    const std::string extra = withPayloads("rfv520-update-x9Y8z7");
    writeFile(extra + "/notes.txt", "mine");
    // The three payloads are deleted by name, never the folder with all it holds. The folder then
    // still contains notes.txt and cannot be removed, which is reported with the folder as the
    // subject.
    const Status r = removeUpdaterFolder(extra);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->subject, extra);
    EXPECT_THAT(namesIn(extra), ElementsAre("notes.txt"));
}

class RunSetup : public ::testing::Test {
protected:
    TempFolder home;
    TempFolder setupFolder;
    InstallPlaces places = userInstallPlaces(home.path().c_str(), nullptr).value;

    // Puts a good package beside setup for each test but no setup.ini, so each test writes the one
    // it needs.
    void SetUp() override { writeFile(setupFolder / "RFV520.msi", releasePackage("2.10").bytes()); }
};

TEST_F(RunSetup, InstallsThePackageThatSetupIniNames) {
    writeFile(setupFolder / "setup.ini", "[MSILoader]\r\nMSIFileName=RFV520.msi\r\n");
    const Result<Installation> r = runSetup(setupFolder.path(), places);
    ASSERT_TRUE(r.ok()) << r.error->subject << ": " << r.error->reason;
    EXPECT_EQ(readFile(r.value.program), "#!/bin/sh\necho 2.10\n");
    const SetupNotice notice = setupNotice(r);
    EXPECT_THAT(notice.text, HasSubstr(r.value.folder));
    EXPECT_THAT(notice.text, HasSubstr(r.value.launcher));
}

// In the first two cases a readable package of version 9.99 lies at the end of the path, so a
// missing file cannot be the cause of the refusal. The first is stopped by the name rule; the
// second has a plain name and fails when the file is opened, because a link is not followed.
TEST_F(RunSetup, ReadsNothingOutsideItsOwnFolder) {
    TempFolder elsewhere;
    writeFile(elsewhere / "RFV520.msi", releasePackage("9.99").bytes());
    const std::pair<std::string, std::string> cases[] = {
        {"[MSILoader]\nMSIFileName=../" +
             std::filesystem::path(elsewhere.path()).filename().string() + "/RFV520.msi\n",
         "not a plain file name"},
        {"[MSILoader]\nMSIFileName=linked.msi\n", "Too many levels of symbolic links"},
        {"[MSILoader]\nMSIFileName=missing.msi\n", "No such file or directory"},
    };
    ASSERT_EQ(::symlink((elsewhere / "RFV520.msi").c_str(), (setupFolder / "linked.msi").c_str()),
              0);
    for (const auto& [ini, reason] : cases) {
        writeFile(setupFolder / "setup.ini", ini);
        const Result<Installation> r = runSetup(setupFolder.path(), places);
        ASSERT_FALSE(r.ok()) << ini;
        EXPECT_THAT(r.error->reason, HasSubstr(reason));
        EXPECT_THAT(setupNotice(r).text, HasSubstr("could not be installed"));
    }
    EXPECT_FALSE(std::filesystem::exists(home / ".local/opt/rfv520"));

    std::filesystem::remove(setupFolder / "setup.ini");
    EXPECT_THAT(runSetup(setupFolder.path(), places).error->subject, HasSubstr("setup.ini"));
}

}  // namespace
}  // namespace rfv::updater
