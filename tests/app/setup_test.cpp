// The Setup sheet: its pages' rules, and what the command does with them.
#include <gtest/gtest.h>

#include "app/menu_ids.h"
#include "app/setup_sheet.h"
#include "model/control_ids.h"
#include "model/word_list.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

using C = SetupControl;
using Page = SetupSheet::Page;

// Builds the sheet's starting values from the preset options with an empty second argument, so the
// rules tests begin from known fields. Tests that need other values change the returned copy
// before they construct a sheet.
SetupValues presetValues() {
    AppOptions o;
    presetAppOptions(o);
    return setupValuesOf(o, {});
}

TEST(SetupSheetRules, ListsShowTheFieldsAndMarkOnlyRealChanges) {
    SetupSheet sheet(presetValues(), {});
    EXPECT_EQ(SetupSheet::items(C::BaudRateList).size(), 5u) << "57600 is not offered";
    // The list has five rows, 0 to 4, and the preset rate sits on row 3. Field value 5 means
    // 57600, so it has no row.
    EXPECT_EQ(sheet.selected(C::BaudRateList), 3);
    EXPECT_EQ(sheet.sliderPosition(C::TimeoutSlider), 100);
    EXPECT_FALSE(sheet.applyEnabled());

    sheet.select(C::BaudRateList, 3);  // the field's own value
    EXPECT_FALSE(sheet.applyEnabled());
    // Row 1 differs from the stored 0, so the Start page is marked. The Comm page stays unmarked
    // because its baud rate was picked again with the value it already had.
    sheet.select(C::StartSetupList, 1);
    EXPECT_TRUE(sheet.changed(Page::Start));
    EXPECT_FALSE(sheet.changed(Page::Comm));
    // 400 is held at 150. The page counts as changed because that limited value still differs from
    // the stored interval.
    sheet.moveSlider(C::IntervalSlider, 400);
    EXPECT_TRUE(sheet.changed(Page::Comm));
    EXPECT_EQ(sheet.sliderPosition(C::IntervalSlider), 150) << "held in its range";

    // fields() gives the stored values, while selected() and sliderPosition() follow the controls.
    // The two agree again after apply().
    EXPECT_EQ(sheet.fields().startSetup, 0) << "nothing is stored before Apply";
    sheet.apply();
    EXPECT_FALSE(sheet.applyEnabled());
    EXPECT_EQ(sheet.fields().startSetup, 1);
    EXPECT_EQ(sheet.fields().interval, 150);
    // Against the preset 0 this would be a change. Apply has moved the base of the comparison to
    // 1, so the same row now means nothing new.
    sheet.select(C::StartSetupList, 1);
    EXPECT_FALSE(sheet.applyEnabled()) << "compared with the field Apply stored";
}

TEST(SetupSheetRules, AListShowingNothingLeavesItsFieldUnchanged) {
    SetupValues v = presetValues();
    v.baudRate = 5;  // 57600, from the settings file
    v.comPort = 9;   // past COM8
    v.model = 3;
    v.startWindowSize = -2;
    SetupSheet sheet(v, {});
    // Each of these four fields holds a value its list has no row for, so the list shows -1. Apply
    // has to skip such a list, or -1 would replace the field.
    for (C list : {C::BaudRateList, C::ComPortList, C::ModelList, C::StartWindowSizeList})
        EXPECT_EQ(sheet.selected(list), -1) << static_cast<int>(list);
    // Gives Apply one real change to store, so the four fields are tested by an Apply that does
    // work.
    sheet.moveSlider(C::TimeoutSlider, 120);
    sheet.apply();
    EXPECT_EQ(sheet.fields().baudRate, 5);
    EXPECT_EQ(sheet.fields().comPort, 9);
    EXPECT_EQ(sheet.fields().model, 3);
    EXPECT_EQ(sheet.fields().startWindowSize, -2);
    EXPECT_EQ(sheet.fields().timeout, 120);
    // Positions outside a list are no choice.
    sheet.select(C::BaudRateList, 5);
    sheet.select(C::ModelList, -1);
    // The apply() above cleared the change marks, so an enabled Apply here could come from nothing
    // but the two refused rows.
    EXPECT_FALSE(sheet.applyEnabled());
}

