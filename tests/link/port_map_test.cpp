/*
 * Follows a COM port's device from the choice to the opened path: how an index is resolved, which
 * names are accepted, how the choices are written as text and kept in a file, and how Linux
 * devices are listed and their permissions explained. The map and hint tests work on values in
 * memory, while the file and device tests build their own temporary folder, which
 * LinuxSerialDevices takes in place of /dev. Port indexes count from zero, so devices[1] belongs
 * to COM2. The first test also uses the process environment, which outlives a test and is
 * therefore cleared before and after.
 */
#include "link/port_map.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/linux_serial_devices.h"
#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

namespace fs = std::filesystem;

using test::TempFolder;

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the caller's next line reads it. An existing file is replaced, not appended to.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PortMap, TheEnvironmentThenTheChoiceThenTheComNamesOwnDevice) {
    ::unsetenv("RFV520_COM2");
    // One port is left unset and one is chosen, so all three sources can be told apart: index 0
    // falls back to /dev/ttyS0, index 1 uses the choice, and once RFV520_COM2 is set that wins
    // over the same choice without changing the map.
    PortMap chosen;
    chosen.devices[1] = "/dev/serial/by-id/usb-FTDI_A1-if00-port0";
    EXPECT_EQ(deviceForPort(0, chosen), "/dev/ttyS0");
    EXPECT_EQ(portSource(0, chosen), PortSource::Default);
    EXPECT_EQ(deviceForPort(1, chosen), "/dev/serial/by-id/usb-FTDI_A1-if00-port0");
    EXPECT_EQ(portSource(1, chosen), PortSource::Chosen);
    ::setenv("RFV520_COM2", "/dev/pts/9", 1);
    EXPECT_EQ(deviceForPort(1, chosen), "/dev/pts/9");
    EXPECT_EQ(portSource(1, chosen), PortSource::Environment);
    ::unsetenv("RFV520_COM2");
    // No index outside COM1 to COM8 names a device, chosen or not.
    for (int p : {-1, 8, 1000}) EXPECT_EQ(deviceForPort(p, chosen), "") << p;
}

// A name is usable when it starts with /dev/, has no .. part that could lead out of it, holds no
// control character and keeps within kDeviceNameMax. A line break matters most, since the map is
// stored one port to a line.
TEST(PortMap, OnlyPathsUnderDevAreDevices) {
    struct Case {
        std::string name;
        bool usable;
    };
    const Case cases[] = {
        {"/dev/ttyUSB0", true},
        {"/dev/serial/by-id/usb-Prolific_PL2303-if00-port0", true},
        {"/dev/pts/3", true},
        {"", false},
        {"ttyUSB0", false},
        {"/etc/passwd", false},
        {"/dev/../etc/passwd", false},
        {"/dev/serial/..", false},
        {"/dev/ttyUSB0\r\nCOM2 : /dev/x", false},
        {"/dev/tty\x7f", false},
        {"/dev/" + std::string(kDeviceNameMax, 'a'), false},
    };
    // deviceNameProblem returns something only when the name is refused, hence the negation. The
    // last row is the five characters of /dev/ longer than the limit.
    for (const Case& c : cases) EXPECT_EQ(!deviceNameProblem(c.name), c.usable) << c.name;
}

