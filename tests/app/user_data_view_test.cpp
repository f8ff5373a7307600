/*
 * Runs the view's two user-data commands against an in-memory port and scripted dialogs, then
 * checks the settings file that keeps their text between runs. A send test queues a file path as
 * the dialog's answer, fires the menu command, and compares the bytes written, the stored option
 * text, the parsed table, the message shown and the capture pause count. The settings file tests
 * put a real store on a temporary folder, start a view on it and look at what is on disk once the
 * view is shut down.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/control_ids.h"
#include "app/menu_ids.h"
#include "app/settings_file_store.h"
#include "display/level_units.h"
#include "link/command_id.h"
#include "model/settings_file.h"
#include "model/word_list.h"
#include "tests/support/temp_folder.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;
namespace fs = std::filesystem;

namespace {

// Expected filters of the file dialog. The antenna test compares each entry in order, the probe
// test only the number of entries and the first description.
const std::vector<FileFilter> kEfFilters{{"EF Data(*.txt)", "*.txt"}, {"EF Data(*.csv)", "*.csv"}};
const std::vector<FileFilter> kMfFilters{{"MF Data(*.txt)", "*.txt"}, {"MF Data(*.csv)", "*.csv"}};

// The view gets its presets and an open port but no start-up pass, so the byte-exact checks on the
// port see just the command under test. The presets matter because unused table rows are
// recognised by their frequency of -200.
struct UserDataView : ViewHarness {
    UserDataView() {
        view.presetSettings();
        ctx.link.openPort();
        port.replyToOthers = "OK\r\n";
        // Samples the pause counters at the moment of the write. Looking at them after the command
        // could not show that the pause came before the bytes and the resume after them.
        port.onWrite = [this](const std::string&) {
            pausedAtSend = view.capturePauses == 1 && view.captureResumes == 0;
        };
    }
    TempFolder folder;
    // Overwritten by each write, so it describes the last one.
    bool pausedAtSend = false;
};

}  // namespace

// Follows one good file through the whole command. The expected table holds frequencies in tenths
// of a MHz and values in hundredths, so 800M becomes 8000 and 0.87 becomes 87.
TEST(WriteUserData, EfFileIsStoredParsedAndSent) {
    UserDataView h;
    EXPECT_TRUE(h.view.menuEnabled(WriteEfUserData));
    h.dialogs.openAnswers = {h.folder.file("ea.txt", "800M:-3.68,850M:0.87\r\n")};
    h.view.onMenu(WriteEfUserData);

    // An assertion that stops the test, because the next line indexes the first request.
    ASSERT_EQ(h.dialogs.openRequests.size(), 1u);
    const auto& filters = h.dialogs.openRequests[0].filters;
    ASSERT_EQ(filters.size(), kEfFilters.size());
    for (std::size_t k = 0; k < filters.size(); ++k) {
        EXPECT_EQ(filters[k].description, kEfFilters[k].description);
        EXPECT_EQ(filters[k].patterns, kEfFilters[k].patterns);
    }
    EXPECT_EQ(h.ctx.options.efUserData, "800M:-3.68,850M:0.87");
    // The file's own line end is not doubled: the command carries exactly one CR LF.
    EXPECT_EQ(h.port.written, "EFUSER800M:-3.68,850M:0.87\r\n");
    EXPECT_TRUE(h.sender.sent.empty()) << "written directly, not through the command layer";
    EXPECT_TRUE(h.pausedAtSend);
    EXPECT_EQ(h.view.captureResumes, 1);

    const UserTable& t = h.ctx.userTables.antenna;
    EXPECT_EQ(t.frequency[0], 8000);
    EXPECT_EQ(t.frequency[1], 8500);
    // The expected numbers fit scaling by 100, adding a half and cutting: -368 becomes -367.5 and
    // then -367, while 87.5 becomes 87. Negative values therefore end up one hundredth higher.
    EXPECT_EQ(t.value[0], -367);  // -367.5 cut toward zero
    EXPECT_EQ(t.value[1], 87);
    EXPECT_EQ(t.frequency[2], -200) << "later entries keep the preset";
    EXPECT_EQ(h.ctx.userTables.probe.frequency[0], -200) << "the probe table is not touched";

    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0],
              (ShownMessage{"Setting completion.", "Message", MessageIcon::Information}));
}

// A second line in the file never reaches the instrument as a command.
TEST(WriteUserData, OnlyTheFirstLineOfTheFileGoesOut) {
    // Tries both CR LF and a bare LF as the line end. The fixture is rebuilt for each, since the
    // port's written text accumulates.
    for (const char* content : {"800M:-3.68\r\nPRESET\r\n", "800M:-3.68\nPRESET\r\n"}) {
        UserDataView h;
        h.dialogs.openAnswers = {h.folder.file("ea.txt", content)};
        h.view.onMenu(WriteEfUserData);
        EXPECT_EQ(h.port.written, "EFUSER800M:-3.68\r\n");
        EXPECT_EQ(h.ctx.options.efUserData, "800M:-3.68");
    }
}

// The ending is matched without regard to case. Without a CR LF the text still loses two
// characters, so 69.2 is sent as 69 and the table also holds 6900, not 6920: instrument and table
// agree.
TEST(WriteUserData, MfFileWithCapitalEndingGoesToTheProbeTable) {
    UserDataView h;
    EXPECT_TRUE(h.view.menuEnabled(WriteMfUserData));
    h.dialogs.openAnswers = {h.folder.file("LP.CSV", "1M:86.7,10M:69.2")};  // no CR LF
    h.view.onMenu(WriteMfUserData);

    ASSERT_EQ(h.dialogs.openRequests.size(), 1u);
    EXPECT_EQ(h.dialogs.openRequests[0].filters.size(), kMfFilters.size());
    EXPECT_EQ(h.dialogs.openRequests[0].filters[0].description, kMfFilters[0].description);
    EXPECT_EQ(h.port.written, "MFUSER1M:86.7,10M:69\r\n") << "the last two characters are dropped";
    const UserTable& t = h.ctx.userTables.probe;
    EXPECT_EQ(t.frequency[0], 10);
    EXPECT_EQ(t.value[0], 8670);
    EXPECT_EQ(t.frequency[1], 100);
    EXPECT_EQ(t.value[1], 6900);
    EXPECT_EQ(h.ctx.userTables.antenna.frequency[0], -200);
}

// The user antenna written from a file is the one the E/F reference uses.
TEST(WriteUserData, UserAntennaFeedsTheFieldStrengthReference) {
    UserDataView h;
    AnalyzerSettings& s = h.ctx.settings;
    s.centerFrequency = 900e6;
    s.span = 6;  // 10M: the screen stays between 850 and 950 MHz
    s.measurementMode = MeasEf;
    s.efAntenna = 0;  // EA11, the same gains there
    h.view.showSettingUnits();
    // The reference computed with the built-in antenna serves as the expected text, so the test
    // needs no figure of its own.
    const std::string ea11 = h.ctx.form.text(ReferenceEdit);

    s.efAntenna = kUserAntennaRow;
    h.dialogs.openAnswers = {
        h.folder.file("user.txt", "800M:-3.68,850M:0.87,900M:3.39,950M:2.26,1000M:0.98\r\n")};
    h.view.onMenu(WriteEfUserData);
    // Clears the field so that the text left from the first calculation cannot satisfy the
    // comparison.
    h.ctx.form.setText(ReferenceEdit, "");
    h.view.showSettingUnits();
    EXPECT_EQ(h.ctx.form.text(ReferenceEdit), ea11);
}

// Covers refusal by name, by content and by absence, plus Cancel. The file datatxt.bin has txt in
// its name but not as its ending, so a plain search for the letters would wrongly accept it.
TEST(WriteUserData, FilesThatCannotBeUsedChangeNothing) {
    const struct {
        const char* name;  // nullptr: the user cancels
        bool create;
        const char* message;
    } cases[] = {
        {"data.dat", true, "This file can not be opened."},
        {"datatxt.bin", true, "This file can not be opened."},
        {"empty.txt", true, "Load went wrong."},
        {"missing.csv", false, "Load went wrong."},
        {nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "cancel");
        UserDataView h;
        // Starts from a non-empty text, so that clearing the option would be noticed as well as
        // replacing it.
        h.ctx.options.efUserData = "1G:1";
        if (c.name) {
            const std::string content = std::string_view(c.name) == "empty.txt" ? "" : "1G:2\r\n";
            h.dialogs.openAnswers = {c.create ? h.folder.file(c.name, content)
                                              : h.folder.path + "/" + c.name};
        }
        h.view.onMenu(WriteEfUserData);
        EXPECT_EQ(h.port.written, "");
        // The file is judged before capture is paused; a refused file must not interrupt the
        // sweeps.
        EXPECT_EQ(h.capturePausesAndResumes(), 0);
        EXPECT_EQ(h.ctx.options.efUserData, "1G:1");
        EXPECT_EQ(h.ctx.userTables.antenna.frequency[0], -200);
        if (c.message) {
            ASSERT_EQ(h.dialogs.messages.size(), 1u);
            EXPECT_EQ(h.dialogs.messages[0],
                      (ShownMessage{c.message, "Read error", MessageIcon::Warning}));
        } else {
            EXPECT_TRUE(h.dialogs.messages.empty());
        }
    }
}

// Only "Write error", "Read error" and "ERR" fail the send; any other reply
// counts as done. A failed write does not re-open the port.
TEST(WriteUserData, SendOutcomeByReply) {
    const struct {
        const char* reply;  // nullptr: the write transfers nothing
        bool sent;
    } cases[] = {
        {"OK\r\n", true},   {"XYZ\r\n", true}, {"err\r\n", true},
        {"ERR\r\n", false}, {"", false},  // nothing comes back: "Read error"
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "write fails");
        UserDataView h;
        // The failure message expected below names an instrument, so the model is set before the
        // command runs.
        h.ctx.options.model = 1;
        if (c.reply)
            h.port.replyToOthers = c.reply;
        else
            h.port.writeFails = true;
        // Taken after the fixture is built, so only closes made by the command count.
        const int closes = h.port.closes;
        h.dialogs.openAnswers = {h.folder.file("ea.txt", "800M:-3.68\r\n")};
        h.view.onMenu(WriteEfUserData);
        ASSERT_EQ(h.dialogs.messages.size(), 1u);
        if (c.sent) {
            EXPECT_EQ(h.dialogs.messages[0],
                      (ShownMessage{"Setting completion.", "Message", MessageIcon::Information}));
            EXPECT_EQ(h.view.captureResumes, 1);
        } else {
            EXPECT_EQ(h.dialogs.messages[0],
                      (ShownMessage{"Please check connection with KVA730.", "Communication error",
                                    MessageIcon::Warning}));
            EXPECT_EQ(h.view.captureResumes, 0) << "capture stays paused";
        }
        EXPECT_EQ(h.sender.connectionErrors, 0) << "not the COM-port text";
        EXPECT_EQ(h.port.closes, closes) << "no re-open";
        // The text and the table are taken over whatever the reply was; a failed send does not
        // roll them back.
        EXPECT_EQ(h.ctx.options.efUserData, "800M:-3.68");
        EXPECT_EQ(h.ctx.userTables.antenna.frequency[0], 8000);
        EXPECT_EQ(h.view.capturePauses, 1);
    }
}

// A failure text left in the reply buffer by an older exchange is not this
// send's outcome.
TEST(WriteUserData, AnOlderFailureTextDoesNotFailTheSend) {
    UserDataView h;
    // This is one of the texts that fail a send, so a command that judged the buffer before its
    // own reply arrived would report an error here.
    h.ctx.link.setReplyText("Write error");
    h.dialogs.openAnswers = {h.folder.file("ea.txt", "1G:2\r\n")};
    h.view.onMenu(WriteEfUserData);
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0].text, "Setting completion.");
}

// --- The settings file behind the view ---

namespace {

// A view on a real settings file store. The view is declared last because it is built from the
// members above it, and it sits behind a pointer so that a test can delete it and go on using the
// store.
struct FileStoreView {
    explicit FileStoreView(const std::string& folder)
        : store(folder, SettingsFile::WorkingDirectory::Keep),
          view(std::make_unique<CountingView>(
              ViewSeams{port, clock, dialogs, timers, window, busy, store})) {}
    ProbePort port;
    FakeClock clock;
    RecordingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    SettingsFileStore store;
    std::unique_ptr<CountingView> view;
};

// Binary mode keeps the CR LF bytes as they are on disk. A file that cannot be opened gives an
// empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(SettingsFileStore, UserDataAndDetailedTraceRoundTripThroughTheView) {
    TempFolder folder;
    AnalyzerSettings s;
    AppOptions o;
    // Both structures are filled with presets first, so the file written below is complete and
    // differs only in the three fields set here.
    presetAnalyzerSettings(s);
    presetAppOptions(o);
    o.efUserData = "800M:-3.68,850M:0.87";
    o.mfUserData = "1M:86.7";
    o.detailedTrace = 0;
    folder.file(std::string(kSettingsFileName), writeSettingsText(s, o));

    FileStoreView h(folder.path);
    h.view->firstUpdate();
    ViewContext& ctx = h.view->context();
    EXPECT_EQ(ctx.display.settingsFileAvailable, 1);
    EXPECT_EQ(ctx.options.efUserData, "800M:-3.68,850M:0.87");
    // Start-up must parse the stored text into the tables too, not just restore the option
    // strings.
    EXPECT_EQ(ctx.userTables.antenna.frequency[0], 8000);
    EXPECT_EQ(ctx.userTables.antenna.value[1], 87);
    EXPECT_EQ(ctx.userTables.antenna.frequency[2], -200);
    EXPECT_EQ(ctx.userTables.probe.frequency[0], 10);
    EXPECT_EQ(ctx.userTables.probe.value[0], 8670);
    EXPECT_FALSE(ctx.menu.checked(DetailedTrace));

    // The Detailed Trace check mark is what the file keeps.
    ctx.menu.setChecked(DetailedTrace, true);
    // The file is read back after the view is shut down and deleted, so the comparison sees what
    // it left on disk.
    h.view->destroy();
    h.view.reset();
    AnalyzerSettings rs;
    AppOptions ro;
    readSettingsText(readAll(folder.path + "/" + std::string(kSettingsFileName)), rs, ro, {});
    EXPECT_EQ(ro.detailedTrace, 1);
    EXPECT_EQ(ro.efUserData, "800M:-3.68,850M:0.87");
    EXPECT_EQ(ro.mfUserData, "1M:86.7");

    // The view took its parser back: the store reads on its own now.
    AnalyzerSettings s2;
    AppOptions o2;
    EXPECT_EQ(h.store.read(s2, o2), StoreResult::Ok);
    EXPECT_EQ(o2.efUserData, "800M:-3.68,850M:0.87");
}

// A file that could not be opened at start-up is written again after a preset.
TEST(SettingsFileStore, PresetMakesTheFileAvailableAgain) {
    // The parent exists but the subfolder does not, which makes the first read fail. Creating it
    // before the preset is what lets the file become available.
    TempFolder parent;
    const std::string folder = parent.path + "/later";
    FileStoreView h(folder);
    h.view->firstUpdate();
    ViewContext& ctx = h.view->context();
    EXPECT_EQ(ctx.display.settingsFileAvailable, 0);

    fs::create_directory(folder);
    h.view->onMenu(Preset);
    EXPECT_EQ(ctx.display.settingsFileAvailable, 1);
    h.view->destroy();
    EXPECT_TRUE(fs::exists(folder + "/" + std::string(kSettingsFileName)));
}