// An RFV520_COMn environment variable overrides the device of its COM name. Those of COM1 and COM2
// are cleared first, so that a tester's own environment cannot alter the choices, and COM2's is
// set on purpose further down.
TEST(SetupSheetRules, ComNamesPointAtDevicesByTheirLastingNames) {
    ::unsetenv("RFV520_COM1");
    ::unsetenv("RFV520_COM2");
    SerialDeviceInfo adapter;
    adapter.path = "/dev/ttyUSB0";
    // The by-id name stays with the adapter, while ttyUSB numbers depend on the order of plugging
    // in. The label therefore shows the path, and the by-id name is what gets stored.
    adapter.byIdNames = {"/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"};
    adapter.description = "FT232R USB UART";
    adapter.manufacturer = "FTDI";
    adapter.serialNumber = "A1";
    SerialDeviceInfo locked;
    locked.path = "/dev/ttyACM0";
    // Present but not usable by this user. Its label names dialout as the group that would give
    // access; the root-only device below gets no such hint.
    locked.access = {true, false, "dialout", "root", true, "ttyACM0"};
    // crw------- root:root: no group would help.
    SerialDeviceInfo rootOnly;
    rootOnly.path = "/dev/ttyACM1";
    rootOnly.access = {true, false, "root", "root", false, "ttyACM1"};
    SetupValues v = presetValues();
    // Index 3 is COM4. Its device is not among the three handed to the sheet, as if it had been
    // unplugged.
    v.ports.devices[3] = "/dev/pts/4";
    SetupSheet sheet(v, {adapter, locked, rootOnly});

    // Row 0 is the COM name's own device and carries an empty string, which is how "no choice
    // made" is stored. The devices found follow in the order they were given.
    EXPECT_EQ(
        sheet.deviceChoices(0),
        (std::vector<DeviceChoice>{{"/dev/ttyS0", ""},
                                   {"/dev/ttyUSB0: FT232R USB UART, FTDI, serial A1",
                                    "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"},
                                   {"/dev/ttyACM0 (no access: group dialout)", "/dev/ttyACM0"},
                                   {"/dev/ttyACM1 (no access)", "/dev/ttyACM1"}}));
    EXPECT_EQ(sheet.chosenDevice(0), 0);
    // A chosen device that is not plugged in stays offered.
    EXPECT_EQ(sheet.deviceChoices(3).back(), (DeviceChoice{"/dev/pts/4", "/dev/pts/4"}));
    // Row 0 is the own device, rows 1 to 3 are the devices found, and the missing /dev/pts/4 is
    // added as row 4.
    EXPECT_EQ(sheet.chosenDevice(3), 4);

    // pointPort returns nullopt when it accepts a device and the message to show when it refuses
    // one.
    EXPECT_EQ(sheet.pointPort(0, sheet.deviceChoices(0)[1].device), std::nullopt);
    EXPECT_TRUE(sheet.changed(Page::Comm));
    EXPECT_EQ(sheet.deviceShown(0), "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    EXPECT_EQ(sheet.pointPort(1, "/dev/ttyS1"), std::nullopt) << "its own device: no choice";
    EXPECT_TRUE(sheet.fields().ports.devices[1].empty());
    EXPECT_EQ(sheet.pointPort(2, "/home/me/file"), "A device is a path under /dev/.");
    // A refused path leaves the former device in place.
    EXPECT_EQ(sheet.deviceShown(2), "/dev/ttyS2");
    // The COM names have indexes 0 to 7, so 8 is refused even with a good device path.
    EXPECT_TRUE(sheet.pointPort(8, "/dev/ttyUSB0").has_value());

    ::setenv("RFV520_COM2", "/dev/pts/8", 1);
    // With the variable set, the list shrinks to that one device with an empty stored value, as a
    // choice made here would have no effect on this run.
    EXPECT_EQ(sheet.deviceChoices(1), (std::vector<DeviceChoice>{{"/dev/pts/8", ""}}));
    EXPECT_EQ(sheet.portNote(1), "set by RFV520_COM2 for this run");
    ::unsetenv("RFV520_COM2");

    // --device replaces every COM name for the run; the page says so.
    SetupSheet withRunDevice(v, {}, "/dev/pts/2");
    // deviceOpened tells what this run uses and deviceShown what the COM name stands for. They
    // differ while --device is in force.
    EXPECT_EQ(withRunDevice.deviceOpened(0), "/dev/pts/2");
    EXPECT_EQ(withRunDevice.deviceShown(0), "/dev/ttyS0");
    EXPECT_EQ(withRunDevice.runNote(),
              "This run uses /dev/pts/2 in place of every COM name (--device).");
    EXPECT_EQ(sheet.runNote(), "");
    // So does --baud for the baud rate, whatever the list shows.
    EXPECT_EQ(SetupSheet(v, {}, {}, 5).baudNote(), "this run uses 57600 (--baud)");
    // -1 and 6 name no rate, so the note stays empty, whereas 5 above gives 57600.
    for (int none : {-1, 6}) EXPECT_EQ(SetupSheet(v, {}, {}, none).baudNote(), "") << none;

    sheet.apply();
    EXPECT_EQ(sheet.fields().ports.devices[0], "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    EXPECT_EQ(sheet.fields().ports.devices[3], "/dev/pts/4");
}

// The view with an instrument on the line, started and then quiet.
struct SetupView : ViewHarness {
    // The instrument is attached before firstUpdate() so that the start-up probe is answered. The
    // records are emptied afterwards, which lets the tests count only what the Setup command
    // itself does.
    SetupView() {
        port.attached = true;
        view.firstUpdate();
        sender.sent.clear();
        port.opened.clear();
        port.closes = 0;
        port.probeLines = 0;
        view.capturePauses = view.captureResumes = 0;
    }
    // Queues one answer for the next sheet shown. The function works on the sheet as a user would,
    // then returns true for OK or false for Cancel.
    void answer(std::function<bool(SetupSheet&)> a) { dialogs.setupAnswers.push_back(a); }
};

TEST(SetupCommand, CancelStillReopensAndProbesThePort) {
    SetupView h;
    h.answer([](SetupSheet& s) {
        s.select(C::ComPortList, 4);
        return false;
    });
    // Inside a TEST body a plain Setup would find a member that GoogleTest's Test class declares
    // under that name, so the menu id needs its namespace.
    h.view.onMenu(rfv::Setup);
    EXPECT_EQ(h.dialogs.setupSheetsShown, 1);
    EXPECT_EQ(h.ctx.options.comPort, 0) << "Cancel stores nothing that was not applied";
    EXPECT_EQ(h.port.closes, 1);
    EXPECT_EQ(h.port.opened, (std::vector<std::string>{"/dev/ttyS0"}));
    // The first try is answered, so one line is enough. A silent line would get a second try.
    EXPECT_EQ(h.port.probeLines, 1);
    EXPECT_EQ(h.ctx.linkState.connected, 1);
    // Pause and resume have to balance on the Cancel path too, or the capture would stay paused
    // after the sheet closes.
    EXPECT_EQ(h.view.capturePauses, 1);
    EXPECT_EQ(h.view.captureResumes, 1);
    EXPECT_TRUE(h.dialogs.messages.empty());
    EXPECT_EQ(h.sender.connectionErrors, 0);
}

TEST(SetupCommand, ApplyThenCancelKeepsTheSlider) {
    SetupView h;
    h.answer([](SetupSheet& s) {
        s.moveSlider(C::TimeoutSlider, 160);
        s.apply();
        s.moveSlider(C::TimeoutSlider, 20);  // not applied
        // Cancel drops the 20 but does not take back the 160 that Apply has already stored.
        return false;
    });
    h.view.onMenu(rfv::Setup);
    EXPECT_EQ(h.ctx.options.timeout, 160);
    // The read time-outs of the reopened port follow it.
    EXPECT_EQ(h.port.timeouts.back(), computeReadTimeouts(TimeoutMode::Normal, 160, 3));
}

TEST(SetupCommand, Kva710EChangesTheRbwAndDetectionListsAtOnce) {
    SetupView h;
    // Fixes the starting point: row 1 reads 10k before the model changes and *9k after it, without
    // a restart.
    ASSERT_EQ(h.items(RbwList)[1], "10k");
    h.answer([](SetupSheet& s) {
        s.select(C::ModelList, 2);
        return true;
    });
    h.view.onMenu(rfv::Setup);
    EXPECT_EQ(h.ctx.options.model, 2);
    EXPECT_EQ(h.items(RbwList)[1], "*9k");
    const auto detection = h.items(DetectionList);
    EXPECT_EQ(detection.size(), 5u);
    EXPECT_EQ(detection[3], "QP");
}

TEST(SetupCommand, BaudRate57600FromTheSettingsFileIsKept) {
    // Uses the plain harness because onRead must be in place before firstUpdate() reads the
    // settings, and SetupView calls that in its constructor.
    ViewHarness h;
    h.port.attached = true;
    h.store.onRead = [](AnalyzerSettings&, AppOptions& o) {
        o.baudRate = 5;
        o.comPort = 12;
    };
    h.view.firstUpdate();
    h.dialogs.setupAnswers.push_back([](SetupSheet& s) {
        s.select(C::StartWindowSizeList, 1);
        return true;
    });
    h.view.onMenu(rfv::Setup);
    // destroy() writes the options, so the checks below see what the next start would read.
    h.view.destroy();
    EXPECT_EQ(h.store.writtenOptions.baudRate, 5);
    EXPECT_EQ(h.store.writtenOptions.comPort, 12);
    EXPECT_EQ(h.store.writtenOptions.startWindowSize, 1);
}

TEST(SetupCommand, TheTimersSkipTheirCyclesWhileTheSheetIsUp) {
    SetupView h;
    // With a running instrument and a calculation chosen, the Accumulate timer has work to do. The
    // last check proves this by sending once the sheet has gone.
    h.ctx.linkState.running = 1;
    h.ctx.settings.calculation = CalcMax;
    // The hook runs while the sheet is up and fires both timers by hand, as a modal loop's timer
    // events could.
    h.dialogs.onSetupSheet = [&h] {
        h.view.onTimer(static_cast<int>(ViewTimer::Accumulate));
        h.view.onTimer(static_cast<int>(ViewTimer::Completion));
    };
    h.answer([](SetupSheet&) { return true; });
    // SetupView does not empty port.written, so the text from start-up is cut off by length before
    // comparing.
    const std::string writtenBefore = h.port.written;
    h.view.onMenu(rfv::Setup);
    EXPECT_TRUE(h.sender.sent.empty()) << "no trace was fetched";
    EXPECT_EQ(h.port.written.substr(writtenBefore.size()), "\r\n") << "only the probe";
    // The cycle is skipped but the timer is not stopped, so it needs no restart afterwards.
    EXPECT_TRUE(h.timers.isRunning(static_cast<int>(ViewTimer::Accumulate)));
    // Afterwards the cycle runs again.
    h.view.onTimer(static_cast<int>(ViewTimer::Accumulate));
    EXPECT_FALSE(h.sender.sent.empty());
}

TEST(SetupCommand, AFailedReopenOrProbeShowsTheConnectionMessage) {
    SetupView h;
    // Set after the harness has connected, so it is the command's reopen that fails and not the
    // start.
    h.port.openFails = true;
    h.answer([](SetupSheet&) { return false; });
    h.view.onMenu(rfv::Setup);
    EXPECT_EQ(h.ctx.linkState.connected, 0);
    EXPECT_EQ(h.sender.connectionErrors, 1);
    EXPECT_EQ(h.ctx.link.replyText(), "Write error") << "the no-port message";

    h.port.openFails = false;
    // Now the port opens but nothing answers the probe. The error count goes from 1 to 2, and the
    // reply text tells the two failures apart.
    h.port.attached = false;
    h.answer([](SetupSheet&) { return false; });
    h.view.onMenu(rfv::Setup);
    EXPECT_EQ(h.sender.connectionErrors, 2);
    EXPECT_EQ(h.ctx.link.replyText(), "Read error") << "the check-connection message";
}

TEST(SetupCommand, APointedComNameIsOpenedNowAndAtTheNextStart) {
    ::unsetenv("RFV520_COM3");
    SetupView h;
    h.answer([](SetupSheet& s) {
        s.select(C::ComPortList, 2);
        // Index 2 is COM3, the port selected just above, so the reopen after OK must use the new
        // device at once.
        EXPECT_EQ(s.pointPort(2, "/dev/pts/7"), std::nullopt);
        return true;
    });
    h.view.onMenu(rfv::Setup);
    EXPECT_EQ(h.port.opened, (std::vector<std::string>{"/dev/pts/7"}));
    EXPECT_EQ(h.store.portMapWrites, 1);
    EXPECT_EQ(h.store.ports.devices[2], "/dev/pts/7");

    // Unchanged choices are not written again.
    h.answer([](SetupSheet&) { return true; });
    h.view.onMenu(rfv::Setup);
    // The map is written when a device changes, not on each OK, so the count stays at 1.
    EXPECT_EQ(h.store.portMapWrites, 1);
    h.view.destroy();

    // A second harness plays the next start. It gets the stored map and COM3 as its port, and
    // nothing else of the first run.
    ViewHarness next;
    next.store.ports = h.store.ports;
    next.store.onRead = [](AnalyzerSettings&, AppOptions& o) { o.comPort = 2; };
    next.view.firstUpdate();
    EXPECT_EQ(next.port.opened.front(), "/dev/pts/7");
}

TEST(SetupCommand, AChoiceThatCannotBeKeptStillHoldsForThisRun) {
    SetupView h;
    h.store.portMapWriteError = "/opt/rfv520/RFV520-ports.ini.tmp: Permission denied";
    h.answer([](SetupSheet& s) {
        // COM1 is the port in use, so the choice can be seen in the reopen even though writing it
        // to the file fails.
        s.pointPort(0, "/dev/ttyUSB3");
        return true;
    });
    h.view.onMenu(rfv::Setup);
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0],
              (ShownMessage{"The devices chosen for the COM names could not be kept for the "
                            "next start.\n\n/opt/rfv520/RFV520-ports.ini.tmp: Permission denied",
                            "Setup dialog", MessageIcon::Warning}));
    EXPECT_EQ(h.port.opened.back(), "/dev/ttyUSB3");
}

}  // namespace