TEST(PortMap, TheFileKeepsThePointedNamesAndLeavesOutWhatCannotBeUsed) {
    PortMap map;
    map.devices[0] = "/dev/ttyUSB0";
    map.devices[7] = "/dev/serial/by-id/usb-FTDI_A1-if00-port0";
    // Only ports with a device get a line, and the number in the name is the index plus one:
    // devices[0] is written as COM1 and devices[7] as COM8.
    const std::string text = writePortMapText(map);
    EXPECT_EQ(text, "COM1 : /dev/ttyUSB0\r\nCOM8 : /dev/serial/by-id/usb-FTDI_A1-if00-port0\r\n");
    EXPECT_EQ(readPortMapText(text).map, map);
    EXPECT_TRUE(readPortMapText(text).ignored.empty());

    // A name that would break the file into another line is never written.
    map.devices[2] = "/dev/ttyUSB1\r\nCOM4 : /dev/ttyUSB9";
    EXPECT_EQ(writePortMapText(map), text);

    // Names are matched exactly, including upper case and the spaces around the colon. Each
    // refused line is reported but does not stop the reading, so COM6 at the end still counts.
    const PortMapText read = readPortMapText(
        "COM2 : /dev/ttyACM0\n"    // LF alone ends a line too
        "COM2 : /dev/ttyACM1\r\n"  // the first line of a name wins
        "COM3 : /etc/shadow\r\n"   // no device
        "COM9 : /dev/ttyUSB0\r\n"  // no such name
        "com4 : /dev/ttyUSB0\r\n"
        "COM5:/dev/ttyUSB0\r\n"
        "\r\n"
        "COM6 : /dev/ttyUSB6");  // the last line needs no line end
    PortMap expected;
    expected.devices[1] = "/dev/ttyACM0";
    expected.devices[5] = "/dev/ttyUSB6";
    EXPECT_EQ(read.map, expected);
    // The five are the second COM2, COM3, COM9, com4 and COM5. The blank line is passed over
    // without being counted.
    EXPECT_EQ(read.ignored.size(), 5u);

    // Past the read limit nothing is seen.
    std::string big(kPortMapReadMax, '\n');
    // The blank lines fill the read limit exactly, so the COM1 line begins at the first byte
    // beyond it.
    EXPECT_EQ(readPortMapText(big + "COM1 : /dev/ttyUSB0\r\n").map, PortMap{});
}

