// Text that comes from outside (a file's lines, a file or device name, the
// instrument's reply) reaches a message box or standard error with its
// control characters spelled out, so a file cannot send a terminal control
// sequence; and a named pipe or a device chosen as a data file is refused
// with a message that says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/menu_ids.h"
#include "app/settings_file_store.h"
#include "app/small_dialogs.h"
#include "files/file_io.h"
#include "link/serial_devices.h"
#include "tests/support/memory_text.h"
#include "tests/support/temp_folder.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;
namespace fs = std::filesystem;

namespace {

// What f wrote to standard error.
std::string standardErrorOf(const std::function<void()>& f) {
    std::fflush(stderr);
    std::FILE* capture = std::tmpfile();
    const int saved = ::dup(2);
    ::dup2(::fileno(capture), 2);
    f();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

// A message may break its own lines; nothing else of C0 or DEL is in it.
bool holdsNoControlCharacter(const std::string& text) {
    for (char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) return false;
    return true;
}

constexpr const char* kHostile = "\x1b]0;owned\x07\x1b[2J";
constexpr const char* kSpelled = "\\x1b]0;owned\\x07\\x1b[2J";

TEST(OutsideText, MessagesSpellOutControlCharacters) {
    struct Site {
        const char* name;
        std::function<std::string(TempFolder&)> shown;
    };
    const Site sites[] = {
        {"a line of the port map, on standard error",
         [](TempFolder& dir) {
             dir.file("RFV520-ports.ini", std::string("COM1 : ") + kHostile + "\r\n");
             SettingsFileStore store(dir.path, SettingsFile::WorkingDirectory::Keep);
             return standardErrorOf([&] { store.readPortMap(); });
         }},
        {"a device that does not open, on standard error",
         [](TempFolder& dir) {
             ViewHarness h;
             h.port.openFails = true;
             h.ctx.link.setDeviceOverride(dir.name(kHostile));
             return standardErrorOf([&] { h.ctx.link.openPort(); });
         }},
        {"a settings folder that is gone at exit",
         [](TempFolder& dir) {
             const std::string folder = dir.name(kHostile);
             fs::create_directory(folder);
             RecordingDialogs dialogs;
             ProbePort port;
             FakeClock clock;
             ManualTimers timers;
             RecordingMainWindow window;
             CountingBusyCursor busy;
             SettingsFileStore store(folder, SettingsFile::WorkingDirectory::Keep);
             CountingView view(ViewSeams{port, clock, dialogs, timers, window, busy, store});
             view.presetSettings();
             view.readWriteSettingsFile(0);
             fs::remove_all(folder);
             view.readWriteSettingsFile(1);
             return dialogs.messages.empty() ? std::string{} : dialogs.messages.back().text;
         }},
        {"the devices chosen that could not be kept",
         [](TempFolder& dir) {
             std::string why;
             PortMapFile(dir.name(kHostile) + "/missing").write(PortMap{}, &why);
             return why;
         }},
        {"the permission hint for a device and its group",
         [](TempFolder&) {
             DeviceAccess access;
             access.group = kHostile;
             access.groupGrantsAccess = true;
             return permissionHint(std::string("/dev/tty") + kHostile, access);
         }},
        {"the permission hint for a device only its owner may open",
         [](TempFolder&) {
             DeviceAccess access;
             access.owner = kHostile;
             access.kernelName = std::string("tty") + kHostile;
             return permissionHint("/dev/ttyUSB0", access);
         }},
        {"the instrument's version in About",
         [](TempFolder&) {
             LinkState link;
             link.instrumentVersion = std::string("1.02") + kHostile;
             return aboutTexts(link, AppOptions{}).version;
         }},
        {"a data file that is a device",
         [](TempFolder& dir) {
             const std::string link = dir.name(std::string(kHostile) + ".dat");
             fs::create_symlink("/dev/null", link);
             return fileFailureText("Load went wrong.", link);
         }},
        {"the memory file written, in the progress window",
         [](TempFolder& dir) {
             ViewHarness h;
             h.view.presetSettings();
             h.ctx.link.openPort();
             h.port.answers["SRS05\r\n"] = memoryText();
             h.dialogs.numberAnswers = {{{"5", "5"}}};
             h.dialogs.saveAnswers = {dir.name(std::string(kHostile) + ".dat")};
             h.view.onMenu(KvaDataSave);
             return h.dialogs.progressSteps.empty() ? std::string{}
                                                    : h.dialogs.progressSteps.back().message;
         }},
    };
    for (const Site& site : sites) {
        SCOPED_TRACE(site.name);
        TempFolder dir;
        const std::string text = site.shown(dir);
        EXPECT_NE(text.find(kSpelled), std::string::npos) << text;
        EXPECT_TRUE(holdsNoControlCharacter(text)) << text;
    }
}

// A device or a pipe behind a data file's name is neither read nor replaced,
// and the message says why; the name stays as it was.
TEST(OutsideText, ADeviceChosenAsADataFileIsRefusedWithTheReason) {
    struct Case {
        const char* name;
        int menu;
        const char* file;  // a link to /dev/zero
        bool chosenToSave;
        ShownMessage message;  // the text before the reason
    };
    const Case cases[] = {
        {"Load PC", LoadPc, "zero.dat", false, {"Load went wrong.", "Read error", {}}},
        {"Save", SaveData, "zero.dat", true, {"Save went wrong.", "Write error", {}}},
        {"Save as CSV", SaveData, "zero.csv", true, {"Save went wrong.", "Write error", {}}},
        {"E/F user data",
         WriteEfUserData,
         "zero.txt",
         false,
         {"Load went wrong.", "Read error", {}}},
        {"M/F user data",
         WriteMfUserData,
         "zero.csv",
         false,
         {"Load went wrong.", "Read error", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness h;
        h.view.presetSettings();
        h.ctx.link.openPort();
        h.port.replyToOthers = "OK\r\n";
        TempFolder dir;
        const std::string path = dir.name(c.file);
        fs::create_symlink("/dev/zero", path);
        (c.chosenToSave ? h.dialogs.saveAnswers : h.dialogs.openAnswers) = {path};
        const TraceRecord before = h.ctx.liveTrace;
        const std::string userData = h.ctx.options.efUserData + h.ctx.options.mfUserData;
        h.port.written.clear();
        h.view.onMenu(c.menu);
        ASSERT_EQ(h.dialogs.messages.size(), 1u);
        EXPECT_EQ(h.dialogs.messages[0],
                  (ShownMessage{c.message.text + "\n\n" + path + " is not a regular file.",
                                c.message.caption, MessageIcon::Warning}));
        EXPECT_EQ(h.ctx.liveTrace, before);
        EXPECT_EQ(h.ctx.options.efUserData + h.ctx.options.mfUserData, userData);
        EXPECT_EQ(h.port.written.find("USER"), std::string::npos);
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(fs::read_symlink(path), "/dev/zero");
    }
}

}  // namespace