TEST(PortMapFile, ReplacesTheFileWholeAndReadsItBack) {
    TempFolder folder;
    PortMapFile file(folder.path);
    EXPECT_EQ(file.filePath(), folder.name("RFV520-ports.ini"));
    EXPECT_EQ(file.read().map, PortMap{}) << "no file: nothing chosen";

    // The old file is made much longer than the new one and names other ports. Writing over it in
    // place would leave a tail of x, and merging would keep COM1 and COM2; both would show in the
    // comparison below.
    writeFile(file.filePath(),
              "COM1 : /dev/ttyUSB0\r\nCOM2 : /dev/ttyUSB1\r\n" + std::string(2000, 'x'));
    PortMap map;
    map.devices[2] = "/dev/ttyACM0";
    std::string why;
    ASSERT_TRUE(file.write(map, &why)) << why;
    EXPECT_EQ(TempFolder::read(file.filePath()), "COM3 : /dev/ttyACM0\r\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"RFV520-ports.ini"})
        << "no temporary file is left";
    EXPECT_EQ(file.read().map, map);

    // The folder does not exist and write does not create it. The reason has to name the path, so
    // that the user can see which place failed.
    PortMapFile nowhere(folder.name("missing/folder"));
    EXPECT_FALSE(nowhere.write(map, &why));
    EXPECT_NE(why.find("missing/folder"), std::string::npos) << why;
}

// Kept as a link, written where the link points; what a killed write left
// goes; with the settings kept elsewhere the program folder's file is read
// until a file of their own is there.
TEST(PortMapFile, ALinkStaysTheProgramsFileStartsAndLeftoversGo) {
    TempFolder root;
    fs::create_directory(root.name("config"));
    fs::create_directory(root.name("program"));
    fs::create_directory(root.name("shared"));
    writeFile(root.name("program/RFV520-ports.ini"), "COM1 : /dev/ttyUSB7\r\n");
    // The second folder is only a fallback for reading: as long as config has no file, the one in
    // program supplies COM1.
    PortMapFile file(root.name("config"), root.name("program"));
    EXPECT_EQ(file.read().map.devices[0], "/dev/ttyUSB7") << "the first start";

    writeFile(root.name("shared/ports.ini"), "");
    // A relative link target is resolved from the folder of the link, here config, so it leads to
    // shared/ports.ini.
    fs::create_symlink("../shared/ports.ini", file.filePath());
    // Yields the number of a process that has ended, so the leftover below belongs to no running
    // writer. The child leaves with _exit to skip the exit handlers and buffered output it shares
    // with the test program, and waitpid is needed because an unreaped child still holds its
    // number.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The leftover carries the name of the link's target and lies beside it in shared, not beside
    // the link in config.
    const std::string leftover = "ports.ini.tmp" + std::to_string(gone) + "-1";
    writeFile(root.name("shared/" + leftover), "COM1 :");
    EXPECT_EQ(file.read().map, PortMap{}) << "its own file, though empty, is read";

    PortMap map;
    map.devices[1] = "/dev/ttyACM0";
    std::string why;
    ASSERT_TRUE(file.write(map, &why)) << why;
    EXPECT_TRUE(fs::is_symlink(file.filePath()));
    EXPECT_EQ(TempFolder::read(root.name("shared/ports.ini")), "COM2 : /dev/ttyACM0\r\n");
    EXPECT_FALSE(fs::exists(root.name("shared/" + leftover)));
    EXPECT_EQ(file.read().map, map);
    // Writing goes to the program's own file and leaves the fallback as it was.
    EXPECT_EQ(TempFolder::read(root.name("program/RFV520-ports.ini")), "COM1 : /dev/ttyUSB7\r\n");
}

TEST(SerialDevices, ListsUsbAndAcmDevicesInNumberOrderWithTheirLastingNames) {
    TempFolder dev;
    // Plain files are enough here, because the listing goes by name: ttyS0 and null are left out,
    // and ttyUSB without a number is still taken.
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "null", "ttyUSB"})
        writeFile(dev.name(name), "");
    fs::create_directories(dev.name("serial/by-id"));
    fs::create_symlink("../../ttyUSB2", dev.name("serial/by-id/usb-FTDI_FT232R_A1-if00-port0"));
    // A link whose device is gone must neither add an entry nor attach itself to another device.
    fs::create_symlink("../../gone", dev.name("serial/by-id/usb-Gone-if00"));

    LinuxSerialDevices devices(dev.path);
    const std::vector<SerialDeviceInfo> found = devices.list();
    std::vector<std::string> paths;
    for (const auto& d : found) paths.push_back(d.path);
    EXPECT_EQ(paths, (std::vector<std::string>{dev.name("ttyACM0"), dev.name("ttyUSB"),
                                               dev.name("ttyUSB2"), dev.name("ttyUSB10")}));
    // Stops before the index below would read from an empty list.
    ASSERT_EQ(found[2].byIdNames.size(), 1u);
    EXPECT_EQ(found[2].byIdNames[0], dev.name("serial/by-id/usb-FTDI_FT232R_A1-if00-port0"));
    EXPECT_EQ(found[2].lastingName(), found[2].byIdNames[0]);
    // Without a by-id link the device path itself serves as the lasting name.
    EXPECT_EQ(found[3].lastingName(), dev.name("ttyUSB10"));

    const DeviceAccess a = devices.access(dev.name("ttyUSB2"));
    EXPECT_TRUE(a.exists);
    EXPECT_TRUE(a.mayOpen);
    EXPECT_FALSE(a.group.empty());
    EXPECT_FALSE(devices.access(dev.name("ttyUSB99")).exists);
}

// A group is named only where joining it opens the device: not root's, and
// with read and write for the group. Otherwise only an administrator helps.
TEST(SerialDevices, TheHintNamesAGroupOnlyWhereJoiningItHelps) {
    const std::string join =
        "This user may not open /dev/ttyUSB0. It belongs to the group \"dialout\". Join it "
        "with\n    sudo usermod -aG dialout $USER\nthen log out and in again.";
    const std::string rule =
        "This user may not open /dev/ttyUSB0. Only its owner, root, may open it. Ask the "
        "system's administrator for a udev rule that gives it to a group of yours with read and "
        "write access, for example in /etc/udev/rules.d/:\n"
        "    KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\"";
    // In the third row the group is already dialout but may only read, so joining it would not be
    // enough and the udev rule is given instead. With nothing known, neither a group nor a rule
    // may be built from the empty names.
    const struct {
        const char* what;
        DeviceAccess access;
        std::string hint;
    } cases[] = {
        {"crw-rw---- root:dialout", {true, false, "dialout", "root", true, "ttyUSB0"}, join},
        {"crw------- root:root", {true, false, "root", "root", false, "ttyUSB0"}, rule},
        {"crw-r----- root:dialout", {true, false, "dialout", "root", false, "ttyUSB0"}, rule},
        {"nothing known",
         {},
         "This user may not open /dev/ttyUSB0. Ask the system's "
         "administrator for read and write access to it."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(permissionHint("/dev/ttyUSB0", c.access), c.hint) << c.what;

    // The part before the digits is compared first and the digits as a number, so 2 comes before
    // 10 and ttyACM9 before ttyUSB0. Equal names are not less than each other, as std::sort
    // requires of its comparison.
    EXPECT_TRUE(deviceNameLess("ttyUSB2", "ttyUSB10"));
    EXPECT_FALSE(deviceNameLess("ttyUSB10", "ttyUSB2"));
    EXPECT_TRUE(deviceNameLess("ttyACM9", "ttyUSB0"));
    EXPECT_FALSE(deviceNameLess("ttyUSB1", "ttyUSB1"));
}

// What the file system tells of a device: its owner, whether its group's
// bits would let a member open it (never root's group), and its own name
// behind a by-id link.
TEST(SerialDevices, AccessTellsWhetherTheGroupWouldLetAMemberIn) {
    TempFolder dev;
    writeFile(dev.name("ttyUSB3"), "");
    fs::create_directories(dev.name("serial/by-id"));
    fs::create_symlink("../../ttyUSB3", dev.name("serial/by-id/usb-FTDI_B2-if00-port0"));
    LinuxSerialDevices devices(dev.path);
    const std::string byId = dev.name("serial/by-id/usb-FTDI_B2-if00-port0");

    ASSERT_EQ(::chmod(dev.name("ttyUSB3").c_str(), 0600), 0);
    // Asked through the link, yet the answers describe the device behind it.
    DeviceAccess a = devices.access(byId);
    EXPECT_FALSE(a.owner.empty());
    EXPECT_EQ(a.kernelName, "ttyUSB3");
    EXPECT_FALSE(a.groupGrantsAccess) << "crw-------";

    ASSERT_EQ(::chmod(dev.name("ttyUSB3").c_str(), 0660), 0);
    const gid_t own = ::getegid();
    const gid_t other = own == 0 ? 20 : own;  // root may give it to another group
    // The owner value -1 leaves the owner as it is. An ordinary user may not give a file to root's
    // group, so this check runs only where the change succeeds.
    if (::chown(dev.name("ttyUSB3").c_str(), static_cast<uid_t>(-1), 0) == 0) {
        EXPECT_FALSE(devices.access(byId).groupGrantsAccess) << "root's group";
    }
    if (other != 0 && ::chown(dev.name("ttyUSB3").c_str(), static_cast<uid_t>(-1), other) == 0) {
        a = devices.access(byId);
        // Now the mode is 0660 and the group is not root's, the two conditions for naming a group
        // to join.
        EXPECT_TRUE(a.groupGrantsAccess) << "crw-rw---- of group " << other;
        EXPECT_EQ(a.groupToJoin(), a.group);
    }
}

}  // namespace
}  // namespace rfv
